/*
 * Checks how the rule configurations turn the text of their keys into numbers, lists and names,
 * and which texts make an object unusable. Each case builds a variable with Var, calls Load on a
 * new object and compares its fields; tables of cases drive the number, request and schedule
 * tests. The speed table is run twice, once in the test process's own locale and once under a
 * locale with a decimal comma, and must give the same results. That second run changes
 * process-wide state and puts it back before it checks the lists. The last test adds a profile,
 * because the goals of a stage also depend on its expert mode.
 */
#include "hotel/core/config/TLevelConfig.h"
#include "hotel/core/config/TRuleConfigs.h"
#include "hotel/core/config/THotelConfigs.h"
#include "hotel/building/RequestKinds.h"

#include "ConfigTestGame.h"
#include "ConfigVars.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

using ConfigTest::Var;

namespace {

// A number key as the level file writes it, and what the float getter
// makes of it: the leading number, 0 for text without one (not the
// default), the default only when the key is missing.
struct NumberCase {
  // A null pointer and an empty text are different cases: the first gives the default of 1, the
  // second reads as 0.
  const char* text;  // nullptr: the key is missing
  float speed;
};

// Reading stops at the first character that does not belong to the number: "3.5 px" gives 3.5 and
// "1,5" gives 1, as the comma is no decimal point here. "1e999" is too large for a float and comes
// out as 1, the same as a missing key.
const NumberCase kSpeeds[] = {
    {nullptr, 1.0f}, {"2.5", 2.5f},   {"  7", 7.0f}, {"3.5 px", 3.5f}, {"fast", 0.0f},  {"", 0.0f},
    {"-4", -4.0f},   {"1e2", 100.0f}, {".5", 0.5f},  {"1,5", 1.0f},    {"1e999", 1.0f},
};

std::shared_ptr<Kit::sVar> CharacterVar(const char* speed) {
  auto var = Var({{"name", "CharacterPlayerCfg"}});
  // Leaving the pair out is what makes the key missing; adding it with an empty text would test
  // the other case.
  if (speed) var->mSubVars->push_back({"Speed", speed});
  return var;
}

void ExpectSpeeds() {
  for (const NumberCase& c : kSpeeds) {
    TCharacterConfig character;
    ASSERT_TRUE(character.Load(CharacterVar(c.text)));
    // Streaming a null character pointer is not allowed for, so the missing key gets a readable
    // label of its own.
    EXPECT_FLOAT_EQ(character.mfSpeed, c.speed) << (c.text ? c.text : "<missing>");
  }
}

TEST(RuleConfigs, FloatKeysReadTheirLeadingNumber) {
  EXPECT_FLOAT_EQ(TCharacterConfig().mfSpeed, 280.0f);
  ExpectSpeeds();
}

// An installed locale that writes decimals with a comma, or one compiled
// into the folder (LOCPATH) when localedef and its sources are there.
const char* CommaLocale(const KitTest::TempFolder& folder) {
  const char* const installed[] = {"de_DE.UTF-8", "pl_PL.UTF-8", "fr_FR.UTF-8"};
  for (const char* name : installed) {
    // A successful setlocale has already switched the number format, so on return the locale found
    // is in force, not merely known to exist.
    if (std::setlocale(LC_NUMERIC, name)) return name;
  }
  const std::string command =
      "localedef -i de_DE -f UTF-8 '" + folder.File("de_DE.UTF-8") + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return nullptr;
  // The C library looks for locales in LOCPATH, so it has to be set before the setlocale call that
  // should find the freshly compiled one.
  setenv("LOCPATH", folder.Path().c_str(), 1);
  return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") ? "de_DE.UTF-8" : nullptr;
}

// The user's locale may write decimals with a comma; level files never do.
TEST(RuleConfigs, NumbersAreReadInTheCLocaleWhateverTheUsersLocale) {
  KitTest::TempFolder folder;
  // Copied into a string at once, because later setlocale calls may overwrite the buffer that the
  // returned pointer refers to.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  const char* chosen = CommaLocale(folder);
  if (!chosen) GTEST_SKIP() << "no locale with a decimal comma can be had";
  // Proves that the comma is really in force; without it the checks below could pass without
  // testing anything.
  ASSERT_STREQ(std::localeconv()->decimal_point, ",") << chosen;
  // "1,5" and "2.5" are the telling cases: a reader that followed the locale would make 1.5 of the
  // first and stop at 2 in the second.
  ExpectSpeeds();
  TLevelConfig level;
  // The comma separates list items and the point marks the decimals, so a locale-bound reader
  // would cut 2.5 short. These loads use EXPECT, so a failure still goes on to the lines that
  // restore the locale.
  EXPECT_TRUE(level.Load(Var({{"name", "Level00Cfg"}, {"Customers", "2.5,Client01(1)"}})));
  TUpgradeConfig upgrades;
  EXPECT_TRUE(upgrades.Load(Var({{"name", "ItemCfg"}, {"Upgrades", "0,(value=1.25)"}})));
  // Restored before the results are examined, so that a failing ASSERT below cannot leave the
  // comma locale to the tests that follow.
  std::setlocale(LC_ALL, previous.c_str());
  unsetenv("LOCPATH");
  ASSERT_EQ(level.mCustomerTimes.size(), 1u);
  EXPECT_FLOAT_EQ(level.mCustomerTimes[0], 2.5f);
  ASSERT_EQ(upgrades.mUpgrades.size(), 1u);
  // An exact comparison is sound here because 1.25 has an exact binary form.
  EXPECT_EQ(upgrades.mUpgrades[0]->mValueSet->mValues, std::vector<float>{1.25f});
}

TEST(RuleConfigs, ElevatorSpeedsAndTheirDefaults) {
  TElevatorConfig plain;
  ASSERT_TRUE(plain.Load(Var({{"name", "Elevator01Cfg"}})));
  EXPECT_FLOAT_EQ(plain.mfLiftSpeed, 280.0f);
  EXPECT_FLOAT_EQ(plain.mfDoorSpeed, 200.0f);
  EXPECT_FLOAT_EQ(plain.GetValue(), 1.0f);
  TElevatorConfig given;
  ASSERT_TRUE(
      given.Load(Var({{"name", "Elevator01Cfg"}, {"LiftSpeed", "320"}, {"DoorSpeed", "x"}})));
  EXPECT_FLOAT_EQ(given.mfLiftSpeed, 320.0f);
  // The key is there but holds no number, so it reads as 0 and not as the default of 200.
  EXPECT_FLOAT_EQ(given.mfDoorSpeed, 0.0f);
  EXPECT_EQ(given.msName, "Elevator01");
}

TEST(RuleConfigs, NameMustEndInCfg) {
  TElevatorConfig elevator;
  EXPECT_FALSE(elevator.Load(Var({{"name", "Elevator01"}})));
  // The name is stored even though Load refuses it, whole because there is no ending to take off.
  EXPECT_EQ(elevator.msName, "Elevator01");
  EXPECT_FALSE(elevator.Load(Var({{"Speed", "1"}})));
}

TEST(RuleConfigs, RoomNumberIsTheFirstNumberInTheName) {
  // The first run of digits counts and later ones are ignored: "Room05Extra9" gives 5. Leading
  // zeros do not matter, and a name without digits gives -1 while the room still loads.
  const std::vector<std::pair<const char*, int>> rooms = {{"HotelRoom07Cfg", 7},
                                                          {"Room12Cfg", 12},
                                                          {"RoomCfg", -1},
                                                          {"Room3bCfg", 3},
                                                          {"Room05Extra9Cfg", 5}};
  for (const auto& [name, number] : rooms) {
    TRoomConfig room;
    ASSERT_TRUE(room.Load(Var({{"name", name}}))) << name;
    EXPECT_EQ(room.miNumber, number) << name;
  }
}

// A guest's request list: pairs of a delay and a kind with an optional
// probability.
struct RequestCase {
  // For a list that is not usable the requests stay empty and are not compared.
  const char* list;
  bool usable;
  std::vector<TRequestConfig> requests;
};

TEST(RuleConfigs, RequestListsGiveTheGuestsRequests) {
  // An unknown kind removes its own pair, but a list left with no request is unusable, as
  // "0,Pizza" shows. An incomplete pair spoils the whole list: "0,Food,1" fails although its first
  // pair is good, and so does a trailing comma. Kinds are matched in their exact case, blanks
  // around items are ignored, and a missing probability means 1.
  const RequestCase cases[] = {
      {"0,Food,3.5,Drink(0.5)",
       true,
       {{ERequestKind::Food, 0.0f, 1.0f}, {ERequestKind::Drink, 3.5f, 0.5f}}},
      {" 1 , Drink(0.25) ", true, {{ERequestKind::Drink, 1.0f, 0.25f}}},
      // One kind is none: that pair goes, the other stays.
      {"0,Food,2,Pizza", true, {{ERequestKind::Food, 0.0f, 1.0f}}},
      {"0,food", false, {}},
      {"0,Food,1", false, {}},
      {"0,Food,", false, {}},
      {"   ", false, {}},
      {"", false, {}},
      {"soon,Food", false, {}},
      {"0,Food(often)", false, {}},
      {"0,Pizza", false, {}},
  };
  for (const RequestCase& c : cases) {
    THotelCustomerConfig guest;
    EXPECT_EQ(
        guest.Load(Var({{"name", "Client01Cfg"}, {"Template", "Guest"}, {"Requests", c.list}})),
        c.usable)
        << c.list;
    if (!c.usable) continue;
    // Fatal, because the loop below indexes the guest's list by the length of the expected one.
    ASSERT_EQ(guest.mRequests.size(), c.requests.size()) << c.list;
    for (std::size_t i = 0; i < c.requests.size(); ++i) {
      EXPECT_EQ(guest.mRequests[i].miKind, c.requests[i].miKind) << c.list;
      EXPECT_FLOAT_EQ(guest.mRequests[i].mfDelay, c.requests[i].mfDelay) << c.list;
      EXPECT_FLOAT_EQ(guest.mRequests[i].mfProbability, c.requests[i].mfProbability) << c.list;
    }
  }
}

TEST(RuleConfigs, GuestKeysAndTheirDefaults) {
  THotelCustomerConfig fresh;
  // The penalty starts at 5 in a new object, but Load sets it to 30 when the key is missing.
  EXPECT_FLOAT_EQ(fresh.mfPatiencePenalty, 5.0f);
  THotelCustomerConfig plain;
  ASSERT_TRUE(
      plain.Load(Var({{"name", "Client01Cfg"}, {"Template", "Guest"}, {"Requests", "0,Food"}})));
  EXPECT_EQ(plain.msTemplate, "Guest");
  EXPECT_FLOAT_EQ(plain.mfPatience, 30.0f);
  EXPECT_FLOAT_EQ(plain.mfPatiencePenalty, 30.0f);
  EXPECT_EQ(plain.miColor, 0);
  EXPECT_FLOAT_EQ(plain.mfSpeed, 1.0f);
  THotelCustomerConfig given;
  ASSERT_TRUE(given.Load(Var({{"name", "Client02Cfg"},
                              {"Template", "Ghoul"},
                              {"Requests", "0,Book"},
                              {"Patience", "12.5"},
                              {"PatiencePenalty", "4"},
                              {"Color", "0x3"},
                              {"Speed", "150"}})));
  EXPECT_FLOAT_EQ(given.mfPatience, 12.5f);
  EXPECT_FLOAT_EQ(given.mfPatiencePenalty, 4.0f);
  EXPECT_EQ(given.miColor, 3);
  EXPECT_FLOAT_EQ(given.mfSpeed, 150.0f);
  THotelCustomerConfig untemplated;
  // The request list is good, so the missing Template alone makes the guest unusable.
  EXPECT_FALSE(untemplated.Load(Var({{"name", "Client03Cfg"}, {"Requests", "0,Food"}})));
}

// A stage's schedule: pairs of an arrival time and a guest name with an
// optional reception index.
struct ScheduleCase {
  // One pair of the list fills one place in each of the three vectors, so they have equal length.
  const char* list;
  bool usable;
  std::vector<float> times;
  std::vector<std::string> names;
  std::vector<int> receptions;
};

TEST(RuleConfigs, SchedulesGiveTheStagesGuests) {
  // The rules differ from those of request lists in one point: "soon,Client01" loses its only pair
  // and the stage still loads with an empty schedule, whereas a guest without requests does not.
  // An incomplete pair or a blank list still makes the stage unusable. A guest without a number in
  // brackets goes to reception 0.
  const ScheduleCase cases[] = {
      {"1,Client01(2)", true, {1.0f}, {"Client01"}, {2}},
      {"1,Client01", true, {1.0f}, {"Client01"}, {0}},
      {"2,Client01,10.5,Client02(1)", true, {2.0f, 10.5f}, {"Client01", "Client02"}, {0, 1}},
      // A pair whose time or desk is no number goes whole; the rest stays.
      {"soon,Client01,3,Client02", true, {3.0f}, {"Client02"}, {0}},
      {"1,Client01(first),3,Client02(1)", true, {3.0f}, {"Client02"}, {1}},
      {"soon,Client01", true, {}, {}, {}},
      {"1,Client01,2", false, {}, {}, {}},
      {"1,Client01,", false, {}, {}, {}},
      {" ", false, {}, {}, {}},
  };
  for (const ScheduleCase& c : cases) {
    TLevelConfig level;
    EXPECT_EQ(level.Load(Var({{"name", "Level00Cfg"}, {"Customers", c.list}})), c.usable) << c.list;
    if (!c.usable) continue;
    EXPECT_EQ(level.mCustomerTimes, c.times) << c.list;
    EXPECT_EQ(level.mCustomerNames, c.names) << c.list;
    EXPECT_EQ(level.mCustomerReceptions, c.receptions) << c.list;
  }
  TLevelConfig unscheduled;
  // Without a Customers key the stage is refused, even though its other key is fine.
  EXPECT_FALSE(unscheduled.Load(Var({{"name", "Level00Cfg"}, {"Time", "60"}})));
}

TEST(RuleConfigs, StageKeysAndTheirDefaults) {
  TLevelConfig plain;
  ASSERT_TRUE(plain.Load(Var({{"name", "Level00Cfg"}, {"Customers", "1,Client01"}})));
  EXPECT_FLOAT_EQ(plain.mfTime, 180.0f);
  // The defaults of the hard goals are the same 5000 and 7000, since they follow the ordinary
  // goals.
  EXPECT_FLOAT_EQ(plain.mfGoalPoints, 5000.0f);
  EXPECT_FLOAT_EQ(plain.mfExpertPoints, 7000.0f);
  EXPECT_FLOAT_EQ(plain.mfHardGoalPoints, 5000.0f);
  EXPECT_FLOAT_EQ(plain.mfHardExpertPoints, 7000.0f);
  EXPECT_FLOAT_EQ(plain.mfHardPatienceModifier, 0.0f);
  EXPECT_EQ(plain.msBriefingText, "");

  TLevelConfig given;
  ASSERT_TRUE(given.Load(Var({{"name", "Level02Cfg"},
                              {"Customers", "1,Client01"},
                              {"Time", "95"},
                              {"GoalPoints", "800"},
                              {"ExpertPoints", "1200"},
                              {"BriefingText", "LEVEL_00_02_BRIEFING"},
                              {"WinText", "W"},
                              {"LoseText", "L"},
                              {"Cutscene", "Intro"}})));
  EXPECT_FLOAT_EQ(given.mfTime, 95.0f);
  // Without their own keys the expert-mode goals are the ordinary ones.
  EXPECT_FLOAT_EQ(given.mfHardGoalPoints, 800.0f);
  EXPECT_FLOAT_EQ(given.mfHardExpertPoints, 1200.0f);
  // Texts are kept as the ids written in the level file; they are not looked up here.
  EXPECT_EQ(given.msBriefingText, "LEVEL_00_02_BRIEFING");
  EXPECT_EQ(given.msWinText, "W");
  EXPECT_EQ(given.msLoseText, "L");
  EXPECT_EQ(given.msCutscene, "Intro");
}

TEST(RuleConfigs, ExpertModeChangesOnlyTheHardKeys) {
  ConfigTest::World world;
  TLevelConfig level;
  ASSERT_TRUE(level.Load(Var({{"name", "Level00Cfg"},
                              {"Customers", "1,Client01"},
                              {"GoalPoints", "800"},
                              {"ExpertPoints", "1200"},
                              {"HardGoalPoints", "900"},
                              {"HardExpertPoints", "1500"},
                              {"HardPatienceModifier", "0.25"}})));
  // No profile: not expert.
  EXPECT_FLOAT_EQ(level.GetGoalPoints(world.host), 800.0f);
  // A null host is accepted and counts as not expert, so the modifier of 0.25 is not applied.
  EXPECT_FLOAT_EQ(level.GetPatienceModifier(nullptr), 0.0f);
  world.CreateProfile(L"Ann");
  const auto profile = GetGameProfile(world.host->profiles->GetCurrentProfile());
  ASSERT_NE(profile, nullptr);
  // A newly created profile is not in expert mode, so the ordinary goal still holds.
  EXPECT_FLOAT_EQ(level.GetExpertPoints(world.host), 1200.0f);
  EXPECT_FLOAT_EQ(level.GetPatienceModifier(world.host), 0.0f);
  // The level is not loaded again: it holds both sets of numbers and picks one at each call by the
  // profile's current mode. The same three getters therefore move from 800, 1200 and 0 to 900,
  // 1500 and 0.25.
  profile->SetExpertMode(true);
  EXPECT_FLOAT_EQ(level.GetGoalPoints(world.host), 900.0f);
  EXPECT_FLOAT_EQ(level.GetExpertPoints(world.host), 1500.0f);
  EXPECT_FLOAT_EQ(level.GetPatienceModifier(world.host), 0.25f);
}

}  // namespace
