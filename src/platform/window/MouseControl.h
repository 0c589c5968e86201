#pragma once

#include "platform/window/WindowMessages.h"

namespace Kit {

// Mouse capture: while set, the window keeps receiving mouse messages when
// the cursor leaves it.
void SetMouseCapture(bool capture);

// Keeps the cursor inside the window (true) or frees it.
void ConfineCursor(HWND hwnd, bool confine);

// Holds the cursor on one client pixel of the window until ConfineCursor
// frees it.
void PinCursorTo(HWND hwnd, int x, int y);

// Moves the cursor to a client point of the window.
void WarpCursorTo(HWND hwnd, int x, int y);

// The cursor's client position in the window; false when the cursor is
// over another window or none.
bool GetCursorInWindow(HWND hwnd, int& x, int& y);

}  // namespace Kit
