/*
 * Turns the scene's "Cfg" variables into typed configurations, files them in lookup tables and
 * carries the bought upgrade levels between those tables and the profile. Load collects the
 * variables, LoadVariable picks a type from each name, and the Find methods search the tables this
 * fills. The upgrade levels come last, because they are read into configurations already filed.
 * Destroying a loaded tree writes them back through SaveUpgradeLevels, under the level name
 * remembered at load time.
 */
#include "hotel/core/config/TConfig.h"

#include "hotel/core/config/ConfigText.h"
#include "hotel/core/config/TCustomerConfig.h"
#include "hotel/core/config/TLevelConfig.h"
#include "hotel/core/GameAccess.h"
#include "menu/IMenuHost.h"
#include "menu/TGameSession.h"
#include "clip/Scene.h"
#include "profile/TGameProfile.h"
#include "profile/TProfileManager.h"

#include <cstdio>
#include <exception>

namespace {

// The number written by the (at most) two characters after the prefix.
bool ReadNameNumber(const std::string& base, const std::size_t prefixLength, int& number) {
  // "Level07" with prefix length 5 reads "07" and gives 7. Callers test the prefix first, because
  // substr throws when its start lies beyond the string's end.
  return ReadWholeInt(base.substr(prefixLength, 2), number);
}

bool HasCurrentGameProfile(const TProfileManager& manager) {
  return GetGameProfile(manager.GetCurrentProfile()) != nullptr;
}

}  // namespace

TConfig::~TConfig() {
  if (!mbLoaded) return;
  // A destructor must not throw; the levels are then lost, but said so.
  try {
    SaveUpgradeLevels();
  } catch (const std::exception& error) {
    ReportConfigMessage(std::string("Saving the bought upgrades failed: ") + error.what());
  } catch (...) {
    ReportConfigMessage("Saving the bought upgrades failed");
  }
}

void TConfig::Load(const std::shared_ptr<TConfig>& self, const std::shared_ptr<IGame>& game) {
  mSelf = self;
  // Stored before any variable is read, because LoadReported reaches the session through mGame to
  // name the level file.
  mGame = game;
  const auto isConfig = [](const std::string& name) { return EndsWith(name, "Cfg"); };
  // The suffix test guarantees three characters to cut off: "Client01Cfg" becomes "Client01".
  // Variables of all stages are taken; the stage is chosen later, at lookup.
  for (const auto& [name, var] : CollectLevelVariables(GetGameScene(game), isConfig, false))
    LoadVariable(name.substr(0, name.size() - 3), var);
  const std::shared_ptr<IMenuHost> app = GetMenuHost(game);
  // Must be known before LoadUpgradeLevels, which branches on it; without an application the stage
  // counts as not endless.
  mbEndless = app && app->GetSession().IsEndless();
  mbLoaded = true;
  LoadUpgradeLevels();
}

template <typename Table, typename Key, typename Object>
void TConfig::File(Table& table, const Key& key, const std::string& base,
                   const std::shared_ptr<Object>& object) {
  // The key may differ from the base name: "Elevator01" and "Elevator1" share number 1, so the
  // elevator table keeps the first, while the table of all holds both under their own names.
  table.emplace(key, object);
  if (object->HasUpgrades()) mUpgradeConfigs.emplace(base, object);
  mConfigs.emplace(base, object);
}

bool TConfig::LoadReported(TBaseConfig& config, const std::string& base,
                           const std::shared_ptr<Kit::sVar>& var) const {
  const bool loaded = config.Load(var);
  // Notes are reported even when the load failed, since the caller then drops the configuration
  // and its notes with it.
  for (const std::string& note : config.mOutOfRange)
    ReportConfigMessage(SourceFilePath() + ": " + base + "Cfg " + note);
  return loaded;
}

void TConfig::LoadVariable(const std::string& base, const std::shared_ptr<Kit::sVar>& var) {
  // Custom names go first, so a derived tree can claim a name that a built-in prefix would
  // otherwise take. A matched prefix ends the search even if loading fails; only rooms go on to
  // the customer test.
  if (IsCustomItemName(base)) return LoadCustomItem(base, var);
  if (StartsWith(base, "Elevator")) return LoadElevator(base, var);
  if (StartsWith(base, "Character")) {
    auto character = std::make_shared<TCharacterConfig>();
    if (LoadReported(*character, base, var))
      File(mCharacterConfigs, base.substr(9), base, character);
    return;
  }
  if (StartsWith(base, "Item")) {
    auto item = std::make_shared<TItemConfig>();
    if (LoadReported(*item, base, var)) File(mItemConfigs, base.substr(4), base, item);
    return;
  }
  if (StartsWith(base, "Level")) return LoadLevel(base, var);
  // A name may be both a room and a character; both are tried.
  if (IsRoomName(base)) {
    // Filed before the character, so when both load, FindConfig gives the room, and so does the
    // upgrade table if the room has upgrades.
    const std::shared_ptr<TRoomConfig> room = CreateRoomConfig(base);
    if (room && LoadReported(*room, base, var)) File(mRoomConfigs, base, base, room);
  }
  if (IsCustomerName(base)) {
    const std::shared_ptr<TCharacterConfig> character = CreateCustomerConfig(base);
    if (character && LoadReported(*character, base, var))
      File(mCharacterConfigs, base, base, character);
  }
}

