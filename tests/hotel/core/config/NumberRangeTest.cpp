// Numbers of a level file that end as whole numbers: beyond the signed
// 32-bit range they give the key's default and one message naming the file
// and the variable. Run under the undefined-behaviour sanitizer, a value
// that reached a float-to-int cast unchecked would stop the test.
#include "hotel/core/config/ConfigText.h"
#include "hotel/core/config/TBoardingHouseConfig.h"
#include "hotel/core/config/TBoardingHouseConfigs.h"
#include "hotel/core/config/THotelConfig.h"
#include "hotel/core/config/THotelConfigs.h"
#include "hotel/core/config/TLevelConfig.h"

#include "ConfigTestGame.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using ConfigTest::LevelText;

namespace {

// Lines() strips exactly this opening, backslashes and the trailing space included.
const char* const kLevelFile = "properties\\level\\Level_00.xml: ";

// One crafted stage key, what the stage holds afterwards in plain and
// expert mode, and the message it gives (empty: none).
struct StageCase {
  const char* key;
  const char* text;
  // The first two are read with expert mode off, the three hard ones with it on. Outside expert
  // mode the patience modifier is expected to be 0 in each case, so it has no column.
  float goal, expert, hardGoal, hardExpert, hardPatience;
  const char* message;
};

// A hard goal without its own key follows the ordinary one, which is why GoalPoints="-2147483648"
// shows up in both goal columns and a rejected "3e9" gives 5000 in both. 2147483520 is the largest
// float below 2 to the 31st; 2147483647 could not stand here, since as a float it rounds up to
// 2147483648, which is already out of range.
const StageCase kStageCases[] = {
    {"GoalPoints", "3e9", 5000, 7000, 5000, 7000, 0,
     "Level00Cfg GoalPoints=\"3e9\" is out of range; 5000 is used"},
    {"ExpertPoints", "-3e9", 5000, 7000, 5000, 7000, 0,
     "Level00Cfg ExpertPoints=\"-3e9\" is out of range; 7000 is used"},
    {"HardGoalPoints", "1e20", 5000, 7000, 5000, 7000, 0,
     "Level00Cfg HardGoalPoints=\"1e20\" is out of range; 5000 is used"},
    {"HardExpertPoints", "1e20", 5000, 7000, 5000, 7000, 0,
     "Level00Cfg HardExpertPoints=\"1e20\" is out of range; 7000 is used"},
    {"HardPatienceModifier", "1e20", 5000, 7000, 5000, 7000, 0,
     "Level00Cfg HardPatienceModifier=\"1e20\" is out of range; 0 is used"},
    {"HardPatienceModifier", "-1e20", 5000, 7000, 5000, 7000, 0,
     "Level00Cfg HardPatienceModifier=\"-1e20\" is out of range; 0 is used"},
    // Beyond even a float's range, and the first value past the top.
    {"GoalPoints", "1e999", 5000, 7000, 5000, 7000, 0,
     "Level00Cfg GoalPoints=\"1e999\" is out of range; 5000 is used"},
    {"GoalPoints", "2147483648", 5000, 7000, 5000, 7000, 0,
     "Level00Cfg GoalPoints=\"2147483648\" is out of range; 5000 is used"},
    // The ends of the range and ordinary numbers are taken as written.
    {"GoalPoints", "-2147483648", -2147483648.0f, 7000, -2147483648.0f, 7000, 0, ""},
    {"ExpertPoints", "2147483520", 5000, 2147483520.0f, 5000, 2147483520.0f, 0, ""},
    {"HardPatienceModifier", "-50.5", 5000, 7000, 5000, 7000, -50.5f, ""},
};

class NumberRangeTest : public ::testing::Test {
 protected:
  // Builds a one-struct level around the key under test, for example name="Level00Cfg"
  // GoalPoints="3e9" Customers="1,Client01". Customers has to be there because a stage without a
  // schedule does not load. The new game replaces the previous one in the member, which keeps it
  // alive while the caller uses the stage.
  std::shared_ptr<TLevelConfig> Stage(const StageCase& c) {
    game = world.MakeGame(LevelText(std::string("    <struct name=\"Level00Cfg\" ") + c.key +
                                    "=\"" + c.text + "\" Customers=\"1,Client01\"/>\n"));
    game->config = THotelConfig::Create(game);
    return game->config->GetCurrentLevelConfig();
  }
  // The messages, each without the level file's name before it; a message
  // naming another file is kept whole.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    // rfind with position 0 can match only at the very start, so it serves as a starts-with test
    // and leaves a file name further inside a line alone.
    for (const std::string& line : messages.lines)
      lines.push_back(line.rfind(kLevelFile, 0) == 0 ? line.substr(std::string(kLevelFile).size())
                                                     : line);
    return lines;
  }

