#include "hotel/characters/TCharacter.h"

#include "hotel/core/config/ConfigText.h"

#include "CharacterWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using CharacterTest::Node;
using CharacterTest::Where;

// The lobby (y 500) runs A, B (20 units on), C (100 further) to the shaft;
// the shaft's nodes on floors 0, 1 and 2 lead to the exit E2 on floor 2 and
// the room R beyond it. Two dead ends off A name shafts the level lacks:
// elevator 5, and floor 7 of elevator 0.
std::string Graph() {
  return Node("A", "", 300, 500, {"B", "Bad", "NoFloor"}) + Node("B", "", 320, 500, {"A", "C"}) +
         Node("C", "", 420, 500, {"B", "S0"}) +
         Node("S0", "ElevatorShaft00Floor00", 500, 500, {"C", "S1"}) +
         Node("S1", "ElevatorShaft00Floor01", 500, 300, {"S0", "S2"}) +
         Node("S2", "ElevatorShaft00Floor02", 500, 100, {"S1", "E2"}) +
         Node("E2", "", 540, 100, {"S2", "R"}) + Node("R", "Room01Def", 640, 100, {"E2"}) +
         Node("Bad", "ElevatorShaft05Floor00", 200, 500, {"A", "BadUp"}) +
         Node("BadUp", "ElevatorShaft05Floor01", 200, 300, {"Bad"}) +
         Node("NoFloor", "ElevatorShaft00Floor07", 300, 400, {"A", "NoFloorUp"}) +
         Node("NoFloorUp", "Upstairs", 300, 300, {"NoFloor"});
}

// The walker, and another rider to fill the cabin.
const char* const kWalker =
    R"(<clip name="Walker"><clip name="AnimIdle"/><clip name="AnimWalk"/></clip><clip name="Other"/>)";

class CharacterWalkTest : public testing::Test {
 protected:
  void SetUp() override {
    world.Make(Graph(), kWalker);
    walker = world.Make("Walker", 300.0f);
    walker->PlaceAtNode(world.Node("A"));
    mPrevious = SetConfigMessageSink([this](const std::string& text) { messages.push_back(text); });
  }
  void TearDown() override { SetConfigMessageSink(mPrevious); }
  std::function<void()> Count(int& calls) {
    return [&calls] { ++calls; };
  }

  CharacterTest::World world;
  std::shared_ptr<TCharacter> walker;
  std::vector<std::string> messages;

 private:
  ConfigMessageSink mPrevious;
};

TEST_F(CharacterWalkTest, MovingToTheNodeItStandsOnArrivesAtOnce) {
  int calls = 0;
  walker->MoveTo(world.Node("A"), Count(calls));
  EXPECT_EQ(calls, 1) << "before MoveTo returns";
  EXPECT_FALSE(walker->IsMoving());
  EXPECT_EQ(walker->GetCurrentNode(), world.Node("A"));
}

