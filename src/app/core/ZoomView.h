#pragma once

#include "app/core/TRect.h"

namespace Kit {

// A view of the game world: the inner rectangle is the zoomed-in extent,
// the outer one the zoomed-out extent and the area the centre may move in.
struct ZoomView {
  TRect<double> mInner;
  TRect<double> mOuter;
};

// The logical size of the game picture.
struct ZoomGameSize {
  int mWidth = 0;
  int mHeight = 0;
};

}  // namespace Kit
