/*
 * Runs elevators through calls, rides, boarding and faulty set-ups on small levels written as
 * text, and checks cabin position, doors, slots and the order in which requests are served. A call
 * asks the cabin to come to a floor, while a ride takes those aboard to one; both are queued and
 * answered by a callback from Update. A trip goes through closing the doors, moving, opening the
 * doors and idling. Most tests share a fixture with one shaft and a configuration whose speed
 * makes a floor last one second, so numbers of updates translate directly into distances.
 */
#include "hotel/building/THotelElevator.h"

#include "clip/ClipBase.h"
#include "hotel/building/TDoorBase.h"
#include "hotel/building/TSlidingDoor.h"
#include "hotel/core/config/TSet.h"
#include "hotel/core/config/TUpgrade.h"

#include "BuildingWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// One shaft of three floors 200 units apart (floor 0 lowest on the screen,
// listed out of order), a hotel door on each, and a cabin of two slots; the
// characters stand in their own layer.
std::string Shaft(const std::string& name, const std::string& slots = R"(
      <clip name="Slot00"/><clip name="Slot01"/>)") {
  // The y axis points down, so floor 0 stands at 500, floor 1 at 300 and floor 2 at 100, and a
  // cabin going up loses y. An empty slots argument gives a cabin that nobody can board.
  return R"(
  <clip name=")" +
         name + R"(" transx="500">
    <clip name="Floor02" transy="100"><clip name="Door"><clip name="Image"/></clip></clip>
    <clip name="Floor00" transy="500"><clip name="Door"><clip name="Image"/></clip></clip>
    <clip name="Floor01" transy="300"><clip name="Door"><clip name="Image"/></clip></clip>
    <clip name="Sign"/>
    <clip name="Elevator">)" +
         slots + R"(
      <clip name="Lamp"/>
    </clip>
  </clip>
  <clip name="Characters"><clip name="Ghoul"/><clip name="Mummy"/><clip name="Imp"/></clip>)";
}

// The struct must carry the shaft's own name; without it the elevator comes up with no floors and
// no slots, as the "no variable" case shows.
std::string ShaftVariable(const std::string& name) {
  return "    <struct name=\"" + name + "\" Width=\"60\"/>\n";
}

// What the callbacks saw: (tag, floor) in the order they ran.
using Served = std::vector<std::pair<std::string, int>>;

class ElevatorTest : public testing::Test {
 protected:
  // The order matters: MakeGame gives the game a new, empty TConfig, so an elevator configuration
  // can only be added after it.
  void SetUp() override {
    world.MakeGame(Shaft("ElevatorShaft01"), ShaftVariable("ElevatorShaft01"));
    // 200 units a second: one floor a second.
    world.AddElevatorConfig(1, 200.0f, 100.0f);
    elevator = THotelElevator::Create("ElevatorShaft01", world.game);
  }
  // Besides recording tag and floor, the callback checks that the elevator passed to it is the
  // fixture's current one.
  TElevator::Callback Note(const std::string& tag) {
    return [this, tag](const std::shared_ptr<TElevator>& by, int floor) {
      EXPECT_EQ(by, elevator);
      served.emplace_back(tag, floor);
    };
  }
  // Looks only in the characters' layer, so it returns null while the rider's clip hangs in a
  // cabin slot; tests use that to tell whether somebody is aboard.
  Kit::ClipBase::Ptr Rider(const std::string& name) const {
    return world.Clip("_root.Characters." + name);
  }
  void Step(int frames, float dt = 0.1f) {
    for (int i = 0; i < frames; ++i) elevator->Update(dt);
  }
  // Steps until the elevator stands idle with nothing queued.
  void Settle(int limit = 200) {
    // The state is checked before each update, so an elevator already at rest is not stepped. FAIL
    // leaves only this helper, and the calling test carries on with its next line.
    for (int i = 0; i < limit; ++i) {
      if (elevator->GetState() == TElevator::Idle && elevator->GetRequestCount() == 0) return;
      elevator->Update(0.1f);
    }
    FAIL() << "the elevator never settled";
  }
  // The single door of a hotel floor is kept as its leftDoor. A floor number that does not exist
  // gives null.
  std::shared_ptr<TDoorBase> Door(int floor) const {
    for (const auto& f : elevator->GetFloors())
      if (f.number == floor) return f.leftDoor;
    return nullptr;
  }

