/*
 * Checks how upgrade lists are parsed into levels, how a current level is chosen and applied, and
 * how bought levels travel to and from the player's profile. The first tests load a TUpgradeConfig
 * straight from config variables. The later ones build a whole THotelConfig tree on a test game,
 * because clips, availability and profile keys need one. Creating the tree reads the stored
 * levels, so profile, level and endless choice must be set before that; destroying it writes them
 * back, so tests release every pointer to the tree before they look at the profile.
 */
#include "hotel/core/config/TUpgradeConfig.h"

#include "hotel/core/config/THotelConfig.h"
#include "hotel/core/config/TRuleConfigs.h"
#include "profile/TProfile.h"

#include "ConfigTestGame.h"
#include "ConfigVars.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using ConfigTest::LevelText;
using ConfigTest::Var;

namespace {

// What one parsed entry should hold; group is -1 when the entry gives no usable group.
struct Level {
  int cost;
  int group;
  std::vector<float> values;
  std::vector<std::string> clips;
};

struct ListCase {
  const char* list;
  std::vector<Level> levels;
};

// Groups are read as binary digits, the leftmost one highest: 0110 gives 4 + 2 = 6, and 1-0000
// gives 16 because the dash is passed over. A group that is empty or holds another digit, such as
// 2, leaves -1 but keeps the entry. Keys are case-sensitive, so "Value=9" adds no number, and an
// entry that is never closed gives no level.
TEST(UpgradeLists, EntriesGiveTheirLevels) {
  const ListCase cases[] = {
      {"0,(value=1.0),150,(value=1.25,clip=Extras.Lamp,group=0110)",
       {{0, -1, {1.0f}, {}}, {150, 6, {1.25f}, {"Extras.Lamp"}}}},
      {"10,(value=1.5,value=2.0)", {{10, -1, {1.5f, 2.0f}, {}}}},
      // Text between the cost and the parenthesis does no harm.
      {"5,x(value=2)", {{5, -1, {2.0f}, {}}}},
      // An entry whose cost is no whole number is skipped.
      {"x,(value=1),3,(value=2),2.5,(value=3)", {{3, -1, {2.0f}, {}}}},
      {"1,(group=101),2,(group=2),3,(group=),4,(group=1-0000)",
       {{1, 5, {}, {}}, {2, -1, {}, {}}, {3, -1, {}, {}}, {4, 16, {}, {}}}},
      {" -1,( value = 1.1 , clip = A.B ),50,(Value=9,junk,clip=C,clip=D) tail",
       {{-1, -1, {1.1f}, {"A.B"}}, {50, -1, {}, {"C", "D"}}}},
      // The comma after an entry's ")" ends it wherever it stands: without
      // one right there, the next entry loses its cost and is skipped.
      {"1,(value=2)3,(value=4)", {{1, -1, {2.0f}, {}}}},
      {"1,(value=2)", {{1, -1, {2.0f}, {}}}},
      {"1,(value=2", {}},
  };
  for (const ListCase& c : cases) {
    TUpgradeConfig config;
    // Skipped entries are no failure: Load returns true even when the list ends up with no levels.
    ASSERT_TRUE(config.Load(Var({{"name", "ItemCfg"}, {"Upgrades", c.list}}))) << c.list;
    // Stops the test on a wrong count, since the loop below indexes both lists by the expected
    // size.
    ASSERT_EQ(config.mUpgrades.size(), c.levels.size()) << c.list;
    for (std::size_t i = 0; i < c.levels.size(); ++i) {
      const TUpgrade& level = *config.mUpgrades[i];
      EXPECT_EQ(level.miCost, c.levels[i].cost) << c.list << " #" << i;
      EXPECT_EQ(level.miGroup, c.levels[i].group) << c.list << " #" << i;
      // The vectors are compared with ==, so 1.1 in the text must give exactly the float 1.1f.
      EXPECT_EQ(level.GetValueSet()->mValues, c.levels[i].values) << c.list << " #" << i;
      EXPECT_EQ(level.GetClipSet()->mClips, c.levels[i].clips) << c.list << " #" << i;
    }
    // Loading picks no level, not even one with a negative cost; that is left to ResetLevel.
    EXPECT_EQ(config.miLevel, -1);
  }
}

// Within an entry a repeated title replaces the earlier one, unlike value and clip, which collect.
// The level's texts and the configuration's own are kept apart.
TEST(UpgradeLists, ShopTextsOfTheLevelsAndTheConfiguration) {
  TUpgradeConfig config;
  ASSERT_TRUE(config.Load(Var({{"name", "ElevatorCfg"},
                               {"Upgrades", "1,(title=A,title=B,hint= H ,icon=I)"},
                               {"Title", "T"},
                               {"Hint", "N"},
                               {"Icon", "C"},
                               {"Dependency", "Other"}})));
  const TUpgrade& level = *config.mUpgrades[0];
  EXPECT_EQ(level.msTitle, "B");
  EXPECT_EQ(level.msHint, "H");
  EXPECT_EQ(level.msIcon, "I");
  EXPECT_EQ(config.msTitle, "T");
  EXPECT_EQ(config.msHint, "N");
  EXPECT_EQ(config.msIcon, "C");
  EXPECT_EQ(config.msDependency, "Other");
  EXPECT_FALSE(config.mbGlobal);

  // Without a list the shop keys are not read.
  TUpgradeConfig plain;
  ASSERT_TRUE(plain.Load(Var({{"name", "ElevatorCfg"}, {"Title", "T"}, {"Dependency", "X"}})));
  EXPECT_EQ(plain.msTitle, "");
  EXPECT_EQ(plain.msDependency, "");
}

// The two lists are not merged: only the single global entry remains, and mbGlobal records which
// list was used.
TEST(UpgradeLists, GlobalListWinsOverTheLevelsOwn) {
  TUpgradeConfig config;
  ASSERT_TRUE(config.Load(Var({{"name", "ItemCfg"},
                               {"Upgrades", "1,(value=3),2,(value=4)"},
                               {"GlobalUpgrades", "7,(value=2)"}})));
  EXPECT_TRUE(config.mbGlobal);
  ASSERT_EQ(config.mUpgrades.size(), 1u);
  EXPECT_EQ(config.mUpgrades[0]->miCost, 7);
}

// Stricter than for a bad cost, which only drops its own entry: here the good first entry does not
// save the load.
TEST(UpgradeLists, AValueThatIsNoNumberMakesTheConfigurationUnusable) {
  TUpgradeConfig config;
  EXPECT_FALSE(config.Load(Var({{"name", "ItemCfg"}, {"Upgrades", "1,(value=2),2,(value=fast)"}})));
}

TEST(UpgradeLevels, LevelOperations) {
  TUpgradeConfig config;
  ASSERT_TRUE(
      config.Load(Var({{"name", "ItemCfg"}, {"Upgrades", "-1,(value=1.1),50,(value=1.3),90,()"}})));
  // Level 0 costs -1, and a first level that costs less than 0 is owned from the start, so the
  // reset gives 0 and not -1.
  config.ResetLevel();
  EXPECT_EQ(config.GetLevel(), 0);
  EXPECT_FLOAT_EQ(config.GetValue(), 1.1f);
  EXPECT_EQ(config.GetNextCost(), 50);
  config.SetLevel(1);
  EXPECT_EQ(config.GetCurrentUpgrade(), config.mUpgrades[1]);
  EXPECT_EQ(config.GetNextUpgrade(), config.mUpgrades[2]);
  EXPECT_EQ(config.GetNextCost(), 90);
  config.SetLevel(2);
  // A level without numbers counts as 1.
  EXPECT_FLOAT_EQ(config.GetValue(), 1.0f);
  // At the last level, -1 stands for "nothing more to buy"; it can't be confused with a free
  // level, whose cost is 0.
  EXPECT_EQ(config.GetNextCost(), -1);
  EXPECT_EQ(config.GetNextUpgrade(), nullptr);
  // Three levels make 0 to 2 the valid range; 3 is the first number past it.
  for (const int outside : {3, -2}) {
    config.SetLevel(outside);
    EXPECT_EQ(config.miLevel, -1) << outside;
  }
  // A number from the profile is taken unchecked and acts as no level.
  config.miLevel = 2147483647;
  // Unlike a plain -1, which offers level 0 next, this number has no next level either. It is the
  // largest int, so adding 1 to it before a range check would overflow.
  EXPECT_EQ(config.GetLevel(), -1);
  EXPECT_EQ(config.GetCurrentUpgrade(), nullptr);
  EXPECT_EQ(config.GetNextUpgrade(), nullptr);
  EXPECT_EQ(config.GetNextCost(), -1);
  EXPECT_FLOAT_EQ(config.GetValue(), 1.0f);

  // A cost of 0 is not below 0, so the level is not owned after a reset but offered at price 0.
  TUpgradeConfig paid;
  ASSERT_TRUE(paid.Load(Var({{"name", "ItemCfg"}, {"Upgrades", "0,(value=2)"}})));
  paid.ResetLevel();
  EXPECT_EQ(paid.GetLevel(), -1);
  EXPECT_EQ(paid.GetNextCost(), 0);

  TUpgradeConfig none;
  ASSERT_TRUE(none.Load(Var({{"name", "ItemCfg"}})));
  none.ResetLevel();
  EXPECT_EQ(none.GetLevel(), -1);
  EXPECT_EQ(none.GetNextCost(), -1);
  EXPECT_FLOAT_EQ(none.GetValue(), 1.0f);
}

// Holds no clip called Gone, which the lists below name on purpose.
const char* const kClips =
    "<clip name=\"Extras\"><clip name=\"Lamp\"/><clip name=\"Rug\"/><clip name=\"Bell\"/></clip>";

// A game on a level file with clips and the given config variables.
class UpgradeGameTest : public testing::Test {
 protected:
  // The default mask of -1 has all bits set, so tests that don't care about the stage need not
  // name one.
  std::shared_ptr<THotelConfig> Make(const std::string& variables, const int groupMask = -1) {
    game = world.MakeGame(LevelText(variables, kClips), groupMask);
    // EXPECT and not ASSERT, because ASSERT returns without a value and can't be used in a
    // function that returns one.
    EXPECT_TRUE(world.loaded);
    auto tree = THotelConfig::Create(game);
    // The game now shares the tree, and dependencies are looked up through it. A test that wants
    // the tree destroyed must release this pointer as well as its own.
    game->config = tree;
    return tree;
  }
  // The found clip is used without a null check, so the path must name a clip in kClips.
  bool Visible(const std::string& path) const {
    return game->owner->GetScene()->mRoot->FindChild(path)->IsVisible();
  }

