#pragma once

#include <memory>

#include "app/core/ICursorManager.h"
#include "platform/window/SystemCursor.h"

namespace Kit {

// The cursor service over the desktop's cursors: the built-in arrow is made
// at start-up and shown over the window.
class WinCursorManager : public ICursorManager {
 public:
  void CreateBuiltInCursors() override;
  void DestroyBuiltInCursors() override;
  void Tick(float seconds) override;

  bool HasBuiltInCursors() const { return mArrow != nullptr; }

 private:
  std::unique_ptr<SystemCursor> mArrow;
  std::unique_ptr<SystemCursor> mHand;
};

}  // namespace Kit
