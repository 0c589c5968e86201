#pragma once

namespace Kit {

struct GameStat;

// Notifications a player profile and its trophies receive while a game
// runs.
class StatsListener {
 public:
  virtual void OnLocationChanged(const char* location) = 0;
  // The collector sends one of these two for each stat value it records,
  // depending on the flag it was given.
  virtual void OnStatCompleted(const GameStat& stat) = 0;
  virtual void OnStatUpdated(const GameStat& stat) = 0;

 protected:
  ~StatsListener() = default;
};

}  // namespace Kit
