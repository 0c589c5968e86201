/*
 * Swallows updates while the counter is above zero, then runs the base command and sets -1, which
 * IsFinished waits for.
 */
#include "clip/TCommandUpdateCounter.h"

namespace Kit {

void TCommandUpdateCounter::Update(float dt) {
  if (mSkipUpdates > 0) {
    --mSkipUpdates;
    return;
  }
  TCommand::Update(dt);
  mSkipUpdates = -1;
}

bool TCommandUpdateCounter::IsFinished() { return TCommand::IsFinished() && mSkipUpdates < 0; }

}  // namespace Kit
