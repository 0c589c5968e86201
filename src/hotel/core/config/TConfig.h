#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class IGame;
class TBaseConfig;
class TCharacterConfig;
class TCustomerConfig;
class TElevatorConfig;
class TItemConfig;
class TLevelConfig;
class TProfileManager;
class TRoomConfig;
class TUpgradeConfig;

namespace Kit {
class Scene;
class sVar;
}  // namespace Kit

// The configuration tree of a game core: every config variable ("…Cfg") of
// the owner screen's scene turned into a typed configuration and filed by
// name or number, and the upgrade levels the player bought, read from and
// written back to the profile. A table never replaces an entry, so of two
// variables for the same key the first in name order counts.
class TConfig {
 public:
  virtual ~TConfig();
  // Builds the tables from the scene; loaded once.
  virtual void Load(const std::shared_ptr<TConfig>& self, const std::shared_ptr<IGame>& game);
  virtual bool IsCustomerName(const std::string&) const { return false; }
  virtual std::shared_ptr<TCharacterConfig> CreateCustomerConfig(const std::string&) const {
    return nullptr;
  }
  virtual bool IsRoomName(const std::string& name) const;
  virtual std::shared_ptr<TRoomConfig> CreateRoomConfig(const std::string& name) const;
  virtual bool IsCustomItemName(const std::string&) const { return false; }
  virtual std::shared_ptr<TBaseConfig> CreateCustomItemConfig(const std::string&) const {
    return nullptr;
  }

  std::shared_ptr<TElevatorConfig> FindElevatorConfig(int number) const;
  std::shared_ptr<TCharacterConfig> FindCharacterConfig(const std::string& name) const;
  // Empty when the character is no guest.
  std::shared_ptr<TCustomerConfig> FindCustomerConfig(const std::string& name) const;
  std::shared_ptr<TItemConfig> FindItemConfig(const std::string& name) const;
  std::shared_ptr<TRoomConfig> FindRoomConfig(const std::string& name) const;
  std::shared_ptr<TBaseConfig> FindConfig(const std::string& name) const;
  // The stage the application plays; empty when the level file has no
  // usable configuration for it.
  std::shared_ptr<TLevelConfig> GetCurrentLevelConfig() const;
  // The same for a core that cannot start without it: when it is missing,
  // or when its schedule sends a guest to a reception desk the stage does
  // not have (desks is the number of desks; a negative number checks none),
  // says so naming the level file and the variable, and gives empty.
  std::shared_ptr<TLevelConfig> RequireCurrentLevelConfig(int desks = -1) const;

  // The bought levels of the upgradeable table, from the current profile
  // (reset, and not read, in the endless stage).
  void LoadUpgradeLevels();
  // Writes them back and saves the profile; a failed save is reported.
  void SaveUpgradeLevels();
  // The level file of the application's current level, as its messages
  // name it.
  std::string LevelFilePath() const;
  // The file the tree is read from, as its messages name it: the level
  // file here.
  virtual std::string SourceFilePath() const { return LevelFilePath(); }
  // The profile key of a configuration's bought level.
  std::string GetUpgradeKey(const std::string& name, const TUpgradeConfig& config) const;

  // The level file's own variables, read here and nowhere else (an empty
  // scene has none): those whose names the test takes, in name order, with
  // stageOnly only those that take part in the stage played (their "group"
  // shares a bit with the scene's; one without a readable "group" always
  // does); one by name; its place in the file's order (-1 when the level
  // lacks it); and the points a delivered request kind is worth, from the
  // "RequestPoints" variable (100 without an entry).
  using NamedVariable = std::pair<std::string, std::shared_ptr<Kit::sVar>>;
  static std::vector<NamedVariable> CollectLevelVariables(
      const std::shared_ptr<Kit::Scene>& scene,
      const std::function<bool(const std::string&)>& named, bool stageOnly);
  static std::shared_ptr<Kit::sVar> FindLevelVariable(const std::shared_ptr<Kit::Scene>& scene,
                                                      const std::string& name);
  static int LevelVariableOrder(const std::shared_ptr<Kit::Scene>& scene, const std::string& name);
  static std::int32_t RequestPoints(const std::shared_ptr<Kit::Scene>& scene,
                                    const std::string& kind);

  std::weak_ptr<TConfig> mSelf;
  std::weak_ptr<IGame> mGame;
  std::weak_ptr<TProfileManager> mProfileManager;
  std::string msLevelName;
  std::map<std::int32_t, std::shared_ptr<TElevatorConfig>> mElevatorConfigs;
  std::map<std::string, std::shared_ptr<TCharacterConfig>> mCharacterConfigs;
  std::map<std::string, std::shared_ptr<TItemConfig>> mItemConfigs;
  std::map<std::string, std::shared_ptr<TLevelConfig>> mLevelConfigs;
  std::map<std::string, std::shared_ptr<TRoomConfig>> mRoomConfigs;
  // The configurations the shops sell, under their profile names.
  std::map<std::string, std::shared_ptr<TUpgradeConfig>> mUpgradeConfigs;
  std::map<std::string, std::shared_ptr<TBaseConfig>> mConfigs;
  bool mbEndless = false;
  // The hotel clears it after making its tree so that only a finished
  // shift writes the levels back.
  bool mbLoaded = false;

 private:
  // Loads one configuration from its variable and reports each of its keys
  // whose number was out of range, naming the file and the variable.
  bool LoadReported(TBaseConfig& config, const std::string& base,
                    const std::shared_ptr<Kit::sVar>& var) const;
  // One config variable, by the first naming rule that takes it.
  void LoadVariable(const std::string& base, const std::shared_ptr<Kit::sVar>& var);
  void LoadCustomItem(const std::string& base, const std::shared_ptr<Kit::sVar>& var);
  void LoadElevator(const std::string& base, const std::shared_ptr<Kit::sVar>& var);
  void LoadLevel(const std::string& base, const std::shared_ptr<Kit::sVar>& var);
  // Files an upgradeable object in its own table, the upgradeable table
  // when it has levels, and the table of all.
  template <typename Table, typename Key, typename Object>
  void File(Table& table, const Key& key, const std::string& base,
            const std::shared_ptr<Object>& object);
  std::shared_ptr<TProfileManager> LockProfileManager() const { return mProfileManager.lock(); }
  // The variable of the current stage, the level file and why it is
  // unusable, for RequireCurrentLevelConfig's message.
  std::string DescribeMissingStage() const;
  // Empty when every scheduled guest goes to one of the desks.
  std::string DescribeDeskBeyond(const TLevelConfig& level, int desks) const;
};
