#include "platform/window/NativeWindow.h"

#include "platform/gl/GlContext.h"

#include <SDL.h>

#include <algorithm>

#include "platform/system/Clock.h"
#include "platform/system/Desktop.h"

namespace Kit {
namespace {

std::vector<NativeWindow*>& Windows() {
  static std::vector<NativeWindow*> windows;
  return windows;
}

void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::string WideToUtf8(const std::wstring& text) {
  std::string out;
  for (const wchar_t c : text) {
    const auto cp = static_cast<std::uint32_t>(c);
    AppendUtf8(out, cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000) ? 0xFFFDu : cp);
  }
  return out;
}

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
  return std::unique_ptr<NativeWindow>(new NativeWindow(window, std::move(procedure)));
}

NativeWindow::NativeWindow(SDL_Window* window, WindowProcedure procedure)
    : mWindow(window), mProcedure(std::move(procedure)) {
  Windows().push_back(this);
}

NativeWindow::~NativeWindow() {
  auto& windows = Windows();
  windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
  SDL_DestroyWindow(mWindow);
}

NativeWindow* NativeWindow::FromId(std::uint32_t id) {
  for (NativeWindow* window : Windows()) {
    if (SDL_GetWindowID(window->mWindow) == id) return window;
  }
  return nullptr;
}

std::vector<NativeWindow*> NativeWindow::All() { return Windows(); }

LRESULT NativeWindow::Send(std::uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (!mProcedure) return 0;
  return mProcedure(this, message, wParam, lParam);
}

void NativeWindow::Show() { SDL_ShowWindow(mWindow); }

void NativeWindow::Hide() { SDL_HideWindow(mWindow); }

bool NativeWindow::IsVisible() const {
  return (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_SHOWN) != 0;
}

void NativeWindow::SetFullscreenStyle(bool fullscreen) {
  SDL_SetWindowFullscreen(mWindow, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SDL_SetWindowBordered(mWindow, fullscreen ? SDL_FALSE : SDL_TRUE);
}

void NativeWindow::Move(const Placement& placement) {
  SDL_SetWindowSize(mWindow, std::max(placement.width, 1), std::max(placement.height, 1));
  SDL_SetWindowPosition(mWindow, placement.x, placement.y);
}

NativeWindow::Placement NativeWindow::GetPlacement() const {
  Placement placement;
  SDL_GetWindowPosition(mWindow, &placement.x, &placement.y);
  SDL_GetWindowSize(mWindow, &placement.width, &placement.height);
  return placement;
}

void NativeWindow::Minimize() { SDL_MinimizeWindow(mWindow); }

void NativeWindow::Restore() { SDL_RestoreWindow(mWindow); }

bool NativeWindow::IsMinimized() const {
  return (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_MINIMIZED) != 0;
}

void NativeWindow::Raise() { SDL_RaiseWindow(mWindow); }

bool NativeWindow::HasFocus() const {
  // Without a window manager (offscreen, dummy) nothing hands out the
  // focus; the program's only window is the active one.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0))
    return true;
  return (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void NativeWindow::SetTimer(std::uintptr_t id, std::uint32_t periodMs) {
  KillTimer(id);
  mTimers.push_back(Timer{id, std::max<std::uint32_t>(periodMs, 1), GetMillisecondClock()});
}

void NativeWindow::KillTimer(std::uintptr_t id) {
  mTimers.erase(
      std::remove_if(mTimers.begin(), mTimers.end(), [id](const Timer& t) { return t.id == id; }),
      mTimers.end());
}

std::vector<std::uintptr_t> NativeWindow::TakeDueTimers(std::uint32_t now) {
  std::vector<std::uintptr_t> due;
  for (Timer& timer : mTimers) {
    if (now - timer.start >= timer.period) {
      due.push_back(timer.id);
      timer.start = now;
    }
  }
  return due;
}

}  // namespace Kit
