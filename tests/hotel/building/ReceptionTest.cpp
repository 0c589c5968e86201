#include "hotel/building/TReception.h"

#include "clip/TGraph.h"
#include "hotel/characters/THotelCustomer.h"

#include "BuildingWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Desk 0 with places 2, 0, 1 (in that file order), a waiting node for
// place 1, a place of stage bit 1 only, ids that are no place (too long,
// no digits, another desk).
const char* const kDeskClips = R"(
  <graph name="Lobby">
    <node name="A" id="Reception00Slot02" transx="120"/>
    <node name="B" id="Reception00Slot00" transx="40"/>
    <node name="C" id="Reception00Slot01Wait" transx="80" transy="30"/>
    <node name="D" id="Reception00Slot01" transx="80"/>
    <node name="E" id="Reception00Slot03" group="10"/>
    <node name="F" id="Reception00SlotXY"/>
    <node name="G" id="Reception01Slot00" transx="500"/>
  </graph>
)";

class ReceptionTest : public testing::Test {
 protected:
  void SetUp() override {
    world.MakeGame(kDeskClips);
    world.game->owner->GetScene()->mGroupMask = 1;
    desk = TReception::Create(0, world.game);
    ASSERT_NE(desk, nullptr);
  }
  std::shared_ptr<THotelCustomer> Guest() {
    guests.push_back(std::make_shared<THotelCustomer>());
    return guests.back();
  }
  // Which guest (by index in guests) holds each place; -1 when free.
  std::vector<int> Seats() const {
    std::vector<int> seats;
    for (const auto& place : desk->GetSlots()) {
      int who = -1;
      for (std::size_t g = 0; g < guests.size(); ++g) {
        if (place->mGuest.lock() == guests[g]) who = static_cast<int>(g);
      }
      seats.push_back(who);
    }
    return seats;
  }

  BuildingTest::BuildingWorld world;
  std::shared_ptr<TReception> desk;
  std::vector<std::shared_ptr<THotelCustomer>> guests;
};

using SeatList = std::vector<int>;

TEST_F(ReceptionTest, PlacesAreTheDesksNodesInNumberOrderWithTheirWaitingNodes) {
  const auto& places = desk->GetSlots();
  ASSERT_EQ(places.size(), 3u);
  EXPECT_EQ(places[0]->miNumber, 0);
  EXPECT_EQ(places[1]->miNumber, 1);
  EXPECT_EQ(places[2]->miNumber, 2);
  EXPECT_EQ(places[0]->mNode->mName, "B");
  EXPECT_EQ(places[1]->mNode->mName, "D");
  EXPECT_EQ(places[1]->mWaitNode->mName, "C");
  EXPECT_EQ(places[0]->mWaitNode, places[0]->mNode);
  EXPECT_EQ(places[2]->mWaitNode, places[2]->mNode);
  EXPECT_EQ(places[1]->mReception.lock(), desk);

  const auto other = TReception::Create(1, world.game);
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(other->GetSlots().size(), 1u);
  EXPECT_EQ(other->GetSlots()[0]->mNode->mName, "G");
  EXPECT_EQ(TReception::Create(2, world.game), nullptr);
}

TEST_F(ReceptionTest, TakeSlotSeatsGuestsFrontFirstUntilTheDeskIsFull) {
  EXPECT_EQ(desk->TakeSlot(nullptr), nullptr);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(desk->HasFreeSlot());
    const auto place = desk->TakeSlot(Guest());
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->miNumber, i);
  }
  EXPECT_FALSE(desk->HasFreeSlot());
  EXPECT_EQ(desk->TakeSlot(Guest()), nullptr);
  // A guest that is gone leaves its place free at once.
  guests[1].reset();
  EXPECT_TRUE(desk->HasFreeSlot());
  EXPECT_EQ(desk->TakeSlot(guests[3])->miNumber, 1);
}

TEST_F(ReceptionTest, AssignSlotsFillsEveryGapWithTheNearestGuestBehind) {
  struct Case {
    const char* name;
    SeatList before;  // guest index per place, -1 free
    SeatList after;
  };
  const Case cases[] = {
      {"middle leaves", {0, -1, 2}, {0, 2, -1}},
      {"two free in front", {-1, -1, 2}, {2, -1, -1}},
      {"free at the back", {0, -1, -1}, {0, -1, -1}},
      {"front leaves", {-1, 1, 2}, {1, 2, -1}},
      {"all free", {-1, -1, -1}, {-1, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    guests.clear();
    desk = TReception::Create(0, world.game);
    for (int g = 0; g < 3; ++g) Guest();
    // Every guest takes a place and is seated there, as spawning does;
    // then those the case wants gone release it.
    std::vector<std::shared_ptr<TReceptionSlot>> held;
    for (int g = 0; g < 3; ++g) {
      held.push_back(desk->TakeSlot(guests[g]));
      guests[g]->SetPlace(held.back());
    }
    for (int p = 0; p < 3; ++p) {
      if (c.before[p] == -1) held[p]->Release();
    }
    ASSERT_EQ(Seats(), c.before);
    desk->AssignSlots();
    EXPECT_EQ(Seats(), c.after);
    // A guest that moved was told its new place.
    for (int p = 0; p < 3; ++p) {
      if (c.after[p] >= 0) {
        EXPECT_EQ(guests[c.after[p]]->GetPlace(), desk->GetSlots()[p]);
      }
    }
  }
}

TEST_F(ReceptionTest, ReleaseRunsOnceAndAPlaceTakenAgainReleasesItsOldGuestFirst) {
  const auto place = desk->TakeSlot(Guest());
  place->Release();
  EXPECT_TRUE(place->IsFree());
  EXPECT_FALSE(place->mOnRelease);
  place->Release();  // nothing left to run
  EXPECT_TRUE(place->IsFree());
  EXPECT_EQ(desk->TakeSlot(Guest()), place);
}

TEST(ReceptionWithoutPlaces, IsNotMade) {
  BuildingTest::BuildingWorld world;
  world.MakeGame(R"(<graph name="G"><node name="A" id="Reception00Slot0"/></graph>)");
  EXPECT_EQ(TReception::Create(0, world.game), nullptr);
}

}  // namespace
