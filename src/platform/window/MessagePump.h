#pragma once

#include <cstdint>
#include <string>

#include "platform/window/WindowMessages.h"

namespace Kit {

// Takes every waiting event, turns it into window messages and hands each
// to its window's procedure; then the posted messages and the due timers.
// A session end goes to every window.
void PumpMessages();

// Follows the desktop's display mode from pump to pump: a change of size or
// colour depth becomes WM_DISPLAYCHANGE, with the bits per pixel in wParam
// and the width and height in the low and high words of lParam.
class DisplayModeWatch {
 public:
  // The message for the mode now reported, when it differs from the last
  // one; the first report only sets the start.
  bool Update(int width, int height, int bitsPerPixel, WindowMessage& message);

 private:
  bool mKnown = false;
  int mWidth = 0;
  int mHeight = 0;
  int mBitsPerPixel = 0;
};

// Queues a message for the next pump.
void PostWindowMessage(HWND hwnd, std::uint32_t message, WPARAM wParam, LPARAM lParam);

// What the system does with a message the procedure passes on: Alt+F4
// becomes a close request; everything else is accepted as handled.
LRESULT DefWindowProc(HWND hwnd, std::uint32_t message, WPARAM wParam, LPARAM lParam);

// A message number of the program's own, the same for the same name during
// the life of the process.
std::uint32_t RegisterWindowMessage(const std::string& name);

}  // namespace Kit
