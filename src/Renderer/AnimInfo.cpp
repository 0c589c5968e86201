#include "Renderer/AnimInfo.h"

#include <cstddef>

namespace Kit {

namespace {

int FrameForTime(const AnimInfo& info, int t) {
  if (!info.mPerFrameDelay.empty()) {
    int sum = 0;
    const int count = static_cast<int>(info.mPerFrameDelay.size());
    for (int i = 0; i < info.mNumCels && i < count; ++i) {
      sum += info.mPerFrameDelay[static_cast<size_t>(i)];
      if (sum > t) {
        return i;
      }
    }
    return info.mNumCels - 1;
  }
  if (info.mFrameDelay <= 0 || info.mNumCels <= 0) {
    return 0;
  }
  return (t / info.mFrameDelay) % info.mNumCels;
}

}  // namespace

int AnimInfo::GetCelForTime(int time) const {
  if (mAnimType == AnimOnce && time >= mTotalAnimTime) {
    return mFrameMap.empty() ? mNumCels - 1 : mFrameMap.back();
  }
  if (mTotalAnimTime == 0) {
    return 0;
  }
  const int frame = FrameForTime(*this, time % mTotalAnimTime);
  if (!mFrameMap.empty() && frame >= 0 && frame < static_cast<int>(mFrameMap.size())) {
    return mFrameMap[static_cast<size_t>(frame)];
  }
  return frame;
}

}  // namespace Kit
