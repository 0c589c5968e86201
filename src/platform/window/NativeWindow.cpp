/*
 * Wraps SDL windows in objects that receive messages through a procedure, and keeps a process-wide
 * list of them so that an SDL id or pointer leads back to its object. Create starts the video
 * layer, makes the SDL window and hands it to the constructor, which joins the list; the
 * destructor leaves it. Calls that show, hide, move or destroy a window are skipped once the X11
 * connection is lost. Frame sizes and timers are bookkeeping of its own on top of SDL.
 */
#include "platform/window/NativeWindow.h"

#include "platform/gl/GlContext.h"

#include <SDL.h>

#include <algorithm>

#include "platform/system/Clock.h"
#include "platform/system/Desktop.h"
#include "platform/system/Utf8Text.h"
#include "platform/window/X11ConnectionWatch.h"

namespace Kit {
namespace {

std::optional<WindowFrame>& FrameOverride() {
  static std::optional<WindowFrame> frame;
  return frame;
}

// Written by GetFrame when SDL reports a real frame; all zero until then.
WindowFrame& LastKnownFrame() {
  static WindowFrame frame;
  return frame;
}

// Holds plain pointers and owns nothing: the constructor appends and the destructor erases, which
// also keeps the list in order of creation.
std::vector<NativeWindow*>& Windows() {
  static std::vector<NativeWindow*> windows;
  return windows;
}

}  // namespace

std::unique_ptr<NativeWindow> NativeWindow::Create(const std::wstring& title,
                                                   const Placement& placement, bool openGl,
                                                   WindowProcedure procedure) {
  if (!EnsureVideoStarted()) return nullptr;
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (openGl) {
    // The pixel format belongs to the window on some video drivers, so it
    // is asked for before the window is made.
    GlContext::RequestPixelFormat(32, 16);
    flags |= SDL_WINDOW_OPENGL;
  }
  SDL_Window* window =
      SDL_CreateWindow(WideToUtf8(title).c_str(), placement.x, placement.y,
                       std::max(placement.width, 1), std::max(placement.height, 1), flags);
  if (!window) return nullptr;
  // Needs the finished window, because the display to watch is read from it.
  WatchX11Connection(window);
  return std::unique_ptr<NativeWindow>(new NativeWindow(window, std::move(procedure)));
}

NativeWindow::NativeWindow(SDL_Window* window, WindowProcedure procedure)
    : mWindow(window), mProcedure(std::move(procedure)) {
  Windows().push_back(this);
}

NativeWindow::~NativeWindow() {
  auto& windows = Windows();
  windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
  // Moved out of the member before the call, so a callback that runs ClearSurfaceBorrower doesn't
  // destroy the function being executed. It must come before SDL_DestroyWindow, which frees the
  // surface memory the borrower draws in.
  if (auto giveBack = std::move(mGiveSurfaceBack)) giveBack();
  if (!IsX11ConnectionLost()) SDL_DestroyWindow(mWindow);
}

NativeWindow* NativeWindow::FromId(std::uint32_t id) {
  for (NativeWindow* window : Windows()) {
    if (SDL_GetWindowID(window->mWindow) == id) return window;
  }
  return nullptr;
}

// Returns a copy, so a caller's loop survives windows being made or destroyed meanwhile; a pointer
// in the copy can still outlive its window.
std::vector<NativeWindow*> NativeWindow::All() { return Windows(); }

LRESULT NativeWindow::Send(std::uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (!mProcedure) return 0;
  return mProcedure(this, message, wParam, lParam);
}

void NativeWindow::Show() {
  if (!IsX11ConnectionLost()) SDL_ShowWindow(mWindow);
}

void NativeWindow::Hide() {
  if (!IsX11ConnectionLost()) SDL_HideWindow(mWindow);
}

bool NativeWindow::IsVisible() const {
  return (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_SHOWN) != 0;
}

void NativeWindow::SetFullscreenStyle(bool fullscreen) {
  if (IsX11ConnectionLost()) return;
  SDL_SetWindowFullscreen(mWindow, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SDL_SetWindowBordered(mWindow, fullscreen ? SDL_FALSE : SDL_TRUE);
}

void NativeWindow::Move(const Placement& placement) {
  if (IsX11ConnectionLost()) return;
  SDL_SetWindowSize(mWindow, std::max(placement.width, 1), std::max(placement.height, 1));
  SDL_SetWindowPosition(mWindow, placement.x, placement.y);
}

NativeWindow::Placement NativeWindow::GetPlacement() const {
  Placement placement;
  SDL_GetWindowPosition(mWindow, &placement.x, &placement.y);
  SDL_GetWindowSize(mWindow, &placement.width, &placement.height);
  return placement;
}

void NativeWindow::Minimize() {
  // Runs before the connection check, so the observer hears of the request even when SDL is not
  // asked.
  if (mMinimizeObserver) mMinimizeObserver();
  if (!IsX11ConnectionLost()) SDL_MinimizeWindow(mWindow);
}

void NativeWindow::Restore() {
  if (!IsX11ConnectionLost()) SDL_RestoreWindow(mWindow);
}

bool NativeWindow::IsMinimized() const {
  return (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_MINIMIZED) != 0;
}

void NativeWindow::Raise() {
  if (!IsX11ConnectionLost()) SDL_RaiseWindow(mWindow);
}

bool NativeWindow::HasFocus() const {
  // Without a window manager (offscreen, dummy) nothing hands out the
  // focus; the program's only window is the active one.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0))
    return true;
  return (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

WindowFrame NativeWindow::GetFrame() const {
  if (FrameOverride()) return *FrameOverride();
  WindowFrame frame;
  const bool framed = (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_BORDERLESS) == 0;
  // A frame of four zeros counts as not yet known even when SDL reports success, so it neither
  // replaces the remembered frame nor is returned in its place.
  if (framed &&
      SDL_GetWindowBordersSize(mWindow, &frame.top, &frame.left, &frame.bottom, &frame.right) ==
          0 &&
      frame != WindowFrame{}) {
    LastKnownFrame() = frame;
    return frame;
  }
  return LastKnownFrame();
}

WindowFrame NativeWindow::GetLastKnownFrame() {
  return FrameOverride() ? *FrameOverride() : LastKnownFrame();
}

void NativeWindow::SetFrameOverride(const std::optional<WindowFrame>& frame) {
  FrameOverride() = frame;
}

void NativeWindow::SetIcon(const std::uint32_t* pixels, int width, int height) {
  if (!pixels || width <= 0 || height <= 0) return;
  // The surface only wraps the caller's pixels, with rows of width * 4 bytes (128 for a width of
  // 32). SDL copies them for the icon, so the surface can be freed straight after.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint32_t*>(pixels), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!icon) return;
  SDL_SetWindowIcon(mWindow, icon);
  SDL_FreeSurface(icon);
}

void NativeWindow::ShowLastFrame() {
  if (mShowLastFrame) mShowLastFrame();
}

NativeWindow* NativeWindow::FromSdlWindow(const SDL_Window* window) {
  for (NativeWindow* ours : Windows()) {
    if (ours->mWindow == window) return ours;
  }
  return nullptr;
}

void NativeWindow::SetTimer(std::uintptr_t id, std::uint32_t periodMs) {
  // Removing the id first keeps at most one timer per id. A period of 0 is stored as 1.
  KillTimer(id);
  mTimers.push_back(Timer{id, std::max<std::uint32_t>(periodMs, 1), GetMillisecondClock()});
}

void NativeWindow::KillTimer(std::uintptr_t id) {
  mTimers.erase(
      std::remove_if(mTimers.begin(), mTimers.end(), [id](const Timer& t) { return t.id == id; }),
      mTimers.end());
}

// Hands back ids instead of sending messages, so a procedure that sets or kills timers can't
// disturb this loop over mTimers.
std::vector<std::uintptr_t> NativeWindow::TakeDueTimers(std::uint32_t now) {
  std::vector<std::uintptr_t> due;
  for (Timer& timer : mTimers) {
    // Unsigned subtraction stays right when the clock wraps: start 0xFFFFFFF0 and now 0x00000010
    // give 32 ms elapsed.
    if (now - timer.start >= timer.period) {
      due.push_back(timer.id);
      // Counts on from now, not from the missed deadline, so a late call yields one tick and no
      // burst. With period 100 and start 0, a call at 350 reports the timer once and makes it due
      // next at 450.
      timer.start = now;
    }
  }
  return due;
}

}  // namespace Kit
