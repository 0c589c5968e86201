#include "platform/system/Desktop.h"

#include <SDL.h>

#include <cstdlib>

namespace Kit {
namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

bool IsDriverAskedFor() {
  const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return driver != nullptr && *driver != '\0';
}

// The drivers that draw nowhere.
bool IsHeadless(const char* driver) {
  return driver != nullptr &&
         (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
}

std::string& StartError() {
  static std::string error;
  return error;
}

}  // namespace

std::string GetVideoStartError() { return StartError(); }

// With no display server to reach, SDL falls back on a driver that draws
// nowhere and the game would run unseen until killed: such a driver is
// only taken when SDL_VIDEODRIVER asks for it.
bool EnsureVideoStarted() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  const bool asked = IsDriverAskedFor();
  if (!asked && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) {
    StartError() = "neither DISPLAY, WAYLAND_DISPLAY nor SDL_VIDEODRIVER is set";
    return false;
  }
  // The game decides itself when to end: closing the window is a request,
  // and losing the focus must not minimise a windowed game.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    StartError() = SDL_GetError();
    return false;
  }
  if (asked || !IsHeadless(SDL_GetCurrentVideoDriver())) return true;
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  StartError() = "the display server named by DISPLAY or WAYLAND_DISPLAY could not be reached";
  return false;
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
