// A guest's cat on the game's own first hotel: the mummy brings it, and
// once the player has fetched its luggage from the store and brought it up,
// the mummy calls for it at its door; the cat comes out of the mummy's room
// and runs through the building to another room, where the player
// catches it. Played on
// the endless stage, whose night does not end while the mummy walks.
#include "hotel/core/GameLevelFixture.h"

#include "clip/ClipBase.h"
#include "clip/TGraph.h"
#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelItem.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/building/TLuggage.h"
#include "hotel/building/TLuggageStore.h"
#include "hotel/building/TRequest.h"
#include "hotel/characters/THotelCatIntruder.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/characters/THotelPlayer.h"
#include "hotel/core/DrawnArea.h"
#include "hotel/core/PathNodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using GameLevelTest::GameLevelSetUpTest;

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
  // A click as the player makes it: the pointer comes, the button goes
  // down and up.
  void Click(const Kit::KitVector2& at) {
    const int x = static_cast<int>(at.x);
    const int y = static_cast<int>(at.y);
    hotel->OnDrag(x, y);
    hotel->OnPress(x, y);
    hotel->OnRelease(x, y, 0);
  }
  // Frames until the player has done every queued action; false when he
  // has not within a minute of play.
  bool AwaitActionsDone() {
    for (int i = 0; i < 600 && !shift->GetActionQueue()->empty(); ++i) Frame(1);
    return shift->GetActionQueue()->empty();
  }
};

TEST_F(GameLevelCatTest, TheMummyAsksForItsCatOnceItsLuggageIsInAndTheCatRunsToAnotherRoom) {
  const std::shared_ptr<THotelCustomer> mummy = AwaitGuestWithCat();
  ASSERT_NE(mummy, nullptr) << "a guest with a cat comes to the desk";
  const std::shared_ptr<THotelCatIntruder> cat = mummy->GetCat();
  const std::shared_ptr<THotelRoom> room = shift->GetRooms().at(2);
  room->SetCustomer(mummy);
  mummy->AssignRoom(room);
  mummy->MoveToRoom();
  ASSERT_EQ(mummy->GetState(), ECustomerState::GoingToRoom);

  // A click on the luggage in the store sends the player for a piece; a
  // second one, once he has it, for the other.
  const std::shared_ptr<TLuggage> luggage = mummy->GetLuggage();
  ASSERT_NE(luggage, nullptr);
  const Kit::KitVector2 icon = luggage->GetIconClip()->GetWorldPosition();
  for (std::size_t piece = 1; piece <= 2; ++piece) {
    SCOPED_TRACE(piece);
    Click({icon.x + 20.0f, icon.y + 20.0f});
    EXPECT_EQ(shift->GetActionQueue()->size(), 1u) << "the click queued the errand";
    ASSERT_TRUE(AwaitActionsDone());
    EXPECT_EQ(luggage->CountTaken(), piece) << "one piece per errand";
    EXPECT_TRUE(hotel->GetPlayer()->HasItem(luggage->GetSlotItem(piece - 1)));
  }
  // At its door the mummy asks for one piece after the other; each is
  // brought up by an errand to its room.
  for (int piece = 0; piece < 2; ++piece) {
    SCOPED_TRACE(piece);
    ASSERT_TRUE(AwaitRequest(mummy, ERequestKind::Luggage));
    EXPECT_FALSE(cat->IsLoose()) << "the cat stays in the room while the luggage comes";
    const std::shared_ptr<TRequest> request = mummy->GetCurrentRequest();
    shift->QueueAction("Room02Def", {}, nullptr);
    ASSERT_TRUE(AwaitActionsDone());
    EXPECT_TRUE(request->IsFinished()) << "the piece was handed over";
  }
  // Once the Cat request comes, the cat runs out of the mummy's room,
  // drawn in its walk, to another room of the stage (the endless stage
  // has a third one beside the mummy's).
  for (int i = 0; i < 100 && !cat->IsMoving(); ++i) Frame(1);
  ASSERT_TRUE(cat->IsMoving());
  EXPECT_EQ(KindOf(mummy->GetCurrentRequest()), ERequestKind::Cat);
  const auto home = FindPathNode(hotel, "Room02Def");
  ASSERT_NE(home, nullptr);
  const auto target = cat->GetTargetNode();
  ASSERT_NE(target, nullptr);
  EXPECT_TRUE(target->mId == "Room01Def" || target->mId == "Room03Def") << target->mId;
  const Kit::ClipBase::Ptr clip = cat->GetClip();
  ASSERT_NE(clip, nullptr);
  ASSERT_NE(clip->GetParent(), nullptr) << "the cat is in the scene";
  Frame(3);
  const Kit::KitVector2 at = clip->GetWorldPosition();
  EXPECT_GT(std::hypot(at.x - home->mX, at.y - home->mY), 20.0f) << "it has left its room";
  const Kit::ClipBase::Ptr walk = cat->GetAnimationClip();
  ASSERT_NE(walk, nullptr);
  EXPECT_TRUE(walk->IsVisible());
  EXPECT_EQ(walk->GetName().compare(0, 8, "AnimWalk"), 0) << walk->GetName();

  // At its door the mummy calls for its cat in its Special pose.
  ASSERT_TRUE(AwaitRequest(mummy, ERequestKind::Cat));
  const Kit::ClipBase::Ptr calling = mummy->GetAnimationClip();
  ASSERT_NE(calling, nullptr) << "the mummy has a picture at its door";
  EXPECT_EQ(calling->GetName(), "AnimSpecial");
  EXPECT_TRUE(calling->IsVisible());

  // It arrives at that room and rests there, where a click on it
  // sends the player to catch it.
  for (int i = 0; i < 300 && cat->IsMoving(); ++i) Frame(1);
  ASSERT_FALSE(cat->IsMoving());
  EXPECT_EQ(cat->GetCurrentNode(), target);
  // Resting, it is taken where it is drawn, and its pale rim shows it
  // against the dark doors and walls.
  Frame(1);
  const DrawnArea::Box drawn = DrawnArea::Frame(mGraphics).Drawn(clip);
  DrawnArea::ExpectClickableAsDrawn("cat", drawn, [&](int x, int y) { return cat->HitTest(x, y); });
  DrawnArea::ExpectStandsOut("cat", drawn);
  const Kit::KitVector2 resting = clip->GetWorldPosition();
  Click({resting.x, resting.y - 8.0f});
  EXPECT_FALSE(cat->IsRoaming()) << "picked, it waits for the player";
  ASSERT_TRUE(AwaitActionsDone());
  EXPECT_TRUE(cat->IsCaught());
  EXPECT_TRUE(hotel->GetPlayer()->HasItem(cat->GetItem()));
}

}  // namespace
