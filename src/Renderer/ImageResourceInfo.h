#pragma once

#include <cstdint>

#include "Renderer/AnimInfo.h"

namespace Kit {

// What an image reads from its resource description: the stated size, the
// small-screen scale, the cel size, the animation and the hot spot. The
// resource manager's image record carries these fields; the image keeps a
// plain pointer to them.
struct ImageResourceInfo {
  float mCelWidth = 1.0f;
  float mCelHeight = 1.0f;
  AnimInfo mAnimInfo;
  // The "W" and "H" attributes; -1 when absent.
  float mWidth = -1.0f;
  float mHeight = -1.0f;
  bool mIPhoneSpecific = false;
  float mIPhoneScale = 0.46875f;
  int32_t mHotSpotX = 0;
  int32_t mHotSpotY = 0;
};

}  // namespace Kit
