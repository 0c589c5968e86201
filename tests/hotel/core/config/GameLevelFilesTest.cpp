// The game's own level files as the build packs them, read through the
// file layer, the scene loader and the configuration trees.
#include "hotel/core/config/TBoardingHouseConfig.h"
#include "hotel/core/config/TBoardingHouseConfigs.h"
#include "hotel/core/config/THotelConfig.h"
#include "hotel/core/config/THotelConfigs.h"
#include "hotel/core/config/TLevelConfig.h"
#include "animation/elements/AnimationSceneElements.h"
#include "app/core/PakInterface.h"

#include "ConfigTestGame.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

const std::string kBuildDir = KIT_GAMEDATA_DIR;

class GameLevelFilesTest : public testing::Test {
 protected:
  // Runs once, before the suite's first test. The tests that load a scene rely on both steps: the
  // archive is where the scene files come from, and the element types have to be registered before
  // a scene that contains them is read.
  static void SetUpTestSuite() {
    Kit::PakInterface& paks = Kit::GetPakInterface();
    ASSERT_TRUE(paks.AddPakFile(kBuildDir + "/Game.pak", "")) << paks.GetLastError();
    Kit::RegisterAnimationSceneElements();
  }

  // Every config variable of the scene has its object in the tree.
  static void ExpectReadWhole(const Kit::Scene& scene, const TConfig& tree) {
    // The check goes both ways. Each variable whose name ends in "Cfg" must be found under the
    // name without that ending, so "ChestCfg" is looked up as "Chest"; afterwards the number of
    // such variables must equal the size of the tree, so an object without a variable fails too.
    int configs = 0;
    for (const auto& [name, var] : scene.mVars) {
      if (!EndsWith(name, "Cfg")) continue;
      ++configs;
      // Taking 3 from the length cannot wrap around, since EndsWith has already shown that the
      // name holds the three letters.
      EXPECT_NE(tree.FindConfig(name.substr(0, name.size() - 3)), nullptr) << name;
    }
    EXPECT_EQ(static_cast<int>(tree.mConfigs.size()), configs);
  }

  // Both stage tests end by requiring these lines to be empty, so a complaint raised while the
  // shipped files are read fails the test.
  ConfigTest::Messages messages;
  ConfigTest::World world;
};

TEST_F(GameLevelFilesTest, LevelZeroConfiguresAWholeStage) {
  world.CreateProfile(L"Ann");
  const auto game = world.MakeGameFromFile("properties/level/Level_00.xml", 1 << 0);
  // A fatal check, because the lines below go straight through the game's owner to its scene.
  ASSERT_TRUE(world.loaded);
  const auto tree = THotelConfig::Create(game);
  game->config = tree;
  ExpectReadWhole(*game->owner->GetScene(), *tree);

  const auto stage = tree->RequireCurrentLevelConfig();
  ASSERT_NE(stage, nullptr);
  EXPECT_GT(stage->mfTime, 0.0f);
  ASSERT_FALSE(stage->mCustomerNames.empty());
  // A guest may come several times in the schedule. The set merges the repeats, so its size is the
  // number of different guests.
  std::set<std::string> kinds;
  for (std::size_t i = 0; i < stage->mCustomerNames.size(); ++i) {
    const auto guest = tree->FindCustomerConfig(stage->mCustomerNames[i]);
    // The cast gives null both for a name the tree does not have and for a configuration of
    // another type, so one assertion covers both before guest is dereferenced.
    ASSERT_NE(std::dynamic_pointer_cast<THotelCustomerConfig>(guest), nullptr)
        << stage->mCustomerNames[i];
    EXPECT_FALSE(guest->mRequests.empty());
    // Receptions and names are parallel lists: index i speaks of the same arrival in both.
    EXPECT_GE(stage->mCustomerReceptions[i], 0);
    kinds.insert(stage->mCustomerNames[i]);
  }
  EXPECT_EQ(kinds.size(), 2u);

  for (const char* character : {"Player", "Igor"}) {
    EXPECT_NE(tree->FindCharacterConfig(character), nullptr) << character;
  }
  const auto chest = tree->FindItemConfig("Chest");
  ASSERT_NE(chest, nullptr);
  // The first tray level is there from the start.
  EXPECT_EQ(chest->GetLevel(), 0);
  EXPECT_FLOAT_EQ(chest->GetValue(), 2.0f);
  EXPECT_NE(tree->FindElevatorConfig(1), nullptr);
  int rooms = 0;
  for (const auto& [name, room] : tree->mRoomConfigs) {
    const auto hotelRoom = std::dynamic_pointer_cast<THotelRoomConfig>(room);
    ASSERT_NE(hotelRoom, nullptr) << name;
    // A colour name the room does not know reads as 0, so this catches a misspelt colour in the
    // level file.
    EXPECT_NE(hotelRoom->miColor, 0) << name;
    EXPECT_GE(hotelRoom->miCapacity, 1) << name;
    ++rooms;
  }
  // Rooms 1 and 2, and after the first night the third.
  EXPECT_EQ(rooms, 3);
  // Without this check an empty map would let the loop below pass without testing anything.
  ASSERT_FALSE(tree->mUpgradeConfigs.empty());
  for (const auto& [name, upgrade] : tree->mUpgradeConfigs) {
    EXPECT_TRUE(upgrade->IsAvailable(game)) << name;
  }
  // The streamed operand is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(messages.lines.empty()) << messages.lines.front();
}

