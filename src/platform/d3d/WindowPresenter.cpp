#include "platform/d3d/WindowPresenter.h"

#include <SDL.h>

namespace Kit {

WindowPresenter::WindowPresenter(void* window) : mWindow(static_cast<SDL_Window*>(window)) {
  // The drivers without a screen would back the window surface with an
  // OpenGL renderer of their own, which costs far more than the copy into
  // plain memory that is all they need. The choice is made when a window's
  // surface is first made, so it is set before that.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0))
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

WindowPresenter::~WindowPresenter() {
  if (mTexture) SDL_DestroyTexture(mTexture);
  if (mRenderer) SDL_DestroyRenderer(mRenderer);
}

void WindowPresenter::Show(const uint32_t* pixels, int width, int height, int pitch) {
  if (!mWindow || !pixels) return;
  if (!mUseRenderer) {
    if (SDL_Surface* screen = SDL_GetWindowSurface(mWindow)) {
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
