/*
 * Turns an elapsed time into the image cel to show. Compute runs once after the fields are read
 * and fills in the frame count, frame map, delays and total time; GetCelForTime then wraps a time
 * into that total, finds the frame with FrameForTime and translates it through the frame map if
 * there is one.
 */
#include "Renderer/AnimInfo.h"

#include "app/core/InputLimits.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace Kit {

namespace {

// Times are summed in 64 bits and held at the largest int: delays read
// from a manifest may add up past it.
int32_t ClampedTime(std::int64_t time) {
  return static_cast<int32_t>(std::min<std::int64_t>(time, std::numeric_limits<int32_t>::max()));
}

// With a delay list, the frame is the first whose summed delay passes t: for delays 100, 50, 50
// and t = 120 the sums run 100, 150, so frame 1 shows.
int FrameForTime(const AnimInfo& info, int t) {
  if (!info.mPerFrameDelay.empty()) {
    std::int64_t sum = 0;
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
  // A finished one-shot animation holds its last frame; without this test the modulo below would
  // start it again.
  if (mAnimType == AnimOnce && time >= mTotalAnimTime) {
    return mFrameMap.empty() ? mNumCels - 1 : mFrameMap.back();
  }
  // Also keeps the modulo below from dividing by zero.
  if (mTotalAnimTime == 0) {
    return 0;
  }
  const int frame = FrameForTime(*this, time % mTotalAnimTime);
  if (!mFrameMap.empty() && frame >= 0 && frame < static_cast<int>(mFrameMap.size())) {
    return mFrameMap[static_cast<size_t>(frame)];
  }
  return frame;
}

void AnimInfo::Compute(int count, int beginDelay, int endDelay, int pongDelay) {
  // A cel table longer than any file may ask for is cut to that length.
  count = static_cast<int>(
      std::min<std::int64_t>(count, static_cast<std::int64_t>(InputLimits::kMaxTableEntries)));
  mNumCels = count < 1 ? 1 : count;
  if (mFrameDelay < 1) mFrameDelay = 1;
  // The way back leaves out both end cels, so neither shows twice in a row: 4 cels give the map 0,
  // 1, 2, 3, 2, 1 and mNumCels becomes 6.
  if (mAnimType == AnimPingPong && mNumCels > 1) {
    mFrameMap.clear();
    for (int i = 0; i < count; ++i) mFrameMap.push_back(i);
    for (int i = count - 2; i >= 1; --i) mFrameMap.push_back(i);
  }
  if (!mFrameMap.empty()) mNumCels = static_cast<int32_t>(mFrameMap.size());

  const auto growTo = [this](int size) {
    if (static_cast<int>(mPerFrameDelay.size()) < size)
      mPerFrameDelay.resize(static_cast<size_t>(size), 0);
  };
  if (beginDelay > 0) {
    growTo(1);
    mPerFrameDelay[0] = beginDelay;
  }
  if (endDelay > 0) {
    growTo(mNumCels);
    mPerFrameDelay[static_cast<size_t>(mNumCels - 1)] = endDelay;
  }
  if (pongDelay > 0 && mAnimType == AnimPingPong) {
    // The turn is the last cel of the way out, index 3 of the 6 frames above, while endDelay went
    // to index 5.
    const int turn = count < 1 ? 1 : count;
    growTo(turn);
    mPerFrameDelay[static_cast<size_t>(turn - 1)] = pongDelay;
  }

  if (!mPerFrameDelay.empty()) {
    mPerFrameDelay.resize(static_cast<size_t>(mNumCels), 0);
    // Zeros left by growTo mean "no delay of its own": with mFrameDelay 100, 3 cels and a begin
    // delay of 500, the list becomes 500, 100, 100 and the total 700.
    for (int32_t& delay : mPerFrameDelay) {
      if (delay < 1) delay = mFrameDelay;
    }
    std::int64_t total = 0;
    for (const int32_t delay : mPerFrameDelay) total += delay;
    mTotalAnimTime = ClampedTime(total);
  } else {
    mTotalAnimTime = ClampedTime(std::int64_t{mNumCels} * mFrameDelay);
  }
  if (!mFrameMap.empty()) mFrameMap.resize(static_cast<size_t>(mNumCels));
}

}  // namespace Kit
