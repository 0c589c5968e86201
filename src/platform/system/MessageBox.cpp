/*
 * Shows a message box through SDL, or writes the text to standard error when there is no display
 * or the box fails.
 */
#include "platform/system/MessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Kit {
namespace {

bool HasDisplay() {
  // Checked first, so a headless driver wins even when DISPLAY is set.
  if (const char* driver = std::getenv("SDL_VIDEODRIVER")) {
    if (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) return false;
  }
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

}  // namespace

void ShowMessageBox(const std::string& text, const std::string& caption, bool isError) {
  const Uint32 flags = isError ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
  if (HasDisplay() && SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), nullptr) == 0)
    return;
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  std::fflush(stderr);
}

}  // namespace Kit
