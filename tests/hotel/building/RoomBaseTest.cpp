/*
 * Runs a TRoomBase with real sliding doors and checks how its queued door commands advance, how
 * doors are sorted and found, and where clips are looked up. OpenDoors and CloseDoors only queue a
 * command; Update then sends it to the doors, moves them and runs the callbacks once the doors
 * have arrived. Note gives callbacks that append a number to order, so that vector shows which
 * commands completed and in what sequence. The tests advance time by hand, with steps chosen
 * against a slide of one second.
 */
#include "hotel/building/TRoomBase.h"
#include "hotel/building/TSlidingDoor.h"

#include "clip/Clip.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Kit::Clip;
using Kit::ClipBase;

namespace {

// A sliding door clip named name whose slide of 300 takes one second at
// the speed set below.
ClipBase::Ptr DoorClip(const std::string& name) {
  ClipBase::Ptr door = Clip::CreateDetached(name);
  door->AddChild(Clip::CreateDetached("Image"));
  door->AddChild(Clip::CreateDetached("Open"))->SetPosition(300.0f, 0.0f);
  door->AddChild(Clip::CreateDetached("Close"));
  return door;
}

class RoomBaseTest : public testing::Test {
 protected:
  void SetUp() override {
    level = Clip::CreateDetached("_root");
    definition = level->AddChild(Clip::CreateDetached("Room01"));
    // The overlay is a sibling of the definition, not its child, and carries the definition's name
    // with Overlay added.
    level->AddChild(Clip::CreateDetached("Room01Overlay"));
    room = std::make_shared<TRoomBase>();
    room->Init(room, nullptr, definition, nullptr);
  }
  // The parameter order is the door's sort key and hides the member order, which records
  // callbacks.
  std::shared_ptr<TSlidingDoor> AddDoor(const std::string& name, int order) {
    // The scene keeps a door's clip; here the test does.
    clips.push_back(DoorClip(name));
    auto door = TSlidingDoor::Create(clips.back(), nullptr, TDoorBase::Closed);
    door->SetSpeed(300.0f);
    room->AddDoor(door, order);
    return door;
  }
  std::function<void()> Note(int id) {
    return [this, id] { order.push_back(id); };
  }

