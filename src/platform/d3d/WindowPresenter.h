#pragma once
// Shows the device's back buffer in an SDL window: through the window
// surface (plain memory, never an OpenGL renderer behind it) when the
// window has one, else through a streaming texture. A back buffer of the
// surface's size and format can be drawn in the surface itself (Canvas),
// which saves copying each frame.

#include <cstdint>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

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
  // Copies width x height X8R8G8B8 pixels to the window, scaled to its size;
  // pixels already in the canvas are shown as they are.
  void Show(const uint32_t* pixels, int width, int height, int pitch);
  // The window surface's memory, when it holds width x height X8R8G8B8
  // pixels that need no locking: a frame drawn there is shown without a
  // copy. Else null. SDL replaces the surface of a window that changed size
  // when it is next asked for it (here, or in Show), and frees it with the
  // window.
  uint32_t* Canvas(int width, int height, int& pitch);
  // Whether the memory Canvas last answered is still the window's surface:
  // the window has kept its size, so neither Show nor Canvas will replace
  // it. False when there is none.
  bool CanvasCurrent() const;

 private:
  bool ShowThroughRenderer(const uint32_t* pixels, int width, int height, int pitch);

  SDL_Window* mWindow;
  SDL_Renderer* mRenderer = nullptr;
  SDL_Texture* mTexture = nullptr;
  int mTextureWidth = 0, mTextureHeight = 0;
  bool mUseRenderer = false;
  SDL_Surface* mCanvas = nullptr;
  int mCanvasWidth = 0, mCanvasHeight = 0;
};

}  // namespace Kit