  // Declared before the game so that it is destroyed after it.
  ConfigTest::World world;
  std::shared_ptr<ConfigTest::Game> game;
};

// Rug belongs to both levels, so hiding the other level's clips must not undo showing the current
// one's, whichever level comes first in the list. The missing Gone clip is passed over.
TEST_F(UpgradeGameTest, OnlyTheCurrentLevelsClipsEndVisible) {
  const auto tree = Make(
      "    <struct name=\"ElevatorCfg\"/>\n"
      "    <struct name=\"Elevator01Cfg\" "
      "Upgrades=\"0,(clip=Extras.Lamp,clip=Extras.Rug),10,(clip=Extras.Rug,clip=Extras.Bell,"
      "clip=Extras.Gone)\"/>\n");
  const auto elevator = tree->FindElevatorConfig(1);
  ASSERT_NE(elevator, nullptr);
  elevator->SetLevel(1);
  elevator->ApplyUpgrades(game);
  EXPECT_FALSE(Visible("Extras.Lamp"));
  EXPECT_TRUE(Visible("Extras.Rug"));
  EXPECT_TRUE(Visible("Extras.Bell"));
  elevator->SetLevel(0);
  elevator->ApplyUpgrades(game);
  EXPECT_TRUE(Visible("Extras.Lamp"));
  EXPECT_TRUE(Visible("Extras.Rug"));
  EXPECT_FALSE(Visible("Extras.Bell"));
  // With no level, all listed clips that exist are hidden, the shared Rug included.
  elevator->SetLevel(-1);
  elevator->ApplyUpgrades(game);
  EXPECT_FALSE(Visible("Extras.Lamp"));
  EXPECT_FALSE(Visible("Extras.Rug"));
  elevator->SetLevel(1);
  // Without a game nothing is touched: Bell stays hidden although level 1 would show it.
  elevator->ApplyUpgrades(nullptr);
  EXPECT_FALSE(Visible("Extras.Bell"));
}

// Dependencies name a configuration without its "Cfg" ending. None of the costs is below 0, so a
// configuration here counts as not bought until a test sets its level.
const char* const kAvailability =
    "    <struct name=\"CharacterPlainCfg\" Speed=\"2\"/>\n"
    "    <struct name=\"CharacterStageTwoCfg\" Upgrades=\"5,(group=100)\"/>\n"
    "    <struct name=\"CharacterMixedCfg\" Upgrades=\"5,(group=100),6,(group=1)\"/>\n"
    "    <struct name=\"CharacterLampCfg\" Upgrades=\"5,(clip=Extras.Lamp)\"/>\n"
    "    <struct name=\"CharacterGoneCfg\" "
    "Upgrades=\"5,(clip=Extras.Lamp),6,(clip=Extras.Gone)\"/>\n"
    "    <struct name=\"CharacterNeedsLampCfg\" Upgrades=\"5,()\" Dependency=\"CharacterLamp\"/>\n"
    "    <struct name=\"CharacterNeedsNoneCfg\" Upgrades=\"5,()\" Dependency=\"Nothing\"/>\n"
    "    <struct name=\"CharacterPingCfg\" Upgrades=\"5,()\" Dependency=\"CharacterPong\"/>\n"
    "    <struct name=\"CharacterPongCfg\" Upgrades=\"5,()\" Dependency=\"CharacterPing\"/>\n"
    "    <struct name=\"CharacterSelfCfg\" Upgrades=\"5,()\" Dependency=\"CharacterSelf\"/>\n";

// The mask 1 << 2 is 4, the same bit as group=100. Mixed also has a level with group=1, which this
// mask lacks, and one unfit level refuses the whole configuration; a single missing clip does the
// same for Gone.
TEST_F(UpgradeGameTest, AvailabilityFollowsStageClipsAndDependency) {
  const auto tree = Make(kAvailability, 1 << 2);
  const auto available = [&](const char* name) {
    return tree->FindCharacterConfig(name)->IsAvailable(game);
  };
  EXPECT_TRUE(available("Plain"));
  EXPECT_TRUE(available("StageTwo"));
  EXPECT_FALSE(available("Mixed"));
  EXPECT_TRUE(available("Lamp"));
  EXPECT_FALSE(available("Gone"));
  EXPECT_FALSE(available("NeedsNone"));
  // Not bought yet, then bought.
  EXPECT_FALSE(available("NeedsLamp"));
  // Level 0 is enough to count as bought; the dependency need not be at its highest level.
  tree->FindCharacterConfig("Lamp")->SetLevel(0);
  EXPECT_TRUE(available("NeedsLamp"));
  // Configurations that depend on each other in a ring are never offered,
  // and the question ends.
  tree->FindCharacterConfig("Ping")->SetLevel(0);
  // All three are bought, so an unbought dependency can't be what refuses them.
  tree->FindCharacterConfig("Pong")->SetLevel(0);
  tree->FindCharacterConfig("Self")->SetLevel(0);
  EXPECT_FALSE(available("Ping"));
  EXPECT_FALSE(available("Pong"));
  EXPECT_FALSE(available("Self"));
  // Without a tree nothing is offered.
  game->config.reset();
  // The local pointer still keeps the configurations alive, so only the game's link to the tree is
  // gone.
  EXPECT_FALSE(available("Plain"));
  EXPECT_FALSE(tree->FindCharacterConfig("Plain")->IsAvailable(nullptr));
}

// Mask 1 fits Mixed's second level but not its first, the reverse of the test above, and it is
// refused again.
TEST_F(UpgradeGameTest, AvailabilityInAnotherStage) {
  const auto tree = Make(kAvailability, 1 << 0);
  EXPECT_FALSE(tree->FindCharacterConfig("StageTwo")->IsAvailable(game));
  EXPECT_FALSE(tree->FindCharacterConfig("Mixed")->IsAvailable(game));
}

// The three upgradable entries differ in where they start and are stored: the elevator's global
// list goes under "Common.", the player's first level is owned after a reset, and the chest's is
// not.
const char* const kProfileVariables =
    "    <struct name=\"Elevator01Cfg\" GlobalUpgrades=\"10,(value=1.2),20,(value=1.4)\" "
    "Upgrades=\"1,()\"/>\n"
    "    <struct name=\"CharacterPlayerCfg\" Upgrades=\"-1,(value=1),30,(value=1.5)\"/>\n"
    "    <struct name=\"ItemChestCfg\" Upgrades=\"40,(value=2)\"/>\n"
    "    <struct name=\"Level00Cfg\" Customers=\"1,Client01\"/>\n";

TEST_F(UpgradeGameTest, BoughtLevelsComeFromTheProfileUnderTheirKeys) {
  world.CreateProfile(L"Ann");
  world.host->session.SelectLevel(2);
  // Stored before Make, because the tree reads the profile while it is created. The chest's level
  // belongs to Level_01 and must not show up in Level_02.
  TProfile::SetInt("Common.Elevator01", 1);
  TProfile::SetInt("Level_02.CharacterPlayer", 1);
  TProfile::SetInt("Level_01.ItemChest", 0);
  const auto tree = Make(kProfileVariables);
  EXPECT_EQ(tree->msLevelName, "Level_02");
  EXPECT_EQ(tree->FindElevatorConfig(1)->miLevel, 1);
  EXPECT_FLOAT_EQ(tree->FindElevatorConfig(1)->GetValue(), 1.4f);
  EXPECT_EQ(tree->FindCharacterConfig("Player")->miLevel, 1);
  // Nothing stored for this level: the reset level.
  EXPECT_EQ(tree->FindItemConfig("Chest")->miLevel, -1);
  EXPECT_EQ(tree->GetUpgradeKey("ItemChest", *tree->FindItemConfig("Chest")), "Level_02.ItemChest");
}

TEST_F(UpgradeGameTest, WithoutAProfileNothingIsReadOrWritten) {
  auto tree = Make(kProfileVariables);
  // Not even the reset level is set, which would be 0 for the player; the -1 from loading stays.
  EXPECT_EQ(tree->FindCharacterConfig("Player")->miLevel, -1);
  EXPECT_EQ(tree->mProfileManager.lock(), nullptr);
  // A profile made now is not written by the tree.
  world.CreateProfile(L"Ann");
  tree->FindItemConfig("Chest")->SetLevel(0);
  tree.reset();
  // Drops the last pointer to the tree, so its destructor has run before the profile is read. The
  // fallback -5 is no level a configuration can have, so getting it back proves that nothing was
  // stored.
  game->config.reset();
  EXPECT_EQ(TProfile::GetInt("Level_00.ItemChest", -5), -5);
}

TEST_F(UpgradeGameTest, BoughtLevelsReachTheProfileFileWhenTheTreeGoes) {
  world.CreateProfile(L"Ann");
  world.host->session.SelectLevel(1);
  auto tree = Make(kProfileVariables);
  tree->FindElevatorConfig(1)->SetLevel(0);
  tree->FindCharacterConfig("Player")->SetLevel(1);
  // Having no level is written too, as -1, and not left out.
  tree->FindItemConfig("Chest")->SetLevel(-1);
  tree.reset();
  game->config.reset();
  game.reset();

  // The tree is already gone and has saved; after the restart the levels must come from what
  // reached the file.
  world.Restart();
  ASSERT_NE(world.host->profiles->GetCurrentProfile(), nullptr);
  EXPECT_EQ(TProfile::GetInt("Common.Elevator01", -5), 0);
  EXPECT_EQ(TProfile::GetInt("Level_01.CharacterPlayer", -5), 1);
  EXPECT_EQ(TProfile::GetInt("Level_01.ItemChest", -5), -1);
  EXPECT_FALSE(TProfile::HasKey("Level_01.Elevator01"));
}

TEST_F(UpgradeGameTest, AnUnfinishedShiftWritesNoLevels) {
  world.CreateProfile(L"Ann");
  auto tree = Make(kProfileVariables);
  // Set by hand to stand for a shift that was not finished; the changed level must then not leave
  // even a key behind.
  tree->mbLoaded = false;
  tree->FindCharacterConfig("Player")->SetLevel(1);
  tree.reset();
  game->config.reset();
  EXPECT_FALSE(TProfile::HasKey("Level_00.CharacterPlayer"));
}

TEST_F(UpgradeGameTest, TheEndlessStageNeitherReadsNorOverwritesBoughtLevels) {
  world.CreateProfile(L"Ann");
  // Chosen before Make, since the tree takes it over on creation. The stored levels 1 and 0 differ
  // from the reset levels 0 and -1, so both a wrong read and a wrong write would show.
  world.host->session.ChooseEndless(true);
  TProfile::SetInt("Level_00.CharacterPlayer", 1);
  TProfile::SetInt("Level_00.ItemChest", 0);
  auto tree = Make(kProfileVariables);
  EXPECT_TRUE(tree->mbEndless);
  // The reset levels: level 0 of the player costs less than 0.
  EXPECT_EQ(tree->FindCharacterConfig("Player")->miLevel, 0);
  EXPECT_EQ(tree->FindItemConfig("Chest")->miLevel, -1);
  tree->FindItemConfig("Chest")->SetLevel(-1);
  // Saved once by hand and once more by the destructor; neither may replace the stored values.
  tree->SaveUpgradeLevels();
  tree.reset();
  game->config.reset();
  EXPECT_EQ(TProfile::GetInt("Level_00.CharacterPlayer", -5), 1);
  EXPECT_EQ(TProfile::GetInt("Level_00.ItemChest", -5), 0);
}

// A profile whose save fails the way a full disk or a bug would.
class FailingProfile : public TGameProfile {
 public:
  void OnSave() override {
    if (failing) throw std::runtime_error("the disk is gone");
  }
  // Static, so the test can switch it without reaching the instance that the world's factory
  // makes. It stays off while the profile is created and goes off again before the world is torn
  // down.
  static inline bool failing = false;
};

TEST(UpgradeSaving, ATreeThatCannotSaveSaysSoAndLetsNoExceptionOut) {
  ConfigTest::World world([](const std::wstring& name, const std::weak_ptr<IProfileOwner>& owner) {
    auto profile = std::make_shared<FailingProfile>();
    profile->Init(profile, owner, name);
    return std::static_pointer_cast<TProfile>(profile);
  });
  world.CreateProfile(L"Ann");
  auto game = world.MakeGame(LevelText(kProfileVariables));
  auto tree = THotelConfig::Create(game);
  ConfigTest::Messages messages;
  FailingProfile::failing = true;
  // The game was not given this tree, so this is the last pointer and the destructor saves here.
  // An exception leaving a destructor would end the whole process, so it has to become a message.
  EXPECT_NO_THROW(tree.reset());
  FailingProfile::failing = false;
  ASSERT_EQ(messages.lines.size(), 1u);
  EXPECT_EQ(messages.lines[0], "Saving the bought upgrades failed: the disk is gone");
}

}  // namespace