  BuildingTest::BuildingWorld world;
  std::shared_ptr<THotelElevator> elevator;
  Served served;
};

TEST_F(ElevatorTest, SetUpSortsTheFloorsAndParksTheCabinOpenAtTheLowest) {
  ASSERT_EQ(elevator->GetFloors().size(), 3u);
  EXPECT_EQ(elevator->GetFloors()[0].number, 0);
  EXPECT_EQ(elevator->GetFloors()[2].number, 2);
  EXPECT_EQ(elevator->GetFloors()[1].rightDoor, nullptr);
  ASSERT_EQ(elevator->GetSlots().size(), 2u);
  EXPECT_EQ(elevator->GetCurrentFloor(), 0);
  EXPECT_FLOAT_EQ(elevator->GetCabinY(), 500.0f);
  EXPECT_FLOAT_EQ(elevator->GetCabin()->GetPosition().y, 500.0f);
  EXPECT_EQ(Door(0)->GetState(), TDoorBase::Opened);
  EXPECT_EQ(Door(1)->GetState(), TDoorBase::Closed);
  EXPECT_EQ(elevator->GetConfigNumber(), 1);
}

TEST_F(ElevatorTest, ACallToAFarFloorClosesMovesPastTheMiddleAndOpensThere) {
  elevator->CallToFloor(2, Note("call"));
  Step(1);
  EXPECT_EQ(elevator->GetState(), TElevator::ClosingDoors);
  std::vector<int> states;
  // Only changes of state are recorded, so the list is the path of the trip. The 400 units take
  // two seconds, about 20 of the 40 updates allowed, which leaves room for the doors.
  for (int i = 0; i < 40 && served.empty(); ++i) {
    elevator->Update(0.1f);
    if (states.empty() || states.back() != elevator->GetState())
      states.push_back(elevator->GetState());
    // The current floor already changes as the cabin passes floor 1, so the state has to show that
    // it did not stop there.
    if (elevator->GetCurrentFloor() == 1) {
      EXPECT_EQ(elevator->GetState(), TElevator::MovingUp) << "stopped at floor 1";
    }
  }
  EXPECT_EQ(states, (std::vector<int>{TElevator::ClosingDoors, TElevator::MovingUp,
                                      TElevator::OpeningDoors, TElevator::Idle}));
  EXPECT_EQ(served, (Served{{"call", 2}}));
  EXPECT_EQ(elevator->GetState(), TElevator::Idle);
  EXPECT_EQ(elevator->GetCurrentFloor(), 2);
  EXPECT_FLOAT_EQ(elevator->GetCabin()->GetPosition().y, 100.0f);
  EXPECT_EQ(Door(2)->GetState(), TDoorBase::Opened);
  EXPECT_EQ(Door(0)->GetState(), TDoorBase::Closed);
}

TEST_F(ElevatorTest, ACallForTheFloorItStandsAtIsServedInTheNextUpdateWithoutTheDoors) {
  // The call is only queued here. The update then answers it without giving the door a command,
  // which is why its command count stays zero.
  elevator->CallToFloor(0, Note("here"));
  EXPECT_TRUE(served.empty());
  Step(1);
  EXPECT_EQ(served, (Served{{"here", 0}}));
  EXPECT_EQ(elevator->GetState(), TElevator::Idle);
  EXPECT_EQ(Door(0)->GetState(), TDoorBase::Opened);
  EXPECT_EQ(Door(0)->GetCommandCount(), 0u);
}

