/*
 * Translates window messages into InputManager calls and carries position changes made by the game
 * back to the system cursor. A mouse message first updates the position and then reports its
 * button or wheel, so listeners get the move before the click. The two directions use different
 * versions of SetMousePosition: messages call the base one, while other callers reach the
 * override, which also moves the cursor.
 */
#include "app/input/Win32InputManager.h"

#include "app/core/IApplication.h"
#include "app/core/IZoomManager.h"
#include "app/core/System.h"
#include "platform/window/MouseControl.h"

namespace Kit {

void Win32InputManager::HandleMessage(std::uint32_t message, LPARAM lParam, WPARAM wParam,
                                      HWND hwnd) {
  // A message without a window keeps the last known one, which the cursor calls need later.
  if (hwnd) mHwnd = hwnd;
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      KeyDown(static_cast<int>(wParam));
      return;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      KeyUp(static_cast<int>(wParam));
      return;
    case WM_CHAR:
      KeyChar(static_cast<int>(wParam & 0xFFFFu));
      return;
    default:
      break;
  }
  // The mouse messages form one unbroken range; outside it lParam holds no mouse position.
  if (message < WM_MOUSEMOVE || message > WM_MOUSEWHEEL) return;
  if (const auto app = System::GetApplication(); app && app->IsMouseBlocked()) return;
  UpdatePositionFromWindow(lParam);
  switch (message) {
    case WM_LBUTTONDOWN:
      // Capture keeps mouse messages coming when the pointer is dragged out of the window, so the
      // release isn't lost.
      Capture(hwnd);
      LeftButtonDown();
      break;
    case WM_LBUTTONUP:
      LeftButtonUp();
      // Must follow LeftButtonUp, which clears the flag that IsAnyButtonDown reads.
      ReleaseCaptureIfIdle();
      break;
    case WM_LBUTTONDBLCLK:
      Capture(hwnd);
      LeftDoubleClick();
      break;
    case WM_RBUTTONDOWN:
      Capture(hwnd);
      RightButtonDown();
      break;
    case WM_RBUTTONUP:
      RightButtonUp();
      ReleaseCaptureIfIdle();
      break;
    case WM_RBUTTONDBLCLK:
      Capture(hwnd);
      RightDoubleClick();
      break;
    case WM_MBUTTONDOWN:
      Capture(hwnd);
      MiddleButtonDown();
      break;
    case WM_MBUTTONUP:
      MiddleButtonUp();
      ReleaseCaptureIfIdle();
      break;
    case WM_MBUTTONDBLCLK:
      Capture(hwnd);
      MiddleDoubleClick();
      break;
    case WM_MOUSEWHEEL:
      // The high word is signed and 120 is one notch: -240 gives -2, and a fine wheel's 60 gives
      // 0.5.
      MouseWheel(static_cast<float>(SignedHighWord(static_cast<LPARAM>(wParam)) / 120.0));
      break;
    default:
      break;
  }
}

// Wheel messages carry client coordinates on this platform, so every mouse
// message updates the position the same way.
void Win32InputManager::UpdatePositionFromWindow(LPARAM lParam) {
  // Under the lock the stored position stays put, whatever the messages say.
  if (mMouseLocked) return;
  float x = static_cast<float>(SignedLowWord(lParam));
  float y = static_cast<float>(SignedHighWord(lParam));
  if (const auto zoom = System::GetZoomManager()) {
    const KitVector2 unrotated = zoom->WindowToUnrotated(x, y);
    const KitVector2 world = zoom->WindowToWorld(unrotated.x, unrotated.y);
    x = world.x;
    y = world.y;
  }
  // The qualified call bypasses this class's override, which would warp the cursor in answer to
  // the user's own movement.
  InputManager::SetMousePosition(x, y);
}

void Win32InputManager::Capture(HWND) {
  if (mCaptured) return;
  mCaptured = true;
  SetMouseCapture(true);
}

void Win32InputManager::ReleaseCaptureIfIdle() {
  // With left and right held, releasing left keeps the capture and releasing right ends it.
  if (IsAnyButtonDown() || !mCaptured) return;
  mCaptured = false;
  SetMouseCapture(false);
}

void Win32InputManager::SetMousePosition(float x, float y) {
  // The base makes the same test, but its early return wouldn't stop the warp below.
  if (x == mMouseX && y == mMouseY) return;
  InputManager::SetMousePosition(x, y);
  WarpCursor(x, y);
  if (mMouseLocked) PinCursor();
}

void Win32InputManager::WarpCursor(float x, float y) {
  const auto zoom = System::GetZoomManager();
  if (!zoom) return;
  zoom->SetMouseWorldPos(x, y);
  const KitVector2 window = zoom->GetMouseWindowPos();
  WarpCursorTo(mHwnd, static_cast<int>(window.x), static_cast<int>(window.y));
}

void Win32InputManager::PinCursor() {
  const auto zoom = System::GetZoomManager();
  if (!zoom) return;
  const KitVector2 window = zoom->GetMouseWindowPos();
  PinCursorTo(mHwnd, static_cast<int>(window.x), static_cast<int>(window.y));
}

void Win32InputManager::LockMouse() {
  InputManager::LockMouse();
  PinCursor();
}

void Win32InputManager::UnlockMouse() {
  InputManager::UnlockMouse();
  ConfineCursor(mHwnd, false);
}

void Win32InputManager::Reset() {
  // The base class releases buttons without going through ReleaseCaptureIfIdle, so the capture has
  // to be given up here.
  if (mCaptured) {
    mCaptured = false;
    SetMouseCapture(false);
  }
  InputManager::Reset();
}

void Win32InputManager::UpdateMouseInside() {
  int x = 0;
  int y = 0;
  bool inside = GetCursorInWindow(mHwnd, x, y);
  if (const auto zoom = System::GetZoomManager()) {
    zoom->SetMouseWindowPos(static_cast<float>(x), static_cast<float>(y));
    if (inside) {
      const TRect<double> dest = zoom->GetDestRect();
      // The right and bottom edges are excluded: with dest.x 100 and dest.w 800, x counts as
      // inside from 100 to 899.
      inside = x >= dest.x && y >= dest.y && x < dest.x + dest.w && y < dest.y + dest.h;
    }
  }
  // Only a crossing is reported, so calling this repeatedly sends one enter or leave event per
  // change.
  if (inside == mMouseInside) return;
  mMouseInside = inside;
  if (inside) {
    MouseEnter();
  } else {
    MouseLeave();
  }
}

}  // namespace Kit
