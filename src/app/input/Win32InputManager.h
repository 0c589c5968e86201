#pragma once

#include <cstdint>

#include "app/input/InputManager.h"
#include "platform/window/WindowMessages.h"

namespace Kit {

// The input manager fed by the main loop's queued window messages. It maps
// window pixels to game coordinates through the zoom manager, holds the
// mouse capture while a button is down, and moves and confines the system
// cursor when the game sets or locks the mouse.
class Win32InputManager : public InputManager {
 public:
  void UpdateMouseInside() override;
  void SetMousePosition(float x, float y) override;
  void LockMouse() override;
  void UnlockMouse() override;
  void Reset() override;

  void HandleMessage(std::uint32_t message, LPARAM lParam, WPARAM wParam, HWND hwnd);
  // Holds the cursor on the window pixel the zoom manager last derived for
  // the mouse.
  void PinCursor();
  // Moves the system cursor to a game point.
  void WarpCursor(float x, float y);
  bool IsCaptured() const { return mCaptured; }

 private:
  void UpdatePositionFromWindow(LPARAM lParam);
  void Capture(HWND hwnd);
  void ReleaseCaptureIfIdle();

  bool mCaptured = false;
  HWND mHwnd = nullptr;
};

}  // namespace Kit
