#pragma once

#include "hotel/core/config/TBaseConfig.h"
#include "hotel/core/config/TUpgrade.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class IGame;

// A configuration with an optional upgrade list: the levels the player buys
// in the shops, and the one that is current. Only the current level counts;
// levels are not cumulative.
class TUpgradeConfig : public TBaseConfig {
 public:
  // Reads "GlobalUpgrades", else "Upgrades"; with a list also "Dependency",
  // "Icon", "Title" and "Hint". The current level stays -1.
  bool Load(const std::shared_ptr<Kit::sVar>& var) override;

  // Level 0 when it costs less than 0 (current from the start), else none.
  void ResetLevel();
  // Out of range gives no current level.
  void SetLevel(int level);
  int GetLevel() const;
  // -1 when there is no next level.
  int GetNextCost() const;
  std::shared_ptr<TUpgrade> GetCurrentUpgrade() const;
  std::shared_ptr<TUpgrade> GetNextUpgrade() const;
  // Reverts every level, then applies the current one.
  void ApplyUpgrades(const std::shared_ptr<IGame>& game);
  // Whether the shops may offer it in the current stage: its dependency is
  // available and bought, and every level's clips exist and its stage mask
  // shares a bit with the scene's.
  bool IsAvailable(const std::shared_ptr<IGame>& game) const;
  // The current level's first number; 1.0 without one.
  float GetValue() const;
  bool HasUpgrades() const { return !mUpgrades.empty(); }

  std::int32_t miLevel = -1;
  std::vector<std::shared_ptr<TUpgrade>> mUpgrades;
  std::string msDependency;
  bool mbGlobal = false;
  std::string msIcon;
  std::string msTitle;
  std::string msHint;

 private:
  bool IsInRange(int level) const {
    return level >= 0 && level < static_cast<int>(mUpgrades.size());
  }
  // visiting holds the configurations whose answer is being worked out, so
  // dependencies that name each other in a ring end (unavailable).
  bool IsAvailable(const std::shared_ptr<IGame>& game,
                   std::set<const TUpgradeConfig*>& visiting) const;
  bool LevelsFitScene(const std::shared_ptr<IGame>& game) const;
};
