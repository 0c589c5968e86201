#pragma once

#include "clip/TCommand.h"

namespace Kit {

// A command that runs in bursts: after its delay it runs for the run length,
// pauses for the stop length, runs again, and so on, until its duration is
// used up. Only saved games would create one.
class TCommandWithStops : public TCommand {
 public:
  void Update(float dt) override;

  float mRunLength = 0.0f;
  float mRunLeft = 0.0f;
  float mStopLength = 0.0f;
  float mStopLeft = 0.0f;
};

}  // namespace Kit
