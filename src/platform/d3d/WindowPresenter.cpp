#include "platform/d3d/WindowPresenter.h"

#include <SDL.h>

#include <cstring>

namespace Kit {
namespace {

bool SameLayout(const SDL_Surface* screen, int width, int height) {
  return screen->w == width && screen->h == height && screen->format &&
         screen->format->format == SDL_PIXELFORMAT_RGB888;
}

// A frame of the surface's own size and format is copied row by row, the
// widest copy there is; any other takes SDL's blit.
bool CopyToSurface(SDL_Surface* screen, const uint32_t* pixels, int width, int height, int pitch) {
  if (!SameLayout(screen, width, height)) return false;
  // Drawn in the surface itself: nothing to copy.
  if (pixels == screen->pixels && pitch == screen->pitch && !SDL_MUSTLOCK(screen)) return true;
  if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0) return false;
  const auto* from = reinterpret_cast<const uint8_t*>(pixels);
  auto* to = static_cast<uint8_t*>(screen->pixels);
  for (int y = 0; y < height; ++y)
    std::memcpy(to + static_cast<ptrdiff_t>(y) * screen->pitch,
                from + static_cast<ptrdiff_t>(y) * pitch, static_cast<size_t>(width) * 4);
  if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
  return true;
}

}  // namespace

WindowPresenter::WindowPresenter(void* window) : mWindow(static_cast<SDL_Window*>(window)) {
  // Left to itself, SDL backs a window surface with an OpenGL renderer on
  // every driver that has one (X11 and Wayland too): without a GPU that is
  // llvmpipe drawing each finished frame a second time. The surface only
  // needs the copy into plain memory that the driver then shows, so the
  // software devices turn that off. SDL reads the hint when a window's
  // surface is first made, so it is set before that.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

int WindowPresenter::RefreshRate() const {
  if (!mWindow) return 0;
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(mWindow);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

WindowPresenter::~WindowPresenter() {
  if (mTexture) SDL_DestroyTexture(mTexture);
  if (mRenderer) SDL_DestroyRenderer(mRenderer);
}

void WindowPresenter::Show(const uint32_t* pixels, int width, int height, int pitch) {
  if (!mWindow || !pixels) return;
  if (!mUseRenderer) {
    if (SDL_Surface* screen = SDL_GetWindowSurface(mWindow)) {
      if (CopyToSurface(screen, pixels, width, height, pitch)) {
        SDL_UpdateWindowSurface(mWindow);
        return;
      }
      SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(
          const_cast<uint32_t*>(pixels), width, height, 32, pitch, SDL_PIXELFORMAT_RGB888);
      if (!frame) return;
      if (screen->w == width && screen->h == height)
        SDL_BlitSurface(frame, nullptr, screen, nullptr);
      else
        SDL_BlitScaled(frame, nullptr, screen, nullptr);
      SDL_FreeSurface(frame);
      SDL_UpdateWindowSurface(mWindow);
      return;
    }
    mUseRenderer = true;
  }
  ShowThroughRenderer(pixels, width, height, pitch);
}

uint32_t* WindowPresenter::Canvas(int width, int height, int& pitch) {
  mCanvas = nullptr;
  if (!mWindow || mUseRenderer) return nullptr;
  SDL_Surface* screen = SDL_GetWindowSurface(mWindow);
  if (!screen || !SameLayout(screen, width, height) || SDL_MUSTLOCK(screen) || !screen->pixels)
    return nullptr;
  mCanvas = screen;
  SDL_GetWindowSize(mWindow, &mCanvasWidth, &mCanvasHeight);
  pitch = screen->pitch;
  return static_cast<uint32_t*>(screen->pixels);
}

bool WindowPresenter::CanvasCurrent() const {
  if (!mCanvas) return false;
  int width = 0, height = 0;
  SDL_GetWindowSize(mWindow, &width, &height);
  return width == mCanvasWidth && height == mCanvasHeight;
}

bool WindowPresenter::ShowThroughRenderer(const uint32_t* pixels, int width, int height,
                                          int pitch) {
  if (!mRenderer) mRenderer = SDL_CreateRenderer(mWindow, -1, 0);
  if (!mRenderer) return false;
  if (!mTexture || mTextureWidth != width || mTextureHeight != height) {
    if (mTexture) SDL_DestroyTexture(mTexture);
    mTexture = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
    mTextureWidth = width;
    mTextureHeight = height;
  }
  if (!mTexture) return false;
  SDL_UpdateTexture(mTexture, nullptr, pixels, pitch);
  SDL_RenderClear(mRenderer);
  SDL_RenderCopy(mRenderer, mTexture, nullptr, nullptr);
  SDL_RenderPresent(mRenderer);
  return true;
}

}  // namespace Kit