void TConfig::LoadCustomItem(const std::string& base, const std::shared_ptr<Kit::sVar>& var) {
  const std::shared_ptr<TBaseConfig> item = CreateCustomItemConfig(base);
  if (!item || !LoadReported(*item, base, var)) return;
  mConfigs.emplace(base, item);
  // Custom items have no table of their own and are found through FindConfig. Unlike in File, the
  // type alone decides here; HasUpgrades is not asked.
  if (auto upgradeable = std::dynamic_pointer_cast<TUpgradeConfig>(item)) {
    mUpgradeConfigs.emplace(base, upgradeable);
  }
}

void TConfig::LoadElevator(const std::string& base, const std::shared_ptr<Kit::sVar>& var) {
  int number = 0;
  if (!ReadNameNumber(base, 8, number)) return;
  auto elevator = std::make_shared<TElevatorConfig>();
  if (LoadReported(*elevator, base, var)) File(mElevatorConfigs, number, base, elevator);
}

void TConfig::LoadLevel(const std::string& base, const std::shared_ptr<Kit::sVar>& var) {
  int number = 0;
  if (!ReadNameNumber(base, 5, number)) return;
  auto level = std::make_shared<TLevelConfig>();
  if (!LoadReported(*level, base, var)) return;
  // GetCurrentLevelConfig builds its key from the stage with the same LevelName, so "Level7" and
  // "Level07" would both serve stage 7.
  mLevelConfigs.emplace(TGameProfile::LevelName(number), level);
  mConfigs.emplace(base, level);
}

bool TConfig::IsRoomName(const std::string& name) const { return StartsWith(name, "Room"); }

std::shared_ptr<TRoomConfig> TConfig::CreateRoomConfig(const std::string& name) const {
  return StartsWith(name, "Room") ? std::make_shared<TRoomConfig>() : nullptr;
}

std::shared_ptr<TElevatorConfig> TConfig::FindElevatorConfig(const int number) const {
  const auto found = mElevatorConfigs.find(number);
  return found == mElevatorConfigs.end() ? nullptr : found->second;
}

std::shared_ptr<TCharacterConfig> TConfig::FindCharacterConfig(const std::string& name) const {
  const auto found = mCharacterConfigs.find(name);
  return found == mCharacterConfigs.end() ? nullptr : found->second;
}

std::shared_ptr<TCustomerConfig> TConfig::FindCustomerConfig(const std::string& name) const {
  return std::dynamic_pointer_cast<TCustomerConfig>(FindCharacterConfig(name));
}

std::shared_ptr<TItemConfig> TConfig::FindItemConfig(const std::string& name) const {
  const auto found = mItemConfigs.find(name);
  return found == mItemConfigs.end() ? nullptr : found->second;
}

std::shared_ptr<TRoomConfig> TConfig::FindRoomConfig(const std::string& name) const {
  const auto found = mRoomConfigs.find(name);
  return found == mRoomConfigs.end() ? nullptr : found->second;
}

std::shared_ptr<TBaseConfig> TConfig::FindConfig(const std::string& name) const {
  const auto found = mConfigs.find(name);
  return found == mConfigs.end() ? nullptr : found->second;
}

std::shared_ptr<TLevelConfig> TConfig::GetCurrentLevelConfig() const {
  const std::shared_ptr<IMenuHost> app = GetMenuHost(mGame.lock());
  if (!app) return nullptr;
  const auto found = mLevelConfigs.find(TGameProfile::LevelName(app->GetSession().GetStage()));
  return found == mLevelConfigs.end() ? nullptr : found->second;
}

std::shared_ptr<TLevelConfig> TConfig::RequireCurrentLevelConfig(const int desks) const {
  const std::shared_ptr<TLevelConfig> level = GetCurrentLevelConfig();
  if (!level) {
    ReportConfigMessage(DescribeMissingStage());
    return nullptr;
  }
  const std::string beyond = desks < 0 ? std::string() : DescribeDeskBeyond(*level, desks);
  if (beyond.empty()) return level;
  ReportConfigMessage(beyond);
  return nullptr;
}