TEST_F(ElevatorTest, AFloorItDoesNotHaveIsIgnored) {
  // A request for an unknown floor is dropped as it is made, so it can neither hold the queue open
  // nor run its callback later.
  elevator->CallToFloor(7, Note("none"));
  elevator->RideToFloor(-1, Note("none"));
  EXPECT_EQ(elevator->GetRequestCount(), 0u);
  Step(20);
  EXPECT_TRUE(served.empty());
}

// Two riders board on floor 0 and ride to different floors; each leaves
// at its own floor and gets its clip back where it stood.
TEST_F(ElevatorTest, SeveralRidersEachLeaveAtTheirFloor) {
  const auto characters = world.Clip("_root.Characters");
  std::vector<int> slots;
  for (const char* name : {"Ghoul", "Mummy"}) {
    // Each rider asks for one slot and gets the index of the slot it took, so two riders fill the
    // cabin. The clip moves into the slot, and a clip named after rider and shaft, such as
    // "GhoulElevatorShaft01", keeps its place in the layer.
    const int slot = elevator->TakeSlot(Rider(name), 1);
    ASSERT_GE(slot, 0) << name;
    slots.push_back(slot);
  }
  EXPECT_EQ(slots, (std::vector<int>{0, 1}));
  EXPECT_EQ(Rider("Ghoul"), nullptr);
  EXPECT_EQ(elevator->GetSlots()[0].clip->GetChild(0)->GetName(), "Ghoul");
  EXPECT_NE(characters->FindChild("GhoulElevatorShaft01"), nullptr);
  EXPECT_FALSE(elevator->HasFreeSlots(1));
  std::vector<std::pair<std::string, int>> left;
  auto rideTo = [&](const std::string& name, int slot, int floor) {
    // An unforced release is refused while the cabin moves, so a rider gets off inside its own
    // ride callback, where the release must succeed. The slot is captured by value because it
    // differs for each rider.
    elevator->RideToFloor(floor, [this, &left, name, slot](const auto&, int at) {
      EXPECT_TRUE(elevator->ReleaseSlot(slot, false));
      left.emplace_back(name, at);
    });
  };
  // The farther floor is requested first, yet floor 1 is served first because the cabin reaches it
  // on the way up.
  rideTo("Mummy", slots[1], 2);
  rideTo("Ghoul", slots[0], 1);
  Settle();
  EXPECT_EQ(left, (Served{{"Ghoul", 1}, {"Mummy", 2}}));
  EXPECT_TRUE(elevator->HasFreeSlots(2));
  // Back in the characters' layer, in their old order, placeholders gone.
  ASSERT_EQ(characters->GetChildCount(), 3);
  EXPECT_EQ(characters->GetChild(0)->GetName(), "Ghoul");
  EXPECT_EQ(characters->GetChild(1)->GetName(), "Mummy");
  EXPECT_EQ(characters->FindChild("GhoulElevatorShaft01"), nullptr);
}

TEST_F(ElevatorTest, AFullCabinFirstTakesItsRidersWherePassingTheCalls) {
  // One rider takes both slots, which makes the cabin full without a second character.
  ASSERT_EQ(elevator->TakeSlot(Rider("Ghoul"), 2), 0);
  EXPECT_FALSE(elevator->HasFreeSlots(1));
  // A request may carry an empty callback. Nobody releases the slots at floor 1, so the cabin is
  // still full when the calls below arrive.
  elevator->RideToFloor(1, {});
  Settle();
  ASSERT_EQ(elevator->GetCurrentFloor(), 1);
  elevator->CallToFloor(2, Note("call 2"));
  elevator->RideToFloor(0, [this](const auto& by, int floor) {
    served.emplace_back("ride 0", floor);
    by->ReleaseSlot(0, false);
  });
  // This call is for the very floor the cabin stands at and would be served at once if there were
  // room. Being full, the cabin closes its doors and leaves for floor 0; the ride's callback frees
  // the slots there, and the calls at 1 and 2 follow on the way up.
  elevator->CallToFloor(1, Note("call 1"));
  Step(1);
  EXPECT_EQ(elevator->GetState(), TElevator::ClosingDoors);
  Settle();
  // The ride went first; the calls were served once the cabin had room.
  ASSERT_EQ(served.size(), 3u);
  EXPECT_EQ(served[0], (std::pair<std::string, int>{"ride 0", 0}));
  EXPECT_EQ(served[1], (std::pair<std::string, int>{"call 1", 1}));
  EXPECT_EQ(served[2], (std::pair<std::string, int>{"call 2", 2}));
}

