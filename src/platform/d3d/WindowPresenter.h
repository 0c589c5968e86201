#pragma once
// Shows the device's back buffer in an SDL window: through the window
// surface (plain memory, never an OpenGL renderer behind it) when the
// window has one, else through a streaming texture.

#include <cstdint>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace Kit {

class WindowPresenter {
 public:
  explicit WindowPresenter(void* window);
  ~WindowPresenter();
  WindowPresenter(const WindowPresenter&) = delete;
  WindowPresenter& operator=(const WindowPresenter&) = delete;

  void* Window() const { return mWindow; }
  // The refresh rate of the display the window is on, in Hz; 0 when it is
  // not known.
  int RefreshRate() const;
  // Copies width x height X8R8G8B8 pixels to the window, scaled to its size.
  void Show(const uint32_t* pixels, int width, int height, int pitch);

 private:
  bool ShowThroughRenderer(const uint32_t* pixels, int width, int height, int pitch);

  SDL_Window* mWindow;
  SDL_Renderer* mRenderer = nullptr;
  SDL_Texture* mTexture = nullptr;
  int mTextureWidth = 0, mTextureHeight = 0;
  bool mUseRenderer = false;
};

}  // namespace Kit
