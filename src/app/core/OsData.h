#pragma once

#include "platform/window/WindowMessages.h"

namespace Kit {

// How the renderer receives the window: converted back with a checked
// down-cast by the backend that needs the handle.
class OsData {
 public:
  virtual ~OsData() = default;
};

class OsWinData : public OsData {
 public:
  explicit OsWinData(HWND hwnd) : mHwnd(hwnd) {}
  HWND mHwnd;
};

}  // namespace Kit
