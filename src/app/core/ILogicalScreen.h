#pragma once

namespace Kit {

// The game's logical screen as the layers below the application need it:
// its size (the renderer clips and the scenes align to it) and whether
// frames are drawn into a back buffer of that size before they are scaled
// to the window. The application registers itself with SetLogicalScreen.
class ILogicalScreen {
 public:
  virtual int GetWidth() = 0;
  virtual int GetHeight() = 0;
  virtual bool UsesBackBuffer() = 0;

 protected:
  ~ILogicalScreen() = default;
};

// The registered screen, or null before the application registers one;
// each caller then keeps its own default size.
ILogicalScreen* GetLogicalScreen();
void SetLogicalScreen(ILogicalScreen* screen);

}  // namespace Kit
