/*
 * Builds configuration trees from short level texts and checks which tables a variable is filed
 * in, under which key, and what the lookups then return. A test's variables are written to a level
 * file, a game loads that file as its screen's scene, and a hotel or boarding house tree is made
 * from the game. The tables are filled while the tree is made, but the current stage is read from
 * the host's session at the time of the lookup, so a test can switch stages on a finished tree. A
 * message collector catches reports for as long as it is in scope, which makes the place where it
 * is declared matter.
 */
#include "hotel/core/config/TConfig.h"

#include "hotel/core/config/TBoardingHouseConfig.h"
#include "hotel/core/config/TBoardingHouseConfigs.h"
#include "hotel/core/config/THotelConfig.h"
#include "hotel/core/config/THotelConfigs.h"
#include "hotel/core/config/TLevelConfig.h"

#include "ConfigTestGame.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using ConfigTest::LevelText;

namespace {

// Returns keys in the map's own order, so expected lists are written in plain character order:
// Elevator01 before Elevator1, and Speed before s2 because capitals sort before small letters.
template <typename Map>
std::vector<typename Map::key_type> Keys(const Map& map) {
  std::vector<typename Map::key_type> keys;
  for (const auto& entry : map) keys.push_back(entry.first);
  return keys;
}

// Variables are listed out of name order: the tree walks them in name
// order whatever the file's order is.
const char* const kNamingVariables =
    "    <struct name=\"Elevator1Cfg\" LiftSpeed=\"100\"/>\n"
    "    <struct name=\"Elevator01Cfg\" LiftSpeed=\"300\" Upgrades=\"0,(value=1)\"/>\n"
    "    <struct name=\"ElevatorCfg\"/>\n"
    "    <struct name=\"Elevator_1Cfg\"/>\n"
    "    <struct name=\"elevator02Cfg\"/>\n"
    "    <struct name=\"CharacterPlayerCfg\" Speed=\"250\"/>\n"
    "    <struct name=\"ItemChestCfg\"/>\n"
    "    <struct name=\"ItemSpeedCfg\" Upgrades=\"0,(value=1.5)\"/>\n"
    "    <struct name=\"Level3Cfg\" Time=\"90\" Customers=\"1,Client01\"/>\n"
    "    <struct name=\"Level03Cfg\" Time=\"60\" Customers=\"1,Client01\"/>\n"
    "    <struct name=\"Level_01Cfg\" Customers=\"1,Client01\"/>\n"
    "    <struct name=\"HotelRoom07Cfg\" Color=\"red\"/>\n"
    "    <struct name=\"Room02Cfg\"/>\n"
    "    <struct name=\"Client01Cfg\" Template=\"Guest\" Requests=\"0,Food\"/>\n"
    "    <struct name=\"Huckster01Cfg\"/>\n"
    "    <struct name=\"Granny01Cfg\"/>\n"
    "    <struct name=\"CatLadyCfg\"/>\n"
    "    <struct name=\"Visitor01Cfg\" Template=\"Walker\"/>\n"
    "    <struct name=\"Items2Cfg\"/>\n"
    "    <struct name=\"Cfg\"/>\n"
    "    <struct name=\"XyzCfg\"/>\n"
    "    <struct name=\"NotAConfig\" Speed=\"3\"/>\n"
    "    <var name=\"CharacterVarCfg\" value=\"1\"/>\n";

class ConfigTreeTest : public testing::Test {
 protected:
  template <typename Tree>
  std::shared_ptr<Tree> Make(const std::string& variables) {
    game = world.MakeGame(LevelText(variables));
    // A text that fails to load is caught here, and not later as a table that is empty for no
    // visible reason.
    EXPECT_TRUE(world.loaded);
    auto tree = Tree::Create(game);
    game->config = tree;
    return tree;
  }

