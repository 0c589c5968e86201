#include "platform/window/X11ConnectionWatch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>

namespace Kit {
namespace {

std::atomic<bool> gLost{false};
std::atomic<bool> gReported{false};
std::atomic<bool> gWatching{false};
std::atomic<bool> gConnectionLost{false};

void ReportLoss(const char* what) {
  if (!gReported.exchange(true)) std::fprintf(stderr, "%s\n", what);
  gLost = true;
}

// A request on a window or drawable that no longer exists: ours was
// destroyed by another client. Every later drawing into it fails the same
// way until the game has shut down, so this is said once. Other errors are
// reported and survived, where Xlib's default would end the process.
int OnXError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable) {
    ReportLoss("The game's window was closed from outside");
    return 0;
  }
  char text[256] = "";
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "X error (request %d): %s\n", error->request_code, text);
  return 0;
}

int OnXIOError(Display*) {
  gConnectionLost = true;
  ReportLoss("The connection to the display was lost");
  return 0;
}

// Returning here leaves the connection marked as failed: every later call
// on it returns at once instead of ending the process.
void OnXIOErrorExit(Display*, void*) {}

}  // namespace

void WatchX11Connection(SDL_Window* window) {
  if (window == nullptr || gWatching.load()) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  gWatching = true;
  XSetErrorHandler(OnXError);
  XSetIOErrorHandler(OnXIOError);
  XSetIOErrorExitHandler(info.info.x11.display, OnXIOErrorExit, nullptr);
}

bool TakeX11ConnectionLoss() { return gLost.exchange(false); }

bool IsX11ConnectionLost() { return gConnectionLost.load(); }

}  // namespace Kit