namespace {

TEST(UpgradeSaving, AProfileFileThatCannotBeWrittenIsReported) {
  ConfigTest::World world;
  world.CreateProfile(L"Ann");
  std::vector<std::string> profileFiles;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(world.appData.Path())) {
    // True only for names that start with "Profile_", since rfind may match at position 0 alone.
    if (entry.path().filename().string().rfind("Profile_", 0) == 0) {
      profileFiles.push_back(entry.path().string());
    }
  }
  ASSERT_EQ(profileFiles.size(), 1u);
  auto game = world.MakeGame(LevelText(kProfileVariables));
  auto tree = THotelConfig::Create(game);
  // A folder where the profile file was: no file can be renamed over it.
  std::filesystem::remove(profileFiles[0]);
  // The inner folder keeps the blocking one from being empty, so a plain remove can't clear it out
  // of the way.
  std::filesystem::create_directories(profileFiles[0] + "/blocked");
  ConfigTest::Messages messages;
  // Here the save reports failure without an exception, so the message differs from the one above
  // and carries no reason.
  tree->SaveUpgradeLevels();
  ASSERT_EQ(messages.lines.size(), 1u);
  EXPECT_EQ(messages.lines[0], "Saving the bought upgrades to the profile failed");
  // Frees the path before the tree and the world are destroyed at the end of the test.
  std::filesystem::remove_all(profileFiles[0]);
}

}  // namespace
