/*
 * Feeds hand-made variables to single configuration objects of the hotel and the boarding house
 * and checks what Load leaves in their fields. No game, scene or tree takes part: Var builds the
 * key list, Load reads it and returns whether the object is usable, and the fields are compared
 * afterwards. Most cases pair an object given few keys with one given many, so defaults and read
 * values are both pinned down. Several also look at an object before Load or after a failed one,
 * since its fields can be read then as well.
 */
#include "hotel/core/config/TBoardingHouseConfigs.h"
#include "hotel/core/config/THotelConfigs.h"
#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelItem.h"

#include "ConfigVars.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ConfigTest::Var;

namespace {

TEST(HotelConfigs, GuestsOccupancyCatAndTag) {
  THotelCustomerConfig plain;
  ASSERT_TRUE(
      plain.Load(Var({{"name", "Client01Cfg"}, {"Template", "Guest"}, {"Requests", "0,Food"}})));
  EXPECT_EQ(plain.miOccupancy, 1);
  EXPECT_EQ(plain.msCatTemplate, "");
  EXPECT_EQ(plain.msTag, "");

  THotelCustomerConfig given;
  ASSERT_TRUE(given.Load(Var({{"name", "Client02Cfg"},
                              {"Template", "Guest"},
                              {"Requests", "0,Cat"},
                              {"Occupancy", "2"},
                              {"CatTemplate", "Tabby"},
                              {"Tag", "Zombie"},
                              {"Color", "4"}})));
  // Each value differs from the default checked on the plain guest above, so a key that was not
  // read would show.
  EXPECT_EQ(given.miOccupancy, 2);
  EXPECT_EQ(given.msCatTemplate, "Tabby");
  EXPECT_EQ(given.msTag, "Zombie");
  EXPECT_EQ(given.miColor, 4);
  EXPECT_EQ(given.mRequests.at(0).miKind, ERequestKind::Cat);

  // A guest's colour is a number; a colour name reads as 0.
  THotelCustomerConfig named;
  ASSERT_TRUE(named.Load(Var(
      {{"name", "Client03Cfg"}, {"Template", "Guest"}, {"Requests", "0,Food"}, {"Color", "red"}})));
  EXPECT_EQ(named.miColor, 0);

  // Its own keys are read even when the guest proves unusable.
  THotelCustomerConfig unusable;
  // Template and Requests are both missing, which makes Load return false, yet the fields below
  // are filled. A false result therefore does not mean that the object is untouched.
  EXPECT_FALSE(unusable.Load(Var({{"name", "Client04Cfg"}, {"Occupancy", "3"}, {"Tag", "Devil"}})));
  EXPECT_EQ(unusable.miOccupancy, 3);
  EXPECT_EQ(unusable.msTag, "Devil");
}

TEST(HotelConfigs, EveryRequestKindNameIsKnownExactly) {
  std::vector<std::string> names;
  for (const sRequestKindInfo& info : gRequestKinds) {
    // A start value of -1 makes sure that the kind compared below was written by the call.
    int kind = -1;
    EXPECT_TRUE(THotelItem::ParseItemType(kind, info.name)) << info.name;
    EXPECT_EQ(kind, info.kind) << info.name;
    names.push_back(info.name);
  }
  // Pins the two ends of the table, so an entry added before the first or after the last is
  // noticed here.
  EXPECT_EQ(names.front(), "Luggage");
  EXPECT_EQ(names.back(), "Sleepwalk");
  // A failed parse must leave the caller's value alone. 99 would be overwritten if either call
  // stored something, and "luggage" differs from a known name only in its case.
  int kind = 99;
  EXPECT_FALSE(THotelItem::ParseItemType(kind, "luggage"));
  EXPECT_FALSE(THotelItem::ParseItemType(kind, ""));
  EXPECT_EQ(kind, 99);
}

TEST(HotelConfigs, IntrudersTimesTrapAndFloor) {
  // There are two defaults for the speed: 280 in a newly made object, and 1 once Load has run and
  // found no Speed key.
  THotelHucksterIntruderConfig fresh;
  EXPECT_FLOAT_EQ(fresh.mfSpeed, 280.0f);
  THotelHucksterIntruderConfig plain;
  ASSERT_TRUE(plain.Load(Var({{"name", "Huckster01Cfg"}})));
  EXPECT_FLOAT_EQ(plain.mfMinTime, 15.0f);
  EXPECT_FLOAT_EQ(plain.mfMaxTime, 20.0f);
  EXPECT_FLOAT_EQ(plain.mfTrapDeployTime, 3.0f);
  EXPECT_FLOAT_EQ(plain.mfSpeed, 1.0f);
  EXPECT_EQ(plain.msTrap, "");

  THotelCatIntruderConfig cat;
  ASSERT_TRUE(cat.Load(Var({{"name", "CatCfg"},
                            {"Trap", "Hairball"},
                            {"MinTime", "5"},
                            {"MaxTime", "8.5"},
                            {"TrapDeployTime", "1"},
                            {"Speed", "90"}})));
  EXPECT_EQ(cat.msTrap, "Hairball");
  EXPECT_FLOAT_EQ(cat.mfMinTime, 5.0f);
  EXPECT_FLOAT_EQ(cat.mfMaxTime, 8.5f);
  EXPECT_FLOAT_EQ(cat.mfTrapDeployTime, 1.0f);
  EXPECT_FLOAT_EQ(cat.mfSpeed, 90.0f);

  THotelGrannyIntruderConfig granny;
  ASSERT_TRUE(granny.Load(Var({{"name", "Granny01Cfg"}})));
  EXPECT_EQ(granny.miFloor, 0);
  THotelGrannyIntruderConfig upstairs;
  ASSERT_TRUE(upstairs.Load(Var({{"name", "Granny02Cfg"}, {"Floor", "2"}})));
  EXPECT_EQ(upstairs.miFloor, 2);
  // The object loaded well just before, but a name without the "Cfg" ending is refused all the
  // same: the result depends on the variable given, not on earlier success.
  EXPECT_FALSE(upstairs.Load(Var({{"name", "Granny02"}})));
}

// A room's colour is a name, in its exact case.
TEST(HotelConfigs, RoomsColourByNameAndCapacity) {
  // The last three show the fallback: an unknown name, a known name in the wrong case and a digit
  // all load well and read as 0. Elsewhere a guest's Color of "4" is taken as a number, so the two
  // kinds of object read the same key differently.
  const std::vector<std::pair<const char*, int>> colours = {
      {"red", 1},  {"green", 2}, {"blue", 3}, {"yellow", 4},
      {"cyan", 5}, {"white", 0}, {"Red", 0},  {"1", 0}};
  for (const auto& [name, kind] : colours) {
    THotelRoomConfig room;
    ASSERT_TRUE(room.Load(Var({{"name", "HotelRoom03Cfg"}, {"Color", name}}))) << name;
    EXPECT_EQ(room.miColor, kind) << name;
    EXPECT_EQ(room.miCapacity, 1) << name;
    // The number comes from the name: "HotelRoom03Cfg" gives 3, whatever the colour.
    EXPECT_EQ(room.miNumber, 3) << name;
  }
  THotelRoomConfig big;
  ASSERT_TRUE(big.Load(Var({{"name", "HotelRoom11Cfg"}, {"Color", "blue"}, {"Capacity", "3"}})));
  EXPECT_EQ(big.miCapacity, 3);
  EXPECT_EQ(big.miNumber, 11);
  THotelRoomConfig colourless;
  // A wrong colour is tolerated but a missing one is not: without the Color key the room does not
  // load.
  EXPECT_FALSE(colourless.Load(Var({{"name", "HotelRoom12Cfg"}, {"Capacity", "3"}})));
}

TEST(BoardingHouseConfigs, ShopItemsHintPlaceAndLevels) {
  TBoardingHouseItemConfig plain;
  ASSERT_TRUE(plain.Load(Var({{"name", "ItemLampCfg"}})));
  EXPECT_EQ(plain.msHintAlign, "");
  EXPECT_EQ(plain.miX, 0);
  EXPECT_EQ(plain.miY, 0);
  // With no upgrade list there is no next level to pay for, which is reported as -1, and the value
  // stays at a neutral 1.
  EXPECT_EQ(plain.GetNextCost(), -1);
  EXPECT_FLOAT_EQ(plain.GetValue(), 1.0f);

  TBoardingHouseItemConfig given;
  // The list is read as pairs of a cost and its values, so the first cost, 100, is the next one to
  // pay. Writing it under GlobalUpgrades is what sets mbGlobal. Y is given in hexadecimal: 0x10 is
  // 16.
  ASSERT_TRUE(given.Load(Var({{"name", "ItemRugCfg"},
                              {"HintAlign", "Top"},
                              {"X", "412"},
                              {"Y", "0x10"},
                              {"GlobalUpgrades", "100,(value=1.5),200,(value=2)"}})));
  EXPECT_EQ(given.msHintAlign, "Top");
  EXPECT_EQ(given.miX, 412);
  EXPECT_EQ(given.miY, 16);
  EXPECT_TRUE(given.mbGlobal);
  EXPECT_EQ(given.GetNextCost(), 100);

  TBoardingHouseItemConfig misnamed;
  EXPECT_FALSE(misnamed.Load(Var({{"name", "ItemRug"}, {"X", "4"}})));
}

TEST(BoardingHouseConfigs, VisitorsNeedATemplate) {
  TBoardingHouseVisitorConfig fresh;
  EXPECT_FLOAT_EQ(fresh.mfSpeed, 280.0f);
  TBoardingHouseVisitorConfig walker;
  ASSERT_TRUE(walker.Load(Var({{"name", "Visitor01Cfg"}, {"Template", "Bat"}})));
  EXPECT_EQ(walker.msTemplate, "Bat");
  // As with the hotel's characters, Load replaces the initial 280 by 1 when there is no Speed key.
  EXPECT_FLOAT_EQ(walker.mfSpeed, 1.0f);
  TBoardingHouseVisitorConfig untemplated;
  EXPECT_FALSE(untemplated.Load(Var({{"name", "Visitor02Cfg"}, {"Speed", "40"}})));
}

}  // namespace
