#include "platform/system/Desktop.h"

#include <SDL.h>

namespace Kit {

bool EnsureVideoStarted() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  // The game decides itself when to end: closing the window is a request,
  // and losing the focus must not minimise a windowed game.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

int GetDesktopWidth() {
  SDL_DisplayMode mode;
  if (!EnsureVideoStarted() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
  return mode.w;
}

int GetDesktopHeight() {
  SDL_DisplayMode mode;
  if (!EnsureVideoStarted() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
  return mode.h;
}

int GetDesktopBitsPerPixel() {
  SDL_DisplayMode mode;
  if (!EnsureVideoStarted() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
  const int bits = SDL_BITSPERPIXEL(mode.format);
  return bits == 24 ? 32 : bits;
}

DesktopRect GetDesktopWorkArea() {
  SDL_Rect bounds{0, 0, 0, 0};
  if (EnsureVideoStarted() && SDL_GetDisplayUsableBounds(0, &bounds) != 0)
    SDL_GetDisplayBounds(0, &bounds);
  return DesktopRect{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
}

std::string GetClipboardUtf8() {
  if (!EnsureVideoStarted() || !SDL_HasClipboardText()) return {};
  char* text = SDL_GetClipboardText();
  if (!text) return {};
  std::string result = text;
  SDL_free(text);
  return result;
}

bool SetClipboardUtf8(const std::string& text) {
  return EnsureVideoStarted() && SDL_SetClipboardText(text.c_str()) == 0;
}

}  // namespace Kit
