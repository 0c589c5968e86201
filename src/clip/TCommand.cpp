#include "clip/TCommand.h"

namespace Kit {

void TCommand::Update(float dt) {
  if (mDelay > 0.0f) {
    mDelay -= dt;
    if (mDelay > 0.0f) return;
    // The duration starts exactly when the delay ran out.
    dt = -mDelay;
  }
  mDuration -= dt;
  if (mUpdateCallback) mUpdateCallback(mDuration < 0.0f ? dt + mDuration : dt);
  if (mCallback) mCallback();
  if (mDuration <= 0.0f) {
    // A callback may add finish callbacks; run those added before this pass.
    const std::size_t count = mFinishCallbacks.size();
    for (std::size_t i = 0; i < count; ++i) {
      const Callback callback = mFinishCallbacks[i];
      if (callback) callback();
    }
  }
}

bool TCommand::IsFinished() { return (mDelay <= 0.0f && mDuration <= 0.0f) || !mEnabled; }

}  // namespace Kit
