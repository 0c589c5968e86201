#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/WindowMessages.h"

struct SDL_Window;

namespace Kit {

using WindowProcedure = std::function<LRESULT(HWND, std::uint32_t, WPARAM, LPARAM)>;

// A top-level window over SDL. Sizes and positions are those of the client
// area: SDL places the client area, the desktop adds the frame.
class NativeWindow {
 public:
  struct Placement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
  };

  // A hidden window; null when the video layer can't make one.
  static std::unique_ptr<NativeWindow> Create(const std::wstring& title, const Placement& placement,
                                              bool openGl, WindowProcedure procedure);
  // The window with this SDL window id, if it is one of ours.
  static NativeWindow* FromId(std::uint32_t id);
  // Every window of ours, oldest first.
  static std::vector<NativeWindow*> All();

  ~NativeWindow();
  NativeWindow(const NativeWindow&) = delete;
  NativeWindow& operator=(const NativeWindow&) = delete;

  LRESULT Send(std::uint32_t message, WPARAM wParam, LPARAM lParam);

  void Show();
  void Hide();
  bool IsVisible() const;
  // Windowed (framed) or borderless at the desktop's size.
  void SetFullscreenStyle(bool fullscreen);
  void Move(const Placement& placement);
  Placement GetPlacement() const;
  void Minimize();
  void Restore();
  bool IsMinimized() const;
  void Raise();
  bool HasFocus() const;

  // A timer delivers WM_TIMER with its id about every periodMs through the
  // message pump; starting an id again restarts it.
  void SetTimer(std::uintptr_t id, std::uint32_t periodMs);
  void KillTimer(std::uintptr_t id);
  // The timers that are due at `now` (ms), each once; restarts them.
  std::vector<std::uintptr_t> TakeDueTimers(std::uint32_t now);

  SDL_Window* GetSdlWindow() const { return mWindow; }

 private:
  struct Timer {
    std::uintptr_t id = 0;
    std::uint32_t period = 0;
    std::uint32_t start = 0;
  };

  NativeWindow(SDL_Window* window, WindowProcedure procedure);

  SDL_Window* mWindow;
  WindowProcedure mProcedure;
  std::vector<Timer> mTimers;
};

// Wide text to UTF-8, code point by code point.
std::string WideToUtf8(const std::wstring& text);

}  // namespace Kit
