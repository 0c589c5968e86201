#pragma once

#include <cstdint>
#include <vector>

namespace Kit {

enum ImageAnimType : int32_t { AnimNone = 0, AnimOnce = 1, AnimPingPong = 2, AnimLoop = 3 };

// The animation of an image resource: which cel shows at a given time.
struct AnimInfo {
  ImageAnimType mAnimType = AnimNone;
  int32_t mFrameDelay = 1;
  int32_t mNumCels = 1;
  std::vector<int32_t> mPerFrameDelay;
  std::vector<int32_t> mFrameMap;
  int32_t mTotalAnimTime = 0;

  // The cel for the time. A frame beyond a short delay list or frame map
  // falls back to the frame itself.
  int GetCelForTime(int time) const;

  // Completes the fields read from a manifest for count cels and the
  // begin, end and turning delays (0 for none). The steps build on each
  // other, so their order matters.
  void Compute(int count, int beginDelay, int endDelay, int pongDelay);
};

}  // namespace Kit