std::string TConfig::LevelFilePath() const {
  const std::shared_ptr<IMenuHost> app = GetMenuHost(mGame.lock());
  const int level = app ? app->GetSession().GetLevel() : 0;
  return "properties\\level\\" + TGameProfile::LevelName(level) + ".xml";
}

std::string TConfig::DescribeDeskBeyond(const TLevelConfig& level, const int desks) const {
  for (std::size_t i = 0; i < level.mCustomerReceptions.size(); ++i) {
    const int desk = level.mCustomerReceptions[i];
    // Desks count from 0, guests in the message from 1: with 2 desks and receptions 0, 1, 2 the
    // third entry fails and is named as guest 3, desk 2. The first misfit ends the search.
    if (desk >= 0 && desk < desks) continue;
    return LevelFilePath() + ": " + level.msName + "Cfg sends guest " + std::to_string(i + 1) +
           " (" + level.mCustomerNames[i] + ") to reception desk " + std::to_string(desk) +
           ", but the stage has " + std::to_string(desks) + " desks; the stage is not played";
  }
  return {};
}

std::string TConfig::DescribeMissingStage() const {
  const std::shared_ptr<IGame> game = mGame.lock();
  const std::shared_ptr<IMenuHost> app = GetMenuHost(game);
  if (!app) return "No application to tell the stage; the stage is not played";
  const int stage = app->GetSession().GetStage();
  const std::string file = LevelFilePath();
  // A variable for the stage that is there but failed to load.
  if (const std::shared_ptr<Kit::Scene> scene = GetGameScene(game)) {
    for (const auto& [name, var] : scene->mVars) {
      int number = 0;
      // Prefix and suffix are tested before the name is cut, which keeps both substr calls within
      // it. This runs after the lookup by stage failed, so a match is a variable that LoadLevel
      // did not file.
      if (StartsWith(name, "Level") && EndsWith(name, "Cfg") &&
          ReadNameNumber(name.substr(0, name.size() - 3), 5, number) && number == stage) {
        return file + ": the stage configuration " + name +
               " cannot be used (its \"Customers\" list is missing or has an odd number of "
               "entries); the stage is not played";
      }
    }
  }
  // Stage 7 gives "Level07Cfg". An int prints as at most 11 characters, so 19 and the terminator
  // fit.
  char variable[32];
  std::snprintf(variable, sizeof variable, "Level%02dCfg", stage);
  return file + ": there is no stage configuration " + variable + "; the stage is not played";
}

std::string TConfig::GetUpgradeKey(const std::string& name, const TUpgradeConfig& config) const {
  // A global "ItemBed" is kept as "Common.ItemBed", others under the level's name.
  // LoadUpgradeLevels must have set msLevelName before this is called.
  return (config.mbGlobal ? std::string("Common") : msLevelName) + "." + name;
}

void TConfig::LoadUpgradeLevels() {
  const std::shared_ptr<IGame> game = mGame.lock();
  const std::shared_ptr<IMenuHost> app = GetMenuHost(game);
  const std::shared_ptr<TProfileManager> manager = app ? app->GetProfileManager() : nullptr;
  // Returning here leaves mProfileManager untouched; after a first load it is then empty, and
  // SaveUpgradeLevels does nothing.
  if (!manager || !HasCurrentGameProfile(*manager)) return;
  mProfileManager = manager;
  // Remembered so that a later save uses the keys of this level even if the session has moved on
  // by then.
  msLevelName = TGameProfile::LevelName(app->GetSession().GetLevel());
  if (mbEndless) {
    // The stage starts from reset levels and the profile's own stay unread; SaveUpgradeLevels in
    // turn does not overwrite them.
    for (const auto& [name, config] : mUpgradeConfigs) config->ResetLevel();
    if (!manager->SaveCurrentProfile()) ReportConfigMessage("Saving the profile failed");
    return;
  }
  for (const auto& [name, config] : mUpgradeConfigs) {
    // Reset first, as the level this leaves is the fallback passed to GetInt.
    config->ResetLevel();
    config->miLevel = TProfile::GetInt(GetUpgradeKey(name, *config), config->miLevel);
  }
}

void TConfig::SaveUpgradeLevels() {
  const std::shared_ptr<TProfileManager> manager = LockProfileManager();
  if (!manager) return;
  // An endless stage skips the levels but still saves the profile.
  if (!mbEndless) {
    if (!HasCurrentGameProfile(*manager)) return;
    for (const auto& [name, config] : mUpgradeConfigs) {
      TProfile::SetInt(GetUpgradeKey(name, *config), config->miLevel);
    }
  }
  if (!manager->SaveCurrentProfile()) {
    ReportConfigMessage("Saving the bought upgrades to the profile failed");
  }
}