TEST_F(GameLevelFilesTest, BoardingHouseSellsItsDecorations) {
  world.CreateProfile(L"Ann");
  const auto game = world.MakeGameFromFile("properties/level/BoardingHouse.xml");
  ASSERT_TRUE(world.loaded);
  const auto tree = TBoardingHouseConfig::Create(game);
  game->config = tree;
  ExpectReadWhole(*game->owner->GetScene(), *tree);

  ASSERT_EQ(tree->mUpgradeConfigs.size(), 3u);
  for (const auto& [name, config] : tree->mUpgradeConfigs) {
    const auto item = std::dynamic_pointer_cast<TBoardingHouseItemConfig>(config);
    ASSERT_NE(item, nullptr) << name;
    EXPECT_TRUE(item->msHintAlign == "Right" || item->msHintAlign == "Bottom" ||
                item->msHintAlign == "Left")
        << name;
    // An item without upgrade levels answers -1 here, so a positive cost also proves that there is
    // something to buy.
    EXPECT_GT(item->GetNextCost(), 0) << name;
    // Bought levels show their decoration, hidden until then.
    const auto shown = game->owner->GetScene()->mRoot->FindChild(
        item->GetNextUpgrade()->GetClipSet()->mClips.at(0));
    // The clip is looked up before SetLevel, while the next upgrade is still the first level.
    ASSERT_NE(shown, nullptr) << name;
    EXPECT_FALSE(shown->IsVisible()) << name;
    // Level 0 is the first bought level and -1 means nothing is bought. ApplyUpgrades is what
    // carries the level over to the scene.
    item->SetLevel(0);
    item->ApplyUpgrades(game);
    EXPECT_TRUE(shown->IsVisible()) << name;
    // Puts the item back to unbought, because the portrait check after the loop needs a piano that
    // nobody owns yet.
    item->SetLevel(-1);
  }
  const auto portrait = tree->mUpgradeConfigs.at("ItemPortrait");
  EXPECT_FALSE(portrait->IsAvailable(game));
  // The portrait depends on the piano: raising the piano from -1 to 0 is the one change between
  // the two opposite answers.
  tree->mUpgradeConfigs.at("ItemPiano")->SetLevel(0);
  EXPECT_TRUE(portrait->IsAvailable(game));

  int visitors = 0;
  for (const auto& [name, character] : tree->mCharacterConfigs) {
    EXPECT_NE(std::dynamic_pointer_cast<TBoardingHouseVisitorConfig>(character), nullptr) << name;
    ++visitors;
  }
  EXPECT_EQ(visitors, 2);
  EXPECT_TRUE(messages.lines.empty()) << messages.lines.front();
}

// The texts after each occurrence of the opening, up to the first
// character that cannot be part of a text id.
std::vector<std::string> IdsAfter(const std::string& text, const std::string& opening) {
  std::vector<std::string> ids;
  // The search goes on one character past the start of the last match, so it moves forward on
  // every turn and ends at npos.
  for (std::size_t at = text.find(opening); at != std::string::npos;
       at = text.find(opening, at + 1)) {
    const std::size_t begin = at + opening.size();
    // For Title="LEVEL_01" the id stops at the closing quote. If the text ends inside an id, stop
    // is npos and the huge length is cut by substr to what is left. An opening followed at once by
    // another character gives an empty id.
    const std::size_t stop = text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_", begin);
    ids.push_back(text.substr(begin, stop - begin));
  }
  return ids;
}

// Every text id the level files name is in the game's text table.
TEST_F(GameLevelFilesTest, EveryTextIdTheFilesNameIsInTheTextTable) {
  const std::string table =
      KitTest::ReadFileBytes(kBuildDir + "/dataGM/Game_en/properties/localized/Text.xml");
  ASSERT_FALSE(table.empty());
  const std::vector<std::string> rows = IdsAfter(table, "<Id>");
  const std::set<std::string> known(rows.begin(), rows.end());
  int count = 0;
  for (const char* file : {"Level_00.xml", "Level_01.xml", "Level_02.xml", "Level_03.xml",
                           "Level_04.xml", "BoardingHouse.xml"}) {
    const std::string text =
        KitTest::ReadFileBytes(kBuildDir + "/dataGM/Game/properties/level/" + file);
    ASSERT_FALSE(text.empty()) << file;
    // The search is case-sensitive, so the quoted attribute Title=" and the bare title= do not
    // match the same place.
    for (const char* key : {"BriefingText=\"", "WinText=\"", "LoseText=\"", "Title=\"", "Hint=\"",
                            "title=", "hint="}) {
      for (const std::string& id : IdsAfter(text, key)) {
        EXPECT_EQ(known.count(id), 1u) << id << " in " << file;
        ++count;
      }
    }
  }
  // Guards against an empty success: if the keys stopped matching the files, the loops would
  // compare nothing and still pass.
  EXPECT_GT(count, 20);
}

}  // namespace
