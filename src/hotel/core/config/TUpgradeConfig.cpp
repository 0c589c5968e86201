/*
 * Loads a configuration's upgrade list and answers what its current level is worth, what comes
 * next and whether the shops may offer it. Load fills mUpgrades but does not choose a level;
 * ResetLevel or SetLevel does, and the level, cost and value queries work from that index.
 * ApplyUpgrades carries the choice over to the scene.
 */
#include "hotel/core/config/TUpgradeConfig.h"

#include "hotel/core/config/TConfig.h"
#include "hotel/core/config/UpgradeList.h"
#include "hotel/core/GameAccess.h"
#include "hotel/core/IGame.h"
#include "clip/Scene.h"
#include "clip/sVar.h"

bool TUpgradeConfig::Load(const std::shared_ptr<Kit::sVar>& var) {
  if (!TBaseConfig::Load(var)) return false;
  mbGlobal = false;
  std::string list;
  var->GetString("GlobalUpgrades", list, std::string());
  if (!list.empty()) {
    mbGlobal = true;
  } else {
    var->GetString("Upgrades", list, std::string());
    // No list is a valid configuration: the remaining keys stay unread and loading succeeds.
    if (list.empty()) return true;
  }
  var->GetString("Dependency", msDependency, std::string());
  var->GetString("Icon", msIcon, std::string());
  var->GetString("Title", msTitle, std::string());
  var->GetString("Hint", msHint, std::string());
  return ParseUpgradeList(list, mUpgrades, mOutOfRange);
}

void TUpgradeConfig::ResetLevel() {
  miLevel = !mUpgrades.empty() && mUpgrades.front()->miCost < 0 ? 0 : -1;
}

void TUpgradeConfig::SetLevel(const int level) { miLevel = IsInRange(level) ? level : -1; }

int TUpgradeConfig::GetLevel() const { return IsInRange(miLevel) ? miLevel : -1; }

int TUpgradeConfig::GetNextCost() const {
  const std::shared_ptr<TUpgrade> next = GetNextUpgrade();
  return next ? next->miCost : -1;
}

std::shared_ptr<TUpgrade> TUpgradeConfig::GetCurrentUpgrade() const {
  return IsInRange(miLevel) ? mUpgrades[miLevel] : nullptr;
}

std::shared_ptr<TUpgrade> TUpgradeConfig::GetNextUpgrade() const {
  // miLevel comes from the profile unchecked; a huge number must not wrap.
  if (miLevel < -1 || miLevel >= static_cast<int>(mUpgrades.size()) - 1) return nullptr;
  // From -1 this gives level 0. With three levels, miLevel 2 has no next one.
  return mUpgrades[miLevel + 1];
}

void TUpgradeConfig::ApplyUpgrades(const std::shared_ptr<IGame>& game) {
  if (!game) return;
  // The reverts come first because levels may share a clip: reverting after the apply could hide a
  // clip the current level shows.
  for (const std::shared_ptr<TUpgrade>& level : mUpgrades) level->Revert(game);
  if (const std::shared_ptr<TUpgrade> current = GetCurrentUpgrade()) current->Apply(game);
}

bool TUpgradeConfig::IsAvailable(const std::shared_ptr<IGame>& game) const {
  std::set<const TUpgradeConfig*> visiting;
  return IsAvailable(game, visiting);
}

bool TUpgradeConfig::IsAvailable(const std::shared_ptr<IGame>& game,
                                 std::set<const TUpgradeConfig*>& visiting) const {
  const std::shared_ptr<TConfig> tree = game ? game->GetConfig() : nullptr;
  if (!tree) return false;
  // If A names B and B names A, the second visit to A fails this insert and the whole chain
  // answers false.
  if (!visiting.insert(this).second) return false;
  if (!msDependency.empty()) {
    const auto found = tree->mUpgradeConfigs.find(msDependency);
    if (found == tree->mUpgradeConfigs.end()) return false;
    const TUpgradeConfig& dependency = *found->second;
    if (!dependency.IsAvailable(game, visiting) || dependency.miLevel < 0) return false;
  }
  return LevelsFitScene(game);
}

bool TUpgradeConfig::LevelsFitScene(const std::shared_ptr<IGame>& game) const {
  const std::shared_ptr<Kit::Scene> scene = GetGameScene(game);
  // Without a scene the mask has every bit set, so only levels that list clips fail below.
  const std::int32_t stages = scene ? scene->mGroupMask : -1;
  bool fits = true;
  for (const std::shared_ptr<TUpgrade>& level : mUpgrades) {
    // A level with group 0110 (6) against stage mask 0001 gives 0, and that one level rules out
    // the whole list.
    if ((level->miGroup & stages) == 0) fits = false;
    for (const std::string& path : level->mClipSet->mClips) {
      if (!scene || !scene->mRoot || !scene->mRoot->FindChild(path)) fits = false;
    }
  }
  return fits;
}

float TUpgradeConfig::GetValue() const {
  const std::shared_ptr<TUpgrade> current = GetCurrentUpgrade();
  // 1.0 leaves a speed unchanged for users that multiply by this value.
  if (!current || current->mValueSet->mValues.empty()) return 1.0f;
  return current->mValueSet->mValues.front();
}