  ConfigTest::World world;
  ConfigTest::Messages messages;
  std::shared_ptr<ConfigTest::Game> game;
};

TEST_F(NumberRangeTest, StageNumbersOutOfRangeGiveTheirDefaultsAndOneMessage) {
  world.CreateProfile(L"Ann");
  const auto profile = GetGameProfile(world.host->profiles->GetCurrentProfile());
  ASSERT_NE(profile, nullptr);
  for (const StageCase& c : kStageCases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.text);
    // The recorder gathers lines across the whole test, so it has to be emptied before Stage()
    // loads the next case; otherwise earlier messages would count against it.
    messages.lines.clear();
    const auto stage = Stage(c);
    ASSERT_NE(stage, nullptr);
    // A message whose first character is the terminator is the empty text and stands for no
    // message at all.
    const std::vector<std::string> expected =
        *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{};
    EXPECT_EQ(Lines(), expected);
    // The profile is shared by all cases and the previous turn left it in expert mode, so the
    // plain mode has to be set again rather than assumed.
    profile->SetExpertMode(false);
    EXPECT_FLOAT_EQ(stage->GetGoalPoints(world.host), c.goal);
    EXPECT_FLOAT_EQ(stage->GetExpertPoints(world.host), c.expert);
    EXPECT_FLOAT_EQ(stage->GetPatienceModifier(world.host), 0.0f);
    profile->SetExpertMode(true);
    EXPECT_FLOAT_EQ(stage->GetGoalPoints(world.host), c.hardGoal);
    EXPECT_FLOAT_EQ(stage->GetExpertPoints(world.host), c.hardExpert);
    EXPECT_FLOAT_EQ(stage->GetPatienceModifier(world.host), c.hardPatience);
  }
}

