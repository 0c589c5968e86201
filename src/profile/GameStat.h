#pragma once

namespace Kit {

// One statistic that a game reports to the profile's collector.
struct GameStat {
  float mValue = 0.0f;
};

}  // namespace Kit