// Speed 300 and frames of 0.1 s: the 20-unit segment ends exactly on B, the
// other 10 units are lost, and the next segment starts in the next frame.
TEST_F(CharacterWalkTest, AFrameWalksAtMostOneSegment) {
  int calls = 0;
  walker->MoveTo(world.Node("C"), Count(calls));
  ASSERT_TRUE(walker->IsMoving());
  EXPECT_EQ(walker->GetNextNode(), world.Node("B"));
  walker->Update(0.1f);
  EXPECT_FLOAT_EQ(Where(*walker).x, 320.0f);
  EXPECT_EQ(walker->GetAction(), ECharacterAction::Walk);
  EXPECT_EQ(walker->GetDirection(), ECharacterDirection::Right);
  EXPECT_EQ(walker->GetNextNode(), world.Node("C"));
  walker->Update(0.1f);
  EXPECT_FLOAT_EQ(Where(*walker).x, 350.0f);
  walker->Update(0.1f);
  walker->Update(0.1f);
  EXPECT_FLOAT_EQ(Where(*walker).x, 410.0f);
  walker->Update(0.1f);
  EXPECT_FLOAT_EQ(Where(*walker).x, 420.0f);
  EXPECT_EQ(calls, 0) << "the arrival is the frame after the last node";
  walker->Update(0.1f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(walker->IsMoving());
  EXPECT_EQ(walker->GetAction(), ECharacterAction::Idle);
  EXPECT_EQ(walker->GetCurrentNode(), world.Node("C"));
}

TEST_F(CharacterWalkTest, ANewTargetMidWalkReplansFromTheNextNodeAndDropsTheOldArrival) {
  int first = 0;
  int second = 0;
  walker->MoveTo(world.Node("C"), Count(first));
  walker->Update(0.1f);
  walker->Update(0.1f);  // 30 units past B, 70 short of C
  walker->MoveTo(world.Node("A"), Count(second));
  EXPECT_EQ(walker->GetCurrentNode(), world.Node("C"));
  ASSERT_EQ(walker->GetPath().size(), 3u);
  EXPECT_EQ(walker->GetPath().front(), world.Node("C"));
  // The new first segment runs from C; the walker is 70 along it already.
  walker->Update(0.1f);
  EXPECT_FLOAT_EQ(Where(*walker).x, 320.0f);
  EXPECT_EQ(walker->GetDirection(), ECharacterDirection::Left);
  for (int i = 0; i < 5; ++i) walker->Update(0.1f);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(walker->GetCurrentNode(), world.Node("A"));
}

TEST_F(CharacterWalkTest, SpeedHasAFloorOfOneUnitASecond) {
  const auto slow = world.Make("Walker", 0.5f);
  slow->PlaceAtNode(world.Node("A"));
  slow->MoveTo(world.Node("B"), {});
  slow->Update(1.0f);
  EXPECT_FLOAT_EQ(Where(*slow).x, 301.0f);
}

TEST_F(CharacterWalkTest, ActionNoneSwitchesTheWholeUpdateOffPinningIncluded) {
  walker->GetClip()->SetPosition(0.0f, 0.0f);
  walker->SetAction(ECharacterAction::None, ECharacterAction::None);
  walker->Update(0.1f);
  EXPECT_FLOAT_EQ(Where(*walker).x, 0.0f);
  walker->SetAction(ECharacterAction::Idle, ECharacterAction::None);
  walker->Update(0.1f);
  EXPECT_FLOAT_EQ(Where(*walker).x, 300.0f) << "a standing character is pinned to its node";
  walker->PlaceAt(10.0f, 20.0f);
  walker->Update(0.1f);
  EXPECT_FLOAT_EQ(Where(*walker).y, 20.0f) << "a detached character stays where it was put";
}

TEST_F(CharacterWalkTest, APausedWalkStandsStillUntilResumed) {
  walker->MoveTo(world.Node("C"), {});
  walker->Update(0.05f);
  walker->Pause();
  EXPECT_EQ(walker->GetAction(), ECharacterAction::Idle);
  walker->Update(0.1f);
  EXPECT_FLOAT_EQ(Where(*walker).x, 315.0f);
  walker->Resume();
  walker->Update(0.01f);
  EXPECT_FLOAT_EQ(Where(*walker).x, 318.0f);
}

TEST_F(CharacterWalkTest, ANodeReachedAnswerOfFalseEndsTheWalkThere) {
  std::vector<std::string> asked;
  walker->SetNodeReachedCallback(
      [&asked](const std::shared_ptr<TCharacter>&, const TCharacter::NodePtr& from,
               const TCharacter::NodePtr& reached, const TCharacter::NodePtr& next) {
        asked.push_back(from->mName + reached->mName + (next ? next->mName : "-"));
        return reached->mName != "C";
      });
  int calls = 0;
  walker->MoveTo(world.Node("S0"), Count(calls));
  for (int i = 0; i < 6; ++i) walker->Update(0.1f);
  EXPECT_EQ(asked, (std::vector<std::string>{"ABC", "BCS0"}));
  EXPECT_FALSE(walker->IsMoving());
  EXPECT_EQ(walker->GetCurrentNode(), world.Node("C"));
  EXPECT_EQ(walker->GetAction(), ECharacterAction::Idle);
  EXPECT_FLOAT_EQ(Where(*walker).x, 420.0f);
  EXPECT_EQ(calls, 1);
}

TEST_F(CharacterWalkTest, APathStartingInTheShaftNeverMoves) {
  walker->PlaceAtNode(world.Node("S2"));
  walker->MoveTo(world.Node("R"), {});
  ASSERT_TRUE(walker->IsMoving());
  world.Step(*walker, 20);
  EXPECT_FLOAT_EQ(Where(*walker).x, 500.0f);
  EXPECT_TRUE(walker->IsMoving());
  EXPECT_EQ(world.elevator->GetRequestCount(), 0u);
}

// Through the shaft from floor 0 to floor 2: the run S0, S1, S2 collapses
// to one call at floor 0 and one ride to floor 2; the walker steps out at
// the node after the shaft and walks on to the room.
TEST_F(CharacterWalkTest, TheShaftRunIsOneRideFromTheEntryFloorToTheLastShaftNode) {
  int calls = 0;
  walker->MoveTo(world.Node("R"), Count(calls));
  for (int i = 0; i < 30 && !walker->IsWaitingForElevator(); ++i) walker->Update(0.1f);
  ASSERT_TRUE(walker->IsWaitingForElevator());
  EXPECT_EQ(walker->GetAction(), ECharacterAction::Idle);
  EXPECT_FLOAT_EQ(Where(*walker).x, 420.0f) << "waits at the node before the shaft";
  ASSERT_EQ(walker->GetPath().size(), 3u);
  EXPECT_EQ(walker->GetPath().front(), world.Node("S2"));
  EXPECT_EQ(world.elevator->GetRequestCount(), 1u);

  world.Step(*walker, 1);
  ASSERT_TRUE(walker->IsInElevator());
  EXPECT_FALSE(walker->IsWaitingForElevator());
  EXPECT_EQ(world.elevator->GetSlots()[0].occupant, walker->GetClip());
  EXPECT_EQ(world.Clip("Walker"), nullptr) << "the clip rides in the cabin";

  std::vector<int> floors;
  for (int i = 0; i < 100 && walker->IsInElevator(); ++i) {
    world.elevator->Update(0.1f);
    if (floors.empty() || floors.back() != world.elevator->GetCurrentFloor())
      floors.push_back(world.elevator->GetCurrentFloor());
    if (walker->IsInElevator()) walker->Update(0.1f);
  }
  ASSERT_FALSE(walker->IsInElevator());
  EXPECT_EQ(floors.back(), 2);
  EXPECT_TRUE(world.elevator->HasFreeSlots(2)) << "the slot was released at the destination";
  EXPECT_EQ(world.Clip("Walker"), walker->GetClip()) << "back in the characters' layer";
  EXPECT_FLOAT_EQ(Where(*walker).x, 540.0f);
  EXPECT_FLOAT_EQ(Where(*walker).y, 100.0f);
  EXPECT_EQ(walker->GetDirection(), ECharacterDirection::Right);
  world.Step(*walker, 10);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(walker->GetCurrentNode(), world.Node("R"));
}

// A walk whose target is a shaft node steps out of the cabin onto that very
// node and arrives there.
TEST_F(CharacterWalkTest, AWalkEndingInTheShaftArrivesOnItsLastNode) {
  int calls = 0;
  walker->MoveTo(world.Node("S2"), Count(calls));
  for (int i = 0; i < 200 && walker->IsMoving(); ++i) world.Step(*walker, 1);
  EXPECT_FALSE(walker->IsMoving());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(walker->GetCurrentNode(), world.Node("S2"));
  EXPECT_FLOAT_EQ(Where(*walker).y, 100.0f);
  EXPECT_TRUE(world.elevator->HasFreeSlots(2));
}

TEST_F(CharacterWalkTest, AFullCabinIsCalledAgainUntilThereIsRoom) {
  ASSERT_EQ(world.elevator->TakeSlot(world.Clip("Other"), 2), 0);
  walker->MoveTo(world.Node("R"), {});
  for (int i = 0; i < 40; ++i) world.Step(*walker, 1);
  EXPECT_TRUE(walker->IsWaitingForElevator());
  EXPECT_EQ(world.elevator->GetRequestCount(), 1u) << "called again, once";
  world.elevator->ReleaseSlot(0, true);
  world.Step(*walker, 2);
  EXPECT_TRUE(walker->IsInElevator());
}

TEST_F(CharacterWalkTest, StoppingARiderReleasesItsSlotAtOnce) {
  walker->MoveTo(world.Node("R"), {});
  for (int i = 0; i < 40 && !walker->IsInElevator(); ++i) world.Step(*walker, 1);
  ASSERT_TRUE(walker->IsInElevator());
  world.Step(*walker, 3);
  ASSERT_NE(world.elevator->GetState(), TElevator::Idle);
  walker->PlaceAtNode(world.Node("A"));
  EXPECT_FALSE(walker->IsInElevator());
  EXPECT_TRUE(world.elevator->HasFreeSlots(2));
  EXPECT_EQ(world.Clip("Walker"), walker->GetClip());
  // The ride still arrives; its release finds the slot free.
  for (int i = 0; i < 100; ++i) world.Step(*walker, 1);
  EXPECT_EQ(walker->GetCurrentNode(), world.Node("A"));
  EXPECT_FLOAT_EQ(Where(*walker).x, 300.0f);
}

// Its ride still arrives at the old destination: it must not throw out
// whoever has taken the slot since.
TEST_F(CharacterWalkTest, ARiderThatLeftEarlyLeavesTheNextRidersSlotAlone) {
  walker->MoveTo(world.Node("R"), {});
  for (int i = 0; i < 40 && !walker->IsInElevator(); ++i) world.Step(*walker, 1);
  ASSERT_TRUE(walker->IsInElevator());
  // Out again before the cabin leaves, and another takes its place.
  walker->PlaceAtNode(world.Node("A"));
  const auto other = world.Clip("Other");
  ASSERT_EQ(world.elevator->TakeSlot(other, 1), 0) << "the freed slot is taken";
  for (int i = 0; i < 100; ++i) world.Step(*walker, 1);
  EXPECT_EQ(world.elevator->GetSlots()[0].occupant, other)
      << "the old ride's arrival leaves the new rider in its slot";
}

// Sent elsewhere while it waits for the cabin, the walker gives the wait
// up where it stands and walks from there; the cabin's later visit does
// not take it in.
TEST_F(CharacterWalkTest, ANewTargetWhileWaitingForTheCabinWalksFromWhereItStands) {
  int calls = 0;
  walker->MoveTo(world.Node("R"), {});
  for (int i = 0; i < 30 && !walker->IsWaitingForElevator(); ++i) walker->Update(0.1f);
  ASSERT_TRUE(walker->IsWaitingForElevator());
  walker->MoveTo(world.Node("A"), Count(calls));
  EXPECT_FALSE(walker->IsWaitingForElevator());
  float leftmost = Where(*walker).x;
  for (int i = 0; i < 100; ++i) {
    world.Step(*walker, 1);
    EXPECT_FALSE(walker->IsInElevator()) << "frame " << i;
    EXPECT_LE(Where(*walker).x, leftmost + 0.01f) << "walks back, never jumps ahead";
    leftmost = std::min(leftmost, Where(*walker).x);
  }
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(walker->GetCurrentNode(), world.Node("A"));
  EXPECT_FLOAT_EQ(Where(*walker).x, 300.0f);
}

// Sent back down while it rides up, the rider steps out where the ride
// ends, at the node after the shaft, and takes the cabin down again.
TEST_F(CharacterWalkTest, ANewTargetWhileRidingStepsOutAtTheRidesFloorAndWalksOn) {
  int calls = 0;
  walker->MoveTo(world.Node("R"), {});
  for (int i = 0; i < 40 && !walker->IsInElevator(); ++i) world.Step(*walker, 1);
  ASSERT_TRUE(walker->IsInElevator());
  walker->MoveTo(world.Node("A"), Count(calls));
  for (int i = 0; i < 100 && walker->IsInElevator(); ++i) world.Step(*walker, 1);
  ASSERT_FALSE(walker->IsInElevator());
  EXPECT_FLOAT_EQ(Where(*walker).x, 540.0f) << "out at the exit, no jump";
  EXPECT_FLOAT_EQ(Where(*walker).y, 100.0f);
  for (int i = 0; i < 300 && calls == 0; ++i) world.Step(*walker, 1);
  EXPECT_EQ(calls, 1) << "down again and on to the target";
  EXPECT_EQ(walker->GetCurrentNode(), world.Node("A"));
  EXPECT_FLOAT_EQ(Where(*walker).y, 500.0f);
}

TEST_F(CharacterWalkTest, ARiderThatIsGoneStillFreesItsSlotAtTheDestination) {
  walker->MoveTo(world.Node("R"), {});
  for (int i = 0; i < 40 && !walker->IsInElevator(); ++i) world.Step(*walker, 1);
  ASSERT_TRUE(walker->IsInElevator());
  const std::weak_ptr<TCharacter> weak = walker;
  walker.reset();
  EXPECT_TRUE(weak.expired()) << "the elevator's calls do not keep it alive";
  for (int i = 0; i < 100; ++i) world.elevator->Update(0.1f);
  EXPECT_TRUE(world.elevator->HasFreeSlots(2));
}

// An elevator the level lacks, or a floor its elevator lacks: the walk
// ends before the shaft with a message, and nobody waits for ever.
TEST_F(CharacterWalkTest, AShaftTheLevelDoesNotHaveIsRefused) {
  for (const char* target : {"BadUp", "NoFloorUp"}) {
    SCOPED_TRACE(target);
    messages.clear();
    walker->PlaceAtNode(world.Node("A"));
    int calls = 0;
    walker->MoveTo(world.Node(target), Count(calls));
    ASSERT_TRUE(walker->IsMoving());
    world.Step(*walker, 3);
    EXPECT_FALSE(walker->IsMoving());
    EXPECT_FALSE(walker->IsWaitingForElevator());
    EXPECT_EQ(walker->GetCurrentNode(), world.Node("A"));
    EXPECT_EQ(walker->GetAction(), ECharacterAction::Idle);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(world.elevator->GetRequestCount(), 0u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Walker"), std::string::npos) << messages[0];
    EXPECT_NE(
        messages[0].find(world.Node(target) == world.Node("BadUp") ? "ElevatorShaft05Floor00"
                                                                   : "ElevatorShaft00Floor07"),
        std::string::npos)
        << messages[0];
  }
}

TEST_F(CharacterWalkTest, ATargetTheLevelDoesNotHaveChangesNothingButSaysSo) {
  int calls = 0;
  walker->MoveTo(nullptr, Count(calls));
  EXPECT_FALSE(walker->IsMoving());
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(messages.size(), 1u);
  walker->MoveTo(world.Node("C"), Count(calls));
  walker->Update(0.1f);
  walker->MoveTo(nullptr, {});
  EXPECT_TRUE(walker->IsMoving()) << "as without a route, the walk goes on";
  for (int i = 0; i < 8; ++i) walker->Update(0.1f);
  EXPECT_EQ(walker->GetCurrentNode(), world.Node("C"));
  EXPECT_EQ(calls, 0) << "its arrival was dropped";
}

}  // namespace