  ClipBase::Ptr level;
  ClipBase::Ptr definition;
  std::shared_ptr<TRoomBase> room;
  std::vector<ClipBase::Ptr> clips;
  std::vector<int> order;
};

TEST_F(RoomBaseTest, CommandsOfOneKindCompleteTogetherOnceEveryDoorIsThere) {
  const auto left = AddDoor("LeftDoor", 0);
  const auto right = AddDoor("RightDoor", 0);
  room->OpenDoors(Note(1));
  room->OpenDoors(Note(2));
  room->CloseDoors(Note(3));
  // Commands 1 and 2 are of one kind and are served together, while 3 waits behind them. This
  // update only sends the command; the next two move the doors 150 each, which completes the slide
  // of 300.
  room->Update(0.5f);
  // The first update sends the doors their commands; they move from the
  // next one.
  EXPECT_TRUE(room->AreDoorsOpening());
  room->Update(0.5f);
  EXPECT_TRUE(order.empty());
  room->Update(0.5f);
  EXPECT_TRUE(room->AreDoorsOpen());
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  // The one command left is the close, which is sent on the next update.
  EXPECT_EQ(room->GetCommandCount(), 1u);
  EXPECT_EQ(left->GetState(), TDoorBase::Opened);
  room->Update(0.5f);
  EXPECT_TRUE(room->AreDoorsClosing());
  room->Update(0.5f);
  room->Update(0.5f);
  EXPECT_TRUE(room->AreDoorsClosed());
  EXPECT_EQ(right->GetState(), TDoorBase::Closed);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(RoomBaseTest, AnOpenDoorCountsAtOnceAndAClosingDoorFinishesFirst) {
  const auto open = AddDoor("LeftDoor", 0);
  const auto closing = AddDoor("RightDoor", 0);
  open->SetState(TDoorBase::Opened);
  closing->SetState(TDoorBase::Opened);
  closing->Close({});
  // Half a second covers 150 of the 300, so the door is caught halfway and needs another half
  // second to close.
  closing->Update(0.5f);
  ASSERT_EQ(closing->GetState(), TDoorBase::Closing);
  room->OpenDoors(Note(1));
  // A step of zero sends the command without moving anything. The left door is open already, but
  // the callback has to wait for the right one.
  room->Update(0.0f);
  EXPECT_TRUE(order.empty());
  room->Update(0.5f);  // the close ends
  EXPECT_EQ(closing->GetState(), TDoorBase::Closed);
  room->Update(1.0f);  // and the door slides back open
  EXPECT_EQ(order, std::vector<int>{1});
}

TEST_F(RoomBaseTest, ARoomWithoutDoorsCompletesEveryCommandOnItsNextUpdate) {
  room->CloseDoors(Note(1));
  room->OpenDoors(Note(2));
  // With no doors, open and closed both hold, since no door contradicts either, while opening does
  // not.
  EXPECT_TRUE(room->AreDoorsOpen());
  EXPECT_TRUE(room->AreDoorsClosed());
  EXPECT_FALSE(room->AreDoorsOpening());
  // Even a step of zero completes a command here. The two commands differ in kind, so they take
  // one update each.
  room->Update(0.0f);
  EXPECT_EQ(order, std::vector<int>{1});
  room->Update(0.0f);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(RoomBaseTest, AddDoorSortsByOrderDescendingKeepingTheOrderAdded) {
  const auto first = AddDoor("ADoor", 2);
  const auto second = AddDoor("BDoor", 0);
  const auto third = AddDoor("CDoor", 2);
  // A negative order is raised to 0. The keys are then 2, 0, 2, 0, which sorts to A, C, B, D:
  // equal keys stay in the order added.
  const auto negative = AddDoor("DDoor", -5);
  const auto& doors = room->GetDoors();
  ASSERT_EQ(doors.size(), 4u);
  EXPECT_EQ(doors[0].door, first);
  EXPECT_EQ(doors[1].door, third);
  EXPECT_EQ(doors[2].door, second);
  EXPECT_EQ(doors[3].door, negative);
  EXPECT_EQ(doors[3].order, 0);
  // The lookup takes the name without its Door ending, so "C" finds CDoor.
  EXPECT_EQ(room->FindDoor("C"), third);
  EXPECT_EQ(room->FindDoor("E"), nullptr);
}

TEST_F(RoomBaseTest, OneDoorByNameRunsTheCallbackAtOnceWhenItIsThere) {
  AddDoor("LeftDoor", 0)->SetState(TDoorBase::Opened);
  EXPECT_TRUE(room->OpenDoor("Left", Note(1)));
  EXPECT_EQ(order, std::vector<int>{1});
  // No door has this name, so the call returns false and its callback is dropped; 2 is missing
  // from order at the end.
  EXPECT_FALSE(room->OpenDoor("Right", Note(2)));
  EXPECT_TRUE(room->CloseDoor("Left", Note(3)));
  // The open door has the whole slide of 300 to travel, which takes this one second; only then
  // does callback 3 run.
  room->Update(1.0f);
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

TEST_F(RoomBaseTest, FindClipLooksInTheDefinitionFirstThenTheLayersThenItsRoom) {
  definition->AddChild(Clip::CreateDetached("Star00"));
  room->GetOverlayClip()->AddChild(Clip::CreateDetached("Star00"));
  room->GetOverlayClip()->AddChild(Clip::CreateDetached("Flowers"));
  definition->AddChild(Clip::CreateDetached("Room"))->AddChild(Clip::CreateDetached("Bed"));
  // Both Star00 clips have the same name, so the parent is what tells which of them was found.
  EXPECT_EQ(room->FindClip("Star00")->GetParent(), definition);
  EXPECT_EQ(room->FindClip("Flowers")->GetParent(), room->GetOverlayClip());
  // Bed is not a direct child of the definition; it is reached through the child named Room.
  EXPECT_EQ(room->FindClip("Bed")->GetName(), "Bed");
  EXPECT_EQ(room->FindClip("Missing"), nullptr);
  EXPECT_EQ(room->GetDoorsClip(), nullptr);
  EXPECT_FALSE(room->HitTest(10, 10));
}

TEST_F(RoomBaseTest, ColourKindReachesEveryDoor) {
  const auto left = AddDoor("LeftDoor", 0);
  const auto right = AddDoor("RightDoor", 1);
  room->SetColorKind(4);
  EXPECT_EQ(room->GetColorKind(), 4);
  EXPECT_EQ(left->GetColorKind(), 4);
  EXPECT_EQ(right->GetColorKind(), 4);
}

}  // namespace
