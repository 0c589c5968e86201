#include "platform/d3d/FramePacer.h"

#include <thread>

namespace Kit {

FramePacer::FramePacer()
    : FramePacer([] { return Clock::now(); },
                 [](Clock::time_point until) { std::this_thread::sleep_until(until); }) {}

FramePacer::FramePacer(Now now, SleepUntil sleepUntil)
    : mNow(std::move(now)), mSleepUntil(std::move(sleepUntil)) {}

FramePacer::Clock::duration FramePacer::RefreshPeriod(int refreshHz) {
  const int hz = refreshHz > 0 ? refreshHz : 60;
  return std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(1000000000 / hz));
}

void FramePacer::Wait() {
  if (mPeriod <= Clock::duration::zero()) return;
  const Clock::time_point now = mNow();
  if (now < mNext) {
    mSleepUntil(mNext);
    mNext += mPeriod;
    return;
  }
  // A frame a little late keeps the beat, so the rate holds on average; one
  // later than a whole period starts it again from now rather than sending
  // the missed presents in a burst.
  mNext = (now - mNext < mPeriod ? mNext : now) + mPeriod;
}

}  // namespace Kit
