#pragma once

#include <string>

namespace Kit {

struct DesktopRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// The primary display's size in pixels and colour depth; 0 when the video
// layer can't tell.
int GetDesktopWidth();
int GetDesktopHeight();
int GetDesktopBitsPerPixel();

// The part of the primary display that windows may use (without panels);
// the whole display when the system doesn't say.
DesktopRect GetDesktopWorkArea();

// Clipboard text as UTF-8. Reading answers empty on any failure.
std::string GetClipboardUtf8();
bool SetClipboardUtf8(const std::string& text);

// Starts SDL's video layer once for the process (events, timers and
// clipboard need it); true when it runs. Without a display server named
// (DISPLAY, WAYLAND_DISPLAY) and no video driver asked for by
// SDL_VIDEODRIVER, it does not start.
bool EnsureVideoStarted();
// Why the video layer did not start.
std::string GetVideoStartError();

}  // namespace Kit
