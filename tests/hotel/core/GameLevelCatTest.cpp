// A guest's cat on the game's own first hotel: the mummy brings it, and
// once its luggage is in, the mummy calls for it at its door; the cat
// comes out of the mummy's room and runs through the building to the other
// room. Played on
// the endless stage, whose night does not end while the mummy walks.
#include "hotel/core/GameLevelFixture.h"

#include "clip/ClipBase.h"
#include "clip/TGraph.h"
#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelItem.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/building/TLuggage.h"
#include "hotel/building/TRequest.h"
#include "hotel/characters/THotelCatIntruder.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/characters/THotelPlayer.h"
#include "hotel/core/PathNodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using GameLevelTest::GameLevelSetUpTest;

std::int32_t KindOf(const std::shared_ptr<TRequest>& request) {
  return request && request->GetItem() ? request->GetItem()->miKind : -1;
}

class GameLevelCatTest : public GameLevelSetUpTest {
 protected:
  GameLevelCatTest() { stage = kEndlessStage; }
  void SetUp() override {
    GameLevelSetUpTest::SetUp();
    Frame(1);
    ClosePanel(OpenedPanel());
    Frame(6);
    ASSERT_EQ(hotel->GetState(), EHotelState::Play);
  }
  // The first guest that brings a cat, once it stands at its desk.
  std::shared_ptr<THotelCustomer> AwaitGuestWithCat() {
    for (int i = 0; i < 300; ++i) {
      for (const auto& guest : shift->GetCustomers()) {
        if (guest->GetCat() && !guest->IsMoving() &&
            guest->GetState() == ECustomerState::InReception)
          return guest;
      }
      Frame(1);
    }
    return nullptr;
  }
  // Frames until the guest shows a request of the kind; false when it
  // does not within a minute of play.
  bool AwaitRequest(const std::shared_ptr<THotelCustomer>& guest, std::int32_t kind) {
    for (int i = 0; i < 600; ++i) {
      if (guest->GetState() == ECustomerState::Request &&
          KindOf(guest->GetCurrentRequest()) == kind)
        return true;
      Frame(1);
    }
    return false;
  }
  // The player hands the guest's next piece of luggage in at its door.
  void DeliverLuggage(const std::shared_ptr<THotelCustomer>& guest,
                      const std::shared_ptr<THotelRoom>& room) {
    const std::shared_ptr<TLuggage> luggage = guest->GetLuggage();
    ASSERT_NE(luggage, nullptr);
    const std::shared_ptr<THotelItem> piece = luggage->TakeItem(luggage->FindFirstWaiting());
    ASSERT_NE(piece, nullptr);
    ASSERT_TRUE(hotel->GetPlayer()->AddItem(piece));
    shift->ExecuteAction(room);
  }
};

TEST_F(GameLevelCatTest, TheMummyAsksForItsCatOnceItsLuggageIsInAndTheCatRunsToTheOtherRoom) {
  const std::shared_ptr<THotelCustomer> mummy = AwaitGuestWithCat();
  ASSERT_NE(mummy, nullptr) << "a guest with a cat comes to the desk";
  const std::shared_ptr<THotelCatIntruder> cat = mummy->GetCat();
  const std::shared_ptr<THotelRoom> room = shift->GetRooms().at(2);
  room->SetCustomer(mummy);
  mummy->AssignRoom(room);
  mummy->MoveToRoom();
  ASSERT_EQ(mummy->GetState(), ECustomerState::GoingToRoom);

  for (int piece = 0; piece < 2; ++piece) {
    SCOPED_TRACE(piece);
    ASSERT_TRUE(AwaitRequest(mummy, ERequestKind::Luggage));
    EXPECT_FALSE(cat->IsLoose()) << "the cat stays in the room while the luggage comes";
    ASSERT_NO_FATAL_FAILURE(DeliverLuggage(mummy, room));
  }
  ASSERT_TRUE(AwaitRequest(mummy, ERequestKind::Cat));
  EXPECT_TRUE(cat->IsRoaming());
  // At its door the mummy calls for its cat in its Special pose.
  const Kit::ClipBase::Ptr calling = mummy->GetAnimationClip();
  ASSERT_NE(calling, nullptr) << "the mummy has a picture at its door";
  EXPECT_EQ(calling->GetName(), "AnimSpecial");
  EXPECT_TRUE(calling->IsVisible());

  // Out of its room it runs, drawn in its walk, away from Room02Def.
  const auto home = FindPathNode(hotel, "Room02Def");
  const auto other = FindPathNode(hotel, "Room01Def");
  ASSERT_NE(home, nullptr);
  ASSERT_NE(other, nullptr);
  Frame(2);
  EXPECT_TRUE(cat->IsMoving());
  EXPECT_EQ(cat->GetTargetNode(), other) << "the other room, never its own";
  const Kit::ClipBase::Ptr clip = cat->GetClip();
  ASSERT_NE(clip, nullptr);
  ASSERT_NE(clip->GetParent(), nullptr) << "the cat is in the scene";
  Frame(10);
  const Kit::KitVector2 at = clip->GetWorldPosition();
  EXPECT_GT(std::hypot(at.x - home->mX, at.y - home->mY), 50.0f) << "a second later";
  const Kit::ClipBase::Ptr walk = cat->GetAnimationClip();
  ASSERT_NE(walk, nullptr);
  EXPECT_TRUE(walk->IsVisible());
  EXPECT_EQ(walk->GetName().compare(0, 8, "AnimWalk"), 0) << walk->GetName();

  // It arrives at the other room and rests there.
  for (int i = 0; i < 300 && cat->IsMoving(); ++i) Frame(1);
  EXPECT_FALSE(cat->IsMoving());
  EXPECT_EQ(cat->GetCurrentNode(), other);
}

}  // namespace
