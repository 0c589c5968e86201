/*
 * Passes capture, confinement, pinning and warping to SDL, and ignores a null window.
 */
#include "platform/window/MouseControl.h"

#include <SDL.h>

#include "platform/window/NativeWindow.h"

namespace Kit {

void SetMouseCapture(bool capture) { SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE); }

void ConfineCursor(HWND hwnd, bool confine) {
  if (!hwnd) return;
  // SDL keeps this rectangle apart from the grab, so releasing the grab alone would leave a pin
  // from PinCursorTo in force. Confining doesn't clear the pin.
  if (!confine) SDL_SetWindowMouseRect(hwnd->GetSdlWindow(), nullptr);
  SDL_SetWindowGrab(hwnd->GetSdlWindow(), confine ? SDL_TRUE : SDL_FALSE);
}

void PinCursorTo(HWND hwnd, int x, int y) {
  if (!hwnd) return;
  const SDL_Rect pixel{x, y, 1, 1};
  SDL_SetWindowMouseRect(hwnd->GetSdlWindow(), &pixel);
}

void WarpCursorTo(HWND hwnd, int x, int y) {
  if (hwnd) SDL_WarpMouseInWindow(hwnd->GetSdlWindow(), x, y);
}

bool GetCursorInWindow(HWND hwnd, int& x, int& y) {
  if (!hwnd || SDL_GetMouseFocus() != hwnd->GetSdlWindow()) return false;
  SDL_GetMouseState(&x, &y);
  return true;
}

}  // namespace Kit