TEST_F(ElevatorTest, ACallWhileMovingStopsTheCabinOnlyWhileItHasRoom) {
  for (const bool full : {false, true}) {
    // Running SetUp again gives each pass a new level and elevator with its cabin at floor 0. The
    // record of served requests is not reset by it and has to be cleared separately.
    SetUp();
    served.clear();
    ASSERT_EQ(elevator->TakeSlot(Rider("Ghoul"), full ? 2 : 1), 0);
    elevator->RideToFloor(2, Note("ride 2"));
    // Three updates ask for the close, close the door and set the cabin off, so the call for floor
    // 1 arrives while that floor still lies ahead.
    Step(3);
    ASSERT_EQ(elevator->GetState(), TElevator::MovingUp);
    elevator->CallToFloor(1, Note("call 1"));
    for (int i = 0; i < 60 && served.empty(); ++i) Step(1);
    ASSERT_FALSE(served.empty());
    // With one slot free the cabin stops for the call on its way; with both taken it passes floor
    // 1 and finishes the ride first.
    EXPECT_EQ(served[0].first, full ? "ride 2" : "call 1") << (full ? "full" : "room");
  }
}

TEST_F(ElevatorTest, ARideAndACallForOneFloorLetTheRiderOutFirst) {
  // The call is made first on purpose: serving in order of arrival would put it before the ride.
  elevator->CallToFloor(1, Note("call"));
  elevator->RideToFloor(1, Note("ride"));
  Settle();
  EXPECT_EQ(served, (Served{{"ride", 1}, {"call", 1}}));
}

TEST_F(ElevatorTest, SlotsAreTakenOnlyWhileIdleAndReleasedByForceAnyTime) {
  EXPECT_EQ(elevator->TakeSlot(Rider("Ghoul"), 1), 0);
  EXPECT_EQ(elevator->TakeSlot(Rider("Ghoul"), 1), -1);  // aboard already
  EXPECT_EQ(elevator->TakeSlot(Rider("Mummy"), 2), -1);  // one slot free
  EXPECT_EQ(elevator->TakeSlot(nullptr, 1), -1);
  // Asking for zero slots is answered with false even though one slot is free here.
  EXPECT_FALSE(elevator->HasFreeSlots(0));
  elevator->RideToFloor(2, {});
  Step(4);
  ASSERT_EQ(elevator->GetState(), TElevator::MovingUp);
  EXPECT_EQ(elevator->TakeSlot(Rider("Mummy"), 1), -1);
  // Without force a slot cannot be released between floors, and the refused attempt leaves its
  // occupant in place.
  EXPECT_FALSE(elevator->ReleaseSlot(0, false));
  EXPECT_EQ(elevator->GetSlots()[0].occupant->GetName(), "Ghoul");
  EXPECT_FALSE(elevator->ReleaseSlot(1, true));  // free
  EXPECT_FALSE(elevator->ReleaseSlot(5, true));
  // Force works even while moving, but only on a slot that is taken. It also puts the clip back in
  // its layer, where Rider finds it again.
  EXPECT_TRUE(elevator->ReleaseSlot(0, true));
  EXPECT_EQ(elevator->GetSlots()[0].occupant, nullptr);
  EXPECT_NE(Rider("Ghoul"), nullptr);
}