  // Declared before game, so it is destroyed after it: the host and the profile store are still
  // there when the game goes.
  ConfigTest::World world;
  std::shared_ptr<ConfigTest::Game> game;
};

TEST_F(ConfigTreeTest, HotelTreeFilesEachVariableByItsNameRule) {
  // Set up before the tree is made, so the check for no messages covers loading: a variable whose
  // name fits no rule is passed over without a report.
  ConfigTest::Messages messages;
  const auto tree = Make<THotelConfig>(kNamingVariables);

  // Keys here are the variable names without Cfg. Of the 23 variables 14 are filed; among those
  // left out are ElevatorCfg, which has no number, elevator02Cfg, which has a small first letter,
  // and CharacterVarCfg, which is a var and not a struct.
  EXPECT_EQ(
      Keys(tree->mConfigs),
      (std::vector<std::string>{"CatLady", "CharacterPlayer", "Client01", "Elevator01", "Elevator1",
                                "Granny01", "HotelRoom07", "Huckster01", "ItemChest", "ItemSpeed",
                                "Items2", "Level03", "Level3", "Room02"}));
  // Elevators are keyed by number, so Elevator01 and Elevator1 both come to 1 and share one entry.
  EXPECT_EQ(Keys(tree->mElevatorConfigs), std::vector<int>{1});
  // CharacterPlayer loses its prefix and becomes Player, while guests and intruders keep their
  // whole name.
  EXPECT_EQ(Keys(tree->mCharacterConfigs),
            (std::vector<std::string>{"CatLady", "Client01", "Granny01", "Huckster01", "Player"}));
  // Exactly the four letters of Item are cut off, which turns Items2 into s2.
  EXPECT_EQ(Keys(tree->mItemConfigs), (std::vector<std::string>{"Chest", "Speed", "s2"}));
  // The key is rebuilt from the number with two digits, so Level3 and Level03 both become
  // Level_03.
  EXPECT_EQ(Keys(tree->mLevelConfigs), std::vector<std::string>{"Level_03"});
  EXPECT_EQ(Keys(tree->mRoomConfigs), (std::vector<std::string>{"HotelRoom07", "Room02"}));
  // Elevator1 and ItemChest carry no Upgrades and are missing here; the boarding house tree treats
  // its items differently.
  EXPECT_EQ(Keys(tree->mUpgradeConfigs), (std::vector<std::string>{"Elevator01", "ItemSpeed"}));
  EXPECT_TRUE(messages.lines.empty());
  EXPECT_TRUE(tree->mbLoaded);
}

// The file gives Elevator1 with speed 100 first and Elevator01 with 300 second, so finding 300
// under key 1 shows that file order does not decide. The same goes for the times 90 and 60 of
// Level3 and Level03.
TEST_F(ConfigTreeTest, FirstVariableInNameOrderWinsASharedKey) {
  const auto tree = Make<THotelConfig>(kNamingVariables);
  // Elevator01 sorts before Elevator1, Level03 before Level3.
  EXPECT_FLOAT_EQ(tree->FindElevatorConfig(1)->mfLiftSpeed, 300.0f);
  EXPECT_EQ(tree->FindElevatorConfig(1), tree->FindConfig("Elevator01"));
  // The variable that lost the shared key is not dropped: it stays in the table of all with its
  // own speed.
  EXPECT_FLOAT_EQ(
      std::dynamic_pointer_cast<TElevatorConfig>(tree->FindConfig("Elevator1"))->mfLiftSpeed,
      100.0f);
  EXPECT_FLOAT_EQ(tree->mLevelConfigs.at("Level_03")->mfTime, 60.0f);
  EXPECT_EQ(tree->FindElevatorConfig(2), nullptr);
}

TEST_F(ConfigTreeTest, LookupsNarrowToTheAskedClass) {
  const auto tree = Make<THotelConfig>(kNamingVariables);
  ASSERT_NE(tree->FindCharacterConfig("Player"), nullptr);
  EXPECT_EQ(tree->FindCharacterConfig("Player"), tree->FindConfig("CharacterPlayer"));
  EXPECT_FLOAT_EQ(tree->FindCharacterConfig("Player")->mfSpeed, 250.0f);
  // Player is filed as a character but is not of the customer class, so this lookup gives null
  // instead of a wrongly typed object.
  EXPECT_EQ(tree->FindCustomerConfig("Player"), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<THotelCustomerConfig>(tree->FindCustomerConfig("Client01")),
            nullptr);
  // Intruders are characters, not guests.
  EXPECT_EQ(tree->FindCustomerConfig("Huckster01"), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<THotelHucksterIntruderConfig>(
                tree->FindCharacterConfig("Huckster01")),
            nullptr);
  EXPECT_NE(
      std::dynamic_pointer_cast<THotelGrannyIntruderConfig>(tree->FindCharacterConfig("Granny01")),
      nullptr);
  EXPECT_NE(
      std::dynamic_pointer_cast<THotelCatIntruderConfig>(tree->FindCharacterConfig("CatLady")),
      nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<THotelRoomConfig>(tree->FindRoomConfig("HotelRoom07")),
            nullptr);
  const auto room = tree->FindRoomConfig("Room02");
  ASSERT_NE(room, nullptr);
  // Room02 is found as a room but is not of the hotel room class; the HotelRoom prefix makes that
  // difference.
  EXPECT_EQ(std::dynamic_pointer_cast<THotelRoomConfig>(room), nullptr);
  EXPECT_NE(tree->FindItemConfig("Chest"), nullptr);
  // This table knows the item by its short name, Chest; the whole name works with FindConfig.
  EXPECT_EQ(tree->FindItemConfig("ItemChest"), nullptr);
  EXPECT_EQ(tree->FindConfig("Visitor01"), nullptr);
}

TEST_F(ConfigTreeTest, BoardingHouseTreeMakesShopItemsAndVisitors) {
  const auto tree = Make<TBoardingHouseConfig>(kNamingVariables);
  EXPECT_EQ(Keys(tree->mConfigs),
            (std::vector<std::string>{"CharacterPlayer", "Elevator01", "Elevator1", "ItemChest",
                                      "ItemSpeed", "Items2", "Level03", "Level3", "Room02",
                                      "Visitor01"}));
  // Shop items are filed in the table of all and among the upgrades, but not in the table the
  // hotel tree uses for its items.
  EXPECT_TRUE(tree->mItemConfigs.empty());
  // Every shop item is upgradeable, with levels or without.
  EXPECT_EQ(Keys(tree->mUpgradeConfigs),
            (std::vector<std::string>{"Elevator01", "ItemChest", "ItemSpeed", "Items2"}));
  EXPECT_NE(std::dynamic_pointer_cast<TBoardingHouseItemConfig>(tree->FindConfig("ItemSpeed")),
            nullptr);
  EXPECT_EQ(Keys(tree->mCharacterConfigs), (std::vector<std::string>{"Player", "Visitor01"}));
  EXPECT_NE(std::dynamic_pointer_cast<TBoardingHouseVisitorConfig>(
                tree->FindCharacterConfig("Visitor01")),
            nullptr);
  // Only "Room" names are rooms here, and never hotel rooms.
  EXPECT_EQ(Keys(tree->mRoomConfigs), std::vector<std::string>{"Room02"});
}

// A tree whose guests may also be rooms, to show that a name is offered to
// both the room rule and the character rule.
class RoomMateTree : public TConfig {
 public:
  bool IsCustomerName(const std::string& name) const override { return name == "RoomMate"; }
  std::shared_ptr<TCharacterConfig> CreateCustomerConfig(const std::string&) const override {
    return std::make_shared<TCharacterConfig>();
  }
};

TEST_F(ConfigTreeTest, ANameCanBeBothARoomAndACharacter) {
  game = world.MakeGame(LevelText("    <struct name=\"RoomMateCfg\"/>\n"));
  auto tree = std::make_shared<RoomMateTree>();
  // Load takes the tree's own shared pointer beside the game, so the tree has to be owned by a
  // shared_ptr before it is filled.
  tree->Load(tree, game);
  ASSERT_NE(tree->FindRoomConfig("RoomMate"), nullptr);
  ASSERT_NE(tree->FindCharacterConfig("RoomMate"), nullptr);
  // The table of all keeps the first one filed, the room.
  EXPECT_EQ(tree->FindConfig("RoomMate"), tree->FindRoomConfig("RoomMate"));
}

TEST_F(ConfigTreeTest, UnusableVariablesAreLeftOutOfEveryTable) {
  // Client02 lacks the Template that Client03 has, the lists of Client03 and Level04 end in a
  // number with nothing after it, and Level05 has no Customers. One bad value is enough to lose a
  // variable: Elevator03 is left out whole although its first upgrade, value=1, is readable.
  const auto tree = Make<THotelConfig>(
      "    <struct name=\"Client02Cfg\" Requests=\"0,Food\"/>\n"
      "    <struct name=\"Client03Cfg\" Template=\"Guest\" Requests=\"0,Food,1\"/>\n"
      "    <struct name=\"Level04Cfg\" Customers=\"1,Client01,2\"/>\n"
      "    <struct name=\"Level05Cfg\"/>\n"
      "    <struct name=\"ItemBadCfg\" Upgrades=\"0,(value=abc)\"/>\n"
      "    <struct name=\"Elevator03Cfg\" Upgrades=\"5,(value=1,value=x)\"/>\n"
      "    <struct name=\"HotelRoom01Cfg\" Capacity=\"2\"/>\n"
      "    <struct name=\"Visitor01Cfg\"/>\n");
  EXPECT_EQ(Keys(tree->mConfigs), std::vector<std::string>{});
  EXPECT_TRUE(tree->mCharacterConfigs.empty());
  EXPECT_TRUE(tree->mLevelConfigs.empty());
  EXPECT_TRUE(tree->mUpgradeConfigs.empty());
}

TEST_F(ConfigTreeTest, CurrentStageIsTheApplicationsStage) {
  // The stage number is written with one digit or two, and both must be found. Stage 1 has to give
  // 40 from Level1 and not 50 from Level10, whose name begins the same way.
  const auto tree = Make<THotelConfig>(
      "    <struct name=\"Level00Cfg\" Time=\"30\" Customers=\"1,Client01\"/>\n"
      "    <struct name=\"Level1Cfg\" Time=\"40\" Customers=\"1,Client01\"/>\n"
      "    <struct name=\"Level10Cfg\" Time=\"50\" Customers=\"1,Client01\"/>\n");
  const std::vector<std::pair<int, float>> stages = {{0, 30.0f}, {1, 40.0f}, {10, 50.0f}};
  for (const auto& [stage, time] : stages) {
    world.host->session.SelectStage(stage);
    ASSERT_NE(tree->GetCurrentLevelConfig(), nullptr) << stage;
    EXPECT_FLOAT_EQ(tree->GetCurrentLevelConfig()->mfTime, time) << stage;
  }
  world.host->session.SelectStage(2);
  // A stage without a configuration gives null; no neighbouring stage stands in for it.
  EXPECT_EQ(tree->GetCurrentLevelConfig(), nullptr);
}

TEST_F(ConfigTreeTest, AStageWithoutAUsableConfigurationIsRefusedNamingFileAndVariable) {
  // The reports name the properties file of this level, Level_03.xml, and not the temporary file
  // the variables were loaded from.
  world.host->session.SelectLevel(3);
  const auto tree = Make<THotelConfig>(
      "    <struct name=\"Level00Cfg\" Customers=\"1,Client01\"/>\n"
      "    <struct name=\"Level04Cfg\" Customers=\"1,Client01,2\"/>\n");
  // Declared after the tree is made, so the two lines counted below come from the Require calls
  // and not from loading.
  ConfigTest::Messages messages;
  world.host->session.SelectStage(0);
  EXPECT_NE(tree->RequireCurrentLevelConfig(), nullptr);
  EXPECT_TRUE(messages.lines.empty());

  world.host->session.SelectStage(5);
  EXPECT_EQ(tree->RequireCurrentLevelConfig(), nullptr);
  // Level04Cfg exists but cannot be read, which is reported differently from stage 5, where there
  // is no such variable.
  world.host->session.SelectStage(4);
  EXPECT_EQ(tree->RequireCurrentLevelConfig(), nullptr);
  ASSERT_EQ(messages.lines.size(), 2u);
  EXPECT_EQ(messages.lines[0],
            "properties\\level\\Level_03.xml: there is no stage configuration Level05Cfg; the "
            "stage is not played");
  EXPECT_NE(messages.lines[1].find("properties\\level\\Level_03.xml: the stage configuration "
                                   "Level04Cfg cannot be used"),
            std::string::npos)
      << messages.lines[1];
}

TEST_F(ConfigTreeTest, AStageSendingGuestsToADeskItLacksIsRefused) {
  world.host->session.SelectLevel(1);
  const auto tree = Make<THotelConfig>(
      "    <struct name=\"Level0Cfg\" Customers=\"1,Client01,2,Client02(1),3,Client01(2)\"/>\n"
      "    <struct name=\"Level01Cfg\" Customers=\"1,Client01(-1)\"/>\n");
  ConfigTest::Messages messages;
  // Desks count from 0 and a guest without brackets goes to desk 0. Guest 3 wants desk 2, so 3
  // desks are enough and 2 are not; with 0 desks even guest 1 has none. A count of -1 turns the
  // check off.
  const std::vector<std::pair<int, bool>> desks = {{3, true}, {-1, true}, {2, false}, {0, false}};
  for (const auto& [count, played] : desks) {
    EXPECT_EQ(tree->RequireCurrentLevelConfig(count) != nullptr, played) << count;
  }
  world.host->session.SelectStage(1);
  // Five desks do not help here: a desk number below 0 is refused as well.
  EXPECT_EQ(tree->RequireCurrentLevelConfig(5), nullptr);
  // One line for each refusal: counts 2 and 0, then stage 1. With 0 desks all three guests lack
  // one, but the first alone is named.
  ASSERT_EQ(messages.lines.size(), 3u);
  EXPECT_EQ(messages.lines[0],
            "properties\\level\\Level_01.xml: Level0Cfg sends guest 3 (Client01) to reception "
            "desk 2, but the stage has 2 desks; the stage is not played");
  // A find result of 0 means that the message begins with this text; what follows it is left open.
  EXPECT_EQ(messages.lines[1].find("properties\\level\\Level_01.xml: Level0Cfg sends guest 1 "
                                   "(Client01) to reception desk 0, but the stage has 0 desks"),
            0u)
      << messages.lines[1];
  EXPECT_EQ(messages.lines[2].find("properties\\level\\Level_01.xml: Level01Cfg sends guest 1 "
                                   "(Client01) to reception desk -1"),
            0u)
      << messages.lines[2];
}

TEST_F(ConfigTreeTest, WithoutAScreenTheTreeIsEmptyButLoaded) {
  auto lone = std::make_shared<ConfigTest::Game>();
  const auto tree = THotelConfig::Create(lone);
  EXPECT_TRUE(tree->mConfigs.empty());
  // The flag says that loading has run, not that anything was found: this game has no owner screen
  // and so no scene to read.
  EXPECT_TRUE(tree->mbLoaded);
  EXPECT_EQ(tree->GetCurrentLevelConfig(), nullptr);
}

}  // namespace
