/*
 * Splits time into bursts and pauses and hands the burst part to the base Update, so pauses do not
 * use up the duration.
 */
#include "clip/TCommandWithStops.h"

namespace Kit {

void TCommandWithStops::Update(float dt) {
  if (mDelay > 0.0f) {
    mDelay -= dt;
    if (mDelay > 0.0f) return;
    // The overshoot of the delay is the first run time.
    dt = -mDelay;
    mDelay = 0.0f;
  }
  if (mRunLeft > 0.0f) {
    mRunLeft -= dt;
    float inside = dt;
    if (mRunLeft < 0.0f) {
      inside = dt + mRunLeft;
      // With 0.2 of the burst left and a step of 0.5, 0.2 is run and 0.3 is taken off the pause.
      mStopLeft += mRunLeft;
      mRunLeft = 0.0f;
    }
    TCommand::Update(inside);
    return;
  }
  mStopLeft -= dt;
  if (mStopLeft > 0.0f) return;
  const float overshoot = -mStopLeft;
  mRunLeft = mRunLength - overshoot;
  mStopLeft = mStopLength;
  TCommand::Update(overshoot);
}

}  // namespace Kit
