#pragma once

#include "clip/TCommand.h"

#include <cstdint>

namespace Kit {

// A command that lets a number of updates pass before it runs as a plain
// command. Only saved games would create one.
class TCommandUpdateCounter : public TCommand {
 public:
  void Update(float dt) override;
  // Finished as a plain command, and only once it has run.
  bool IsFinished() override;

  std::int32_t mSkipUpdates = 0;
};

}  // namespace Kit