TEST_F(ElevatorTest, TheCabinMovesAtTheConfiguredSpeedTimesTheUpgrade) {
  // This replaces configuration 1 after the elevator was created, so the speed must be read from
  // the game's configuration later than that.
  auto config = world.AddElevatorConfig(1, 100.0f, 100.0f);
  auto upgrade = std::make_shared<TUpgrade>();
  upgrade->mValueSet = std::make_shared<TValueSet>();
  upgrade->mValueSet->mValues = {2.0f};
  config->mUpgrades = {upgrade};
  config->SetLevel(0);
  elevator->CallToFloor(1, {});
  Step(3);  // asks for the close, the door closes, the cabin sets off
  ASSERT_EQ(elevator->GetState(), TElevator::MovingUp);
  // Level 0 picks the factor 2, so the cabin does 100 * 2 = 200 units a second, and half a second
  // takes it from 500 to 400. The exact result also shows that the update which set the cabin off
  // had not moved it yet.
  Step(1, 0.5f);
  EXPECT_FLOAT_EQ(elevator->GetCabinY(), 400.0f);
}

TEST(ElevatorNames, TheConfigurationNumberComesOnlyFromFifteenCharacters) {
  BuildingTest::BuildingWorld world;
  world.MakeGame("");
  // "ElevatorShaft" has 13 characters, so exactly two digits must follow. One digit makes 14 and
  // three make 16, which both give 0, as do two letters. The level is empty, so the number depends
  // on the name alone.
  const struct {
    const char* name;
    int number;
  } cases[] = {{"ElevatorShaft", 0},
               {"ElevatorShaft02", 2},
               {"ElevatorShaft7", 0},
               {"ElevatorShaft123", 0},
               {"ElevatorShaftAB", 0}};
  for (const auto& c : cases)
    EXPECT_EQ(THotelElevator::Create(c.name, world.game)->GetConfigNumber(), c.number) << c.name;
}

TEST(ElevatorSetUp, AnythingMissingLeavesItEmpty) {
  // Each row leaves out one part that an elevator needs. In the last row there are clips whose
  // names begin with "Floor", but none ends in a two-digit number, so none counts as a floor.
  const struct {
    const char* what;
    std::string clips, variables;
  } cases[] = {
      {"no variable", Shaft("ElevatorShaft01"), ""},
      {"no clip", "", ShaftVariable("ElevatorShaft01")},
      {"no slots", Shaft("ElevatorShaft01", ""), ShaftVariable("ElevatorShaft01")},
      {"no cabin", "<clip name=\"ElevatorShaft01\"><clip name=\"Floor00\"/></clip>",
       ShaftVariable("ElevatorShaft01")},
      {"no floor",
       "<clip name=\"ElevatorShaft01\"><clip name=\"Floors\"/><clip name=\"Floor\"/>"
       "<clip name=\"Floor1a\"/><clip name=\"Elevator\"><clip name=\"Slot\"/>"
       "</clip></clip>",
       ShaftVariable("ElevatorShaft01")},
  };
  for (const auto& c : cases) {
    BuildingTest::BuildingWorld world;
    world.MakeGame(c.clips, c.variables);
    const auto elevator = THotelElevator::Create("ElevatorShaft01", world.game);
    EXPECT_TRUE(elevator->GetFloors().empty()) << c.what;
    EXPECT_TRUE(elevator->GetSlots().empty()) << c.what;
    EXPECT_FALSE(elevator->HasFreeSlots(1)) << c.what;
    EXPECT_EQ(elevator->TakeSlot(world.Clip("_root.Characters.Ghoul"), 1), -1) << c.what;
    EXPECT_FALSE(elevator->ReleaseSlot(0, true)) << c.what;
    elevator->CallToFloor(0, {});
    EXPECT_EQ(elevator->GetRequestCount(), 0u) << c.what;
    // An empty elevator must still get through an update; there is nothing to check afterwards.
    elevator->Update(0.1f);
  }
  // An empty name with no game at all must also give an empty elevator.
  EXPECT_TRUE(THotelElevator::Create("", nullptr)->GetFloors().empty());
}

