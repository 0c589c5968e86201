#include "app/WinCursorManager.h"

namespace Kit {

void WinCursorManager::CreateBuiltInCursors() {
  mArrow = SystemCursor::Create(SystemCursor::Shape::Arrow);
  mHand = SystemCursor::Create(SystemCursor::Shape::Hand);
  if (mArrow) mArrow->Select();
}

void WinCursorManager::DestroyBuiltInCursors() {
  mHand.reset();
  mArrow.reset();
}

// The built-in cursors are still images: there is nothing to advance.
void WinCursorManager::Tick(float) {}

}  // namespace Kit
