#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/WindowMessages.h"

struct SDL_Window;

namespace Kit {

using WindowProcedure = std::function<LRESULT(HWND, std::uint32_t, WPARAM, LPARAM)>;

// What the desktop draws around a framed window: title bar and borders.
struct WindowFrame {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const WindowFrame&) const = default;
};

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
  // Told of every minimise request; the drivers without a desktop (dummy,
  // offscreen) ignore the request itself, so tests watch it here.
  void SetMinimizeObserver(std::function<void()> observer) {
    mMinimizeObserver = std::move(observer);
  }
  void Restore();
  bool IsMinimized() const;
  void Raise();
  bool HasFocus() const;

  // The frame the desktop draws around this window while it is framed; a
  // window not yet shown (or without a window manager) answers the frame
  // the last framed window of ours had, else none.
  WindowFrame GetFrame() const;
  static WindowFrame GetLastKnownFrame();
  // Tests stand in for a window manager that draws this frame; empty ends
  // it.
  static void SetFrameOverride(const std::optional<WindowFrame>& frame);

  // The window's icon, from 32-bit ARGB pixels rows top first.
  void SetIcon(const std::uint32_t* pixels, int width, int height);

  // Shows the last frame presented into the window again (after the
  // desktop uncovered it); the presenter of the window's frames says how.
  void ShowLastFrame();
  // The presenter `owner` shows this window's frames; a later presenter
  // takes over, and only the one in place lets go.
  void SetLastFrameShower(const void* owner, std::function<void()> shower) {
    mShowLastFrameOwner = owner;
    mShowLastFrame = std::move(shower);
  }
  void ClearLastFrameShower(const void* owner) {
    if (owner != mShowLastFrameOwner) return;
    mShowLastFrameOwner = nullptr;
    mShowLastFrame = {};
  }
  // A presenter that draws in the window's surface memory (`owner`) gives
  // it back through giveBack before the window, and that memory, goes.
  void SetSurfaceBorrower(const void* owner, std::function<void()> giveBack) {
    mSurfaceBorrower = owner;
    mGiveSurfaceBack = std::move(giveBack);
  }
  void ClearSurfaceBorrower(const void* owner) {
    if (owner != mSurfaceBorrower) return;
    mSurfaceBorrower = nullptr;
    mGiveSurfaceBack = {};
  }
  // Our window over this SDL window, if it is one of ours.
  static NativeWindow* FromSdlWindow(const SDL_Window* window);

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
  std::function<void()> mShowLastFrame;
  const void* mShowLastFrameOwner = nullptr;
  std::function<void()> mGiveSurfaceBack;
  const void* mSurfaceBorrower = nullptr;
  std::function<void()> mMinimizeObserver;
  std::vector<Timer> mTimers;
};

}  // namespace Kit
