#pragma once

#include "profile/GameStat.h"
#include "profile/Trophy.h"

#include <memory>
#include <vector>

namespace Kit {

// Passes the game's stat values on to the owning profile and its trophies.
class GameStatsCollector {
 public:
  void SetProfile(StatsListener* owner) { mOwner = owner; }
  void ClearTrophies() { mTrophies.clear(); }
  void AddTrophy(const std::shared_ptr<Trophy>& trophy) { mTrophies.push_back(trophy); }

  // Records the value in the current stat and tells the owner first, then
  // every trophy in order; without a current stat nothing happens.
  void SetStatValue(bool completed, float value);

 private:
  std::shared_ptr<GameStat> mCurrentStat;
  std::vector<std::shared_ptr<Trophy>> mTrophies;
  StatsListener* mOwner = nullptr;
};

}  // namespace Kit