// The whole-number keys of the guests, rooms and intruders, and an upgrade
// value beyond the range, which makes its list, and so its configuration,
// unusable as a value that is no number does.
TEST_F(NumberRangeTest, WholeNumberKeysOfTheHotelsConfigurationsAreCheckedToo) {
  // Good and bad values are mixed to show how far each rejection reaches. A bad whole number costs
  // just its own key, while 3e9 in the second level of Elevator01 costs the whole elevator
  // although its first level is fine. Elevator02 holds the lowest allowed value and stays.
  // 4294967296 is 2 to the 32nd, whose low 32 bits are 0, the same as the default floor, so only
  // the message proves that it was rejected.
  game = world.MakeGame(LevelText(
      "    <struct name=\"Client01Cfg\" Template=\"Ghoul\" Requests=\"0,Food\" "
      "Occupancy=\"9999999999\" Color=\"-9999999999\"/>\n"
      "    <struct name=\"GrannyCfg\" Floor=\"4294967296\"/>\n"
      "    <struct name=\"HotelRoom01Cfg\" Color=\"red\" Capacity=\"2\"/>\n"
      "    <struct name=\"HotelRoom02Cfg\" Color=\"red\" Capacity=\"-99999999999\"/>\n"
      "    <struct name=\"Elevator01Cfg\" Upgrades=\"0,(value=1.5),10,(value=1,value=3e9)\"/>\n"
      "    <struct name=\"Elevator02Cfg\" Upgrades=\"0,(value=1.5,value=-2147483648)\"/>\n"
      "    <struct name=\"Level00Cfg\" Customers=\"1,Client01\"/>\n"));
  const auto tree = THotelConfig::Create(game);
  // The find functions return base types. The cast checks that the name led to the right kind of
  // object and gives access to its own fields.
  const auto guest =
      std::dynamic_pointer_cast<THotelCustomerConfig>(tree->FindCharacterConfig("Client01"));
  ASSERT_NE(guest, nullptr);
  EXPECT_EQ(guest->miOccupancy, 1);
  EXPECT_EQ(guest->miColor, 0);
  const auto granny =
      std::dynamic_pointer_cast<THotelGrannyIntruderConfig>(tree->FindCharacterConfig("Granny"));
  ASSERT_NE(granny, nullptr);
  EXPECT_EQ(granny->miFloor, 0);
  const auto roomOne =
      std::dynamic_pointer_cast<THotelRoomConfig>(tree->FindRoomConfig("HotelRoom01"));
  const auto roomTwo =
      std::dynamic_pointer_cast<THotelRoomConfig>(tree->FindRoomConfig("HotelRoom02"));
  ASSERT_NE(roomOne, nullptr);
  ASSERT_NE(roomTwo, nullptr);
  EXPECT_EQ(roomOne->miCapacity, 2);
  EXPECT_EQ(roomTwo->miCapacity, 1);
  // The unusable list leaves no entry in the tree at all, not an elevator with default values.
  EXPECT_EQ(tree->FindElevatorConfig(1), nullptr);
  ASSERT_NE(tree->FindElevatorConfig(2), nullptr);
  // The expected order is by variable name: Elevator01Cfg comes before GrannyCfg here, although
  // the text above has them the other way round. The two lines of Client01Cfg keep the order
  // Occupancy, Color.
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{
                "Client01Cfg Occupancy=\"9999999999\" is out of range; 1 is used",
                "Client01Cfg Color=\"-9999999999\" is out of range; 0 is used",
                "Elevator01Cfg value=\"3e9\" is out of range; the upgrade list is not used",
                "GrannyCfg Floor=\"4294967296\" is out of range; 0 is used",
                "HotelRoom02Cfg Capacity=\"-99999999999\" is out of range; 1 is used",
            }));
}

TEST_F(NumberRangeTest, TheBoardingHousesMessagesNameItsOwnFile) {
  // The level text comes from the same helper as for the hotel, so the file name in the message
  // must come from the tree that reads it. X is kept while Y falls back, each key being judged
  // alone.
  game = world.MakeGame(LevelText(
      "    <struct name=\"ItemLampCfg\" Upgrades=\"0,(value=1)\" X=\"12\" Y=\"99999999999\"/>\n"));
  const auto tree = TBoardingHouseConfig::Create(game);
  const auto lamp =
      std::dynamic_pointer_cast<TBoardingHouseItemConfig>(tree->FindConfig("ItemLamp"));
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(lamp->miX, 12);
  EXPECT_EQ(lamp->miY, 0);
  // Compared with the raw lines, because the file name is the very thing under test.
  EXPECT_EQ(messages.lines,
            (std::vector<std::string>{"properties\\level\\BoardingHouse.xml: ItemLampCfg "
                                      "Y=\"99999999999\" is out of range; 0 is used"}));
}

TEST(WholeNumbers, SumsBeyondTheRangeAreHeldAtItsEnds) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  // What counts is the value after its fraction is cut off toward zero: 2147483647.9 becomes
  // 2147483647 and fits, and -2147483648.9 becomes -2147483648 and fits, while 2147483648.0 and
  // -2147483649.0 are the first whole values outside. The values are doubles because a float
  // cannot hold these neighbours apart. Not-a-number does not fit and has no nearer end, so it
  // saturates to 0.
  const struct {
    double value;
    bool fits;
    int saturated;
  } cases[] = {{0.0, true, 0},
               {-1.9, true, -1},
               {2147483647.9, true, kMax},
               {2147483648.0, false, kMax},
               {-2147483648.9, true, kMin},
               {-2147483649.0, false, kMin},
               {6e9, false, kMax},
               {-1e300, false, kMin},
               {std::numeric_limits<double>::quiet_NaN(), false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(FitsWholeNumber(c.value), c.fits);
    EXPECT_EQ(SaturatedWholeNumber(c.value), c.saturated);
  }
}

}  // namespace