// An elevator whose level file has no configuration for it would stand
// still for ever, and everybody waiting for it with it: it says so once
// and runs at the default speeds.
TEST(ElevatorWithoutConfiguration, IsReportedOnceAndRunsAtTheDefaultSpeeds) {
  BuildingTest::BuildingWorld world;
  world.MakeGame(Shaft("ElevatorShaft03"), ShaftVariable("ElevatorShaft03"));
  // Only number 1 gets a configuration, so shaft 3 finds none although the table is not empty.
  world.AddElevatorConfig(1, 200.0f, 100.0f);
  ConfigTest::Messages messages;
  const auto elevator = THotelElevator::Create("ElevatorShaft03", world.game);
  int served = 0;
  elevator->CallToFloor(2, [&served](const auto&, int) { ++served; });
  // Asks for the close, the door closes, the cabin sets off.
  for (int i = 0; i < 3; ++i) elevator->Update(0.1f);
  ASSERT_EQ(elevator->GetState(), TElevator::MovingUp);
  // The expected distance is taken from a default TElevatorConfig, so the check follows that
  // default if it changes.
  elevator->Update(0.5f);
  EXPECT_FLOAT_EQ(elevator->GetCabinY(), 500.0f - TElevatorConfig().mfLiftSpeed * 0.5f);
  for (int i = 0; i < 40; ++i) elevator->Update(0.1f);
  EXPECT_EQ(served, 1);
  // By now the elevator has run more than 40 updates, so a single line shows that the message is
  // not repeated with each one. It names both the shaft and the configuration that was looked for.
  ASSERT_EQ(messages.lines.size(), 1u);
  EXPECT_NE(messages.lines[0].find("ElevatorShaft03"), std::string::npos);
  EXPECT_NE(messages.lines[0].find("Elevator03Cfg"), std::string::npos);
}

// The generic elevator's sliding doors slide at the configured door speed,
// never slower than 0.01.
TEST(ElevatorDoors, ADoorSpeedOfZeroSlidesAtOneHundredth) {
  BuildingTest::BuildingWorld world;
  world.MakeGame(R"(<clip name="ElevatorShaft">
      <clip name="Floor00"><clip name="LeftDoor"><clip name="Image"/><clip name="Open"/>
        <clip name="Close" transx="10"/></clip>
      <clip name="RightDoor"><clip name="Image"/><clip name="Open"/><clip name="Close"/></clip>
      </clip><clip name="Elevator"><clip name="Slot00"/></clip></clip>)",
                 ShaftVariable("ElevatorShaft"));
  // A shaft name without digits has number 0, so the configuration goes there.
  world.AddElevatorConfig(0, 100.0f, 0.0f);
  // Init receives the elevator's own shared pointer, so the object must already be held by one
  // before it is set up.
  auto elevator = std::make_shared<TElevator>();
  elevator->Init(elevator, "ElevatorShaft", world.game);
  ASSERT_EQ(elevator->GetFloors().size(), 1u);
  const auto left = elevator->GetFloors()[0].leftDoor;
  ASSERT_NE(std::dynamic_pointer_cast<TSlidingDoor>(left), nullptr);
  ASSERT_NE(elevator->GetFloors()[0].rightDoor, nullptr);
  EXPECT_EQ(left->GetState(), TDoorBase::Opened);
  // The door stands at its Open marker, 0, and Close lies at 10. After one second at the lowest
  // speed it has moved just 0.01, driven by the elevator's update, which also gives the door its
  // speed.
  left->Close({});
  elevator->Update(1.0f);
  EXPECT_FLOAT_EQ(left->GetSpeed(), 0.01f);
  EXPECT_NEAR(std::dynamic_pointer_cast<TSlidingDoor>(left)->GetPosX(), 0.01f, 1e-5f);
}

}  // namespace
