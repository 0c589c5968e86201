// A guest's stay on the game's stage 0: given a free room, it frees its
// desk place and sets off. And the hotel's drive of the requests the
// guests hand it.
#include "hotel/core/GameLevelFixture.h"

#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelItem.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/building/TLuggage.h"
#include "hotel/building/TLuggageStore.h"
#include "hotel/building/TRequest.h"
#include "hotel/characters/THotelCatIntruder.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/characters/THotelPlayer.h"
#include "hotel/core/TPatience.h"
#include "hotel/core/TTutorial.h"

#include "app/core/KitVector2.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "graphics/Graphics.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "graphics/Graphics.h"
#include "menu/ClipAnimationHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <algorithm>
#include <memory>
#include <string>

namespace {

using GameLevelTest::GameLevelSetUpTest;

class GuestStayTest : public GameLevelSetUpTest {
 protected:
  // The briefing closed and play begun, with the first night's tutorial
  // skipped (it would hold the guests' requests back), until the first
  // guest arrives; null when none comes within a minute.
  std::shared_ptr<THotelCustomer> PlayUntilAGuestArrives() {
    Step(1);
    ClosePanel(OpenedPanel());
    Step(6);
    EXPECT_EQ(hotel->GetState(), EHotelState::Play);
    if (const auto tutorial = hotel->GetTutorial()) tutorial->Skip();
    for (int i = 0; i < 600 && shift->GetCustomers().empty(); ++i) Step(1);
    return shift->GetCustomers().empty() ? nullptr : shift->GetCustomers().front();
  }
  // Through the hotel's own input: pressed where the guest's picture
  // stands, dragged onto the room's door and let go.
  void DragOnto(const std::shared_ptr<THotelCustomer>& guest,
                const std::shared_ptr<THotelRoom>& room) {
    const Kit::KitVector2 feet = guest->GetClip()->GetWorldPosition();
    bool grabbed = false;
    for (int dy = 0; dy <= 120 && !grabbed; dy += 5) {
      const int x = static_cast<int>(feet.x);
      const int y = static_cast<int>(feet.y) - dy;
      hotel->OnDrag(x, y);
      grabbed = hotel->OnPress(x, y) && shift->GetDraggedGuest() == guest;
    }
    ASSERT_TRUE(grabbed) << "the guest is picked up";
    const Kit::KitVector2 door = room->GetDefinitionClip()->GetWorldPosition();
    const int dropX = static_cast<int>(door.x) + 38;
    const int dropY = static_cast<int>(door.y) + 67;
    hotel->OnDrag(dropX, dropY);
    hotel->OnRelease(dropX, dropY, 0);
  }
};

TEST_F(GuestStayTest, AGuestGivenARoomLeavesTheDeskAndSetsOffWithItsReceptionRequestOpen) {
  const std::shared_ptr<THotelCustomer> guest = PlayUntilAGuestArrives();
  ASSERT_NE(guest, nullptr) << "a guest arrives";
  const auto room = shift->GetRooms().begin()->second;
  ASSERT_EQ(guest->GetState(), ECustomerState::InReception);
  const auto reception = guest->GetCurrentRequest();
  ASSERT_EQ(KindOf(reception), ERequestKind::Reception);

  room->SetCustomer(guest);
  guest->AssignRoom(room);
  guest->MoveToRoom();
  EXPECT_EQ(guest->GetState(), ECustomerState::GoingToRoom);
  EXPECT_EQ(guest->GetPlace(), nullptr) << "the desk place is free while the guest walks";
  Step(20);
  EXPECT_TRUE(guest->IsMoving()) << "on its way";
  EXPECT_FALSE(reception->IsFinished()) << "the Reception request runs during the walk";
}

// A waiting guest is pressed where its picture is drawn: from its feet up
// to the top of its head, and nowhere above it.
TEST_F(GuestStayTest, AWaitingGuestIsHitWhereItsPictureIsDrawn) {
  const std::shared_ptr<THotelCustomer> guest = PlayUntilAGuestArrives();
  ASSERT_NE(guest, nullptr) << "a guest arrives";
  Step(30);
  ASSERT_EQ(guest->GetState(), ECustomerState::InReception);
  const Kit::KitVector2 feet = guest->GetClip()->GetWorldPosition();
  const int height = static_cast<int>(guest->GetHitHeight());
  ASSERT_GT(height, 0);
  const auto picture = Kit::FindImageClip(guest->GetAnimationClip(), false);
  ASSERT_NE(picture, nullptr);
  // A picture stands on its centre: half its height above the feet.
  EXPECT_FLOAT_EQ(picture->GetWorldPosition().y, feet.y - height / 2.0f);
  int top = 1 << 20, bottom = -(1 << 20);
  for (int y = static_cast<int>(feet.y) - 3 * height; y < feet.y + height; ++y)
    if (guest->HitTest(static_cast<int>(feet.x), y)) {
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  EXPECT_EQ(bottom, static_cast<int>(feet.y) - 1) << "hit down to the feet";
  EXPECT_EQ(top, static_cast<int>(feet.y) - height) << "and up to the top of the picture";
}

// The whole stay of a guest nobody serves, through the hotel's own input:
// dragged from the desk onto a free room, it walks there, enters, asks for
// its luggage, loses its patience over it, and once the last heart is gone
// it leaves; the room's cleaning takes it out of the hotel, and the shift
// ends only after the last guest has gone.
TEST_F(GuestStayTest, AGuestDroppedOnAFreeRoomStaysAsksWaitsAndLeavesWhenItsPatienceIsOver) {
  const std::shared_ptr<THotelCustomer> guest = PlayUntilAGuestArrives();
  ASSERT_NE(guest, nullptr) << "a guest arrives";
  const auto room = shift->GetRooms().at(2);
  ASSERT_EQ(room->GetCustomer(), nullptr) << "room 2 is free";

  // Pressed where its picture stands, dragged onto room 2 and let go.
  DragOnto(guest, room);
  ASSERT_EQ(room->GetCustomer(), guest) << "the drop gives the room";
  EXPECT_EQ(guest->GetState(), ECustomerState::GoingToRoom);

  // The walk, the lift and the doors.
  for (int i = 0; i < 3000 && guest->GetState() == ECustomerState::GoingToRoom; ++i) Frame();
  ASSERT_NE(guest->GetState(), ECustomerState::GoingToRoom) << "it reached its room";
  // In, the Reception request closed, and out again for its first request.
  for (int i = 0; i < 100 && guest->GetState() != ECustomerState::Request; ++i) Frame();
  ASSERT_EQ(guest->GetState(), ECustomerState::Request);
  EXPECT_EQ(KindOf(guest->GetCurrentRequest()), ERequestKind::Luggage);
  const std::int32_t hearts = guest->GetPatience()->miLevel;

  // Nobody brings the luggage: the patience runs out heart by heart.
  for (int i = 0; i < 3000 && guest->GetPatience()->miLevel == hearts; ++i) Frame();
  EXPECT_LT(guest->GetPatience()->miLevel, hearts) << "a heart lost while it waits";
  EXPECT_EQ(guest->GetState(), ECustomerState::Request);
  for (int i = 0; i < 3000 && guest->GetState() != ECustomerState::Lost; ++i) Frame();
  ASSERT_EQ(guest->GetState(), ECustomerState::Lost);
  // Lost before the clock is three seconds past zero, the guest waits for
  // its room's laundry to be fetched; past that it leaves without it.
  if (shift->GetTimeLeft() >= -3.0f) {
    EXPECT_EQ(KindOf(guest->GetCurrentRequest()), ERequestKind::Laundry)
        << "its room is to be cleaned";
    EXPECT_EQ(hotel->GetState(), EHotelState::Play) << "the shift waits for its guests";
    guest->GetCurrentRequest()->Complete();
  } else {
    Frame();
  }
  EXPECT_EQ(room->GetCustomer(), nullptr) << "the room is free again";

  // The guest is gone; so are the others, who waited in vain at the desk,
  // and then the shift is over: with every guest of the night come and
  // gone, before its clock runs out.
  Frame();
  for (int i = 0; i < 3000 && !shift->GetCustomers().empty(); ++i) Frame();
  EXPECT_TRUE(shift->GetCustomers().empty()) << "every guest has left";
  EXPECT_GT(shift->GetTimeLeft(), 0.0f) << "the clock still runs";
  EXPECT_EQ(hotel->GetState(), EHotelState::Play);
  for (int i = 0; i < 40 && hotel->GetState() == EHotelState::Play; ++i) Frame();
  EXPECT_EQ(hotel->GetState(), EHotelState::Results);
}

// A guest that loses its last heart at the desk takes its luggage along,
// out of the player's hands too, frees its place on the rack, says
// goodbye, drops its request, and its cat goes with it; without a room
// to clean it is gone once its leaving animation is over.
TEST_F(GuestStayTest, ALostGuestTakesItsLuggageAndItsCatAlongAndLeaves) {
  Frame();
  ClosePanel(OpenedPanel());
  Frame(6);
  ASSERT_EQ(hotel->GetState(), EHotelState::Play);
  if (const auto tutorial = hotel->GetTutorial()) tutorial->Skip();
  std::shared_ptr<THotelCustomer> guest;
  for (int i = 0; i < 600 && !guest; ++i) {
    Frame();
    for (const auto& each : shift->GetCustomers())
      if (each->GetCat()) guest = each;
  }
  ASSERT_NE(guest, nullptr) << "a guest with a cat arrives";
  const std::shared_ptr<TLuggageSlot> rack = guest->GetLuggageShared();
  ASSERT_NE(rack, nullptr);
  const auto piece = guest->GetLuggage()->GetSlotItem(0);
  const auto player = shift->GetPlayer();
  ASSERT_TRUE(player->AddItem(piece));
  const auto reception = guest->GetCurrentRequest();
  const auto cat = guest->GetCat();
  ASSERT_NE(cat->GetClip()->GetParent(), nullptr);
  screen->played.clear();

  guest->SetState(ECustomerState::Lost);
  EXPECT_FALSE(player->HasItem(piece)) << "out of the player's hands";
  EXPECT_EQ(guest->GetLuggageShared(), nullptr);
  EXPECT_EQ(rack->mLuggage, nullptr) << "its place on the rack is free";
  EXPECT_EQ(std::count(screen->played.begin(), screen->played.end(),
                       std::string("SOUND_GM_EVENT_CUSTOMER_LEAVE")),
            1);
  EXPECT_EQ(reception->GetState(), ERequestState::Cancelled);
  EXPECT_EQ(guest->GetCat(), nullptr);
  EXPECT_EQ(cat->GetClip()->GetParent(), nullptr) << "the cat has left the scene";
  EXPECT_FALSE(guest->IsDone()) << "its leaving animation plays first";
  for (int i = 0; i < 100 && !guest->IsDone(); ++i) Frame();
  EXPECT_TRUE(guest->IsDone());
  Frame();
  EXPECT_EQ(std::count(shift->GetCustomers().begin(), shift->GetCustomers().end(), guest), 0);
  EXPECT_EQ(guest->GetClip()->GetParent(), nullptr) << "off the scene";
}

// The doors of a room of the game: the guest's call comes back until
// they stand open (closed), while entering and stepping out go on at once.
TEST_F(GuestStayTest, DoorCallsComeBackUntilTheDoorsHaveMovedAndEntryDoesNotWaitForThem) {
  Frame();
  ClosePanel(OpenedPanel());
  Frame(6);
  if (const auto tutorial = hotel->GetTutorial()) tutorial->Skip();
  for (int i = 0; i < 600 && shift->GetCustomers().empty(); ++i) Frame();
  ASSERT_FALSE(shift->GetCustomers().empty());
  const auto guest = shift->GetCustomers().front();
  const auto room = shift->GetRooms().at(2);
  guest->AssignRoom(room);
  room->SetCustomer(guest);
  ASSERT_TRUE(room->AreDoorsClosed());

  int opened = 0;
  guest->OpenDoors([&opened] { ++opened; });
  EXPECT_EQ(opened, 0) << "the doors have to move first";
  for (int i = 0; i < 100 && opened == 0; ++i) Frame();
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(room->AreDoorsOpen());
  Frame(20);
  EXPECT_EQ(opened, 1) << "called once";
  guest->OpenDoors([&opened] { ++opened; });
  EXPECT_EQ(opened, 2) << "doors already open: at once";

  int entered = 0;
  guest->EnterRoom([&entered] { ++entered; });
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(guest->GetState(), ECustomerState::InRoom);
  EXPECT_FALSE(room->AreDoorsClosed()) << "in before the doors have closed";
  for (int i = 0; i < 100 && !room->AreDoorsClosed(); ++i) Frame();
  EXPECT_TRUE(room->AreDoorsClosed());

  int left = 0;
  guest->LeaveRoom([&left] { ++left; });
  EXPECT_EQ(left, 1);
  EXPECT_EQ(guest->GetState(), ECustomerState::Leaving);
  EXPECT_EQ(guest->GetCurrentNode(), room->GetCustomerSlot()) << "in front of its door";
  EXPECT_FALSE(room->AreDoorsOpen()) << "out before the doors have opened";
}

// The first hotel's rooms pay the colour match: the red Ghoul given the
// red room 1 brings 20 points at once and lights the first gem over the
// door.
TEST_F(GuestStayTest, AGuestGivenARoomOfItsColourPaysTheColourMatch) {
  const std::shared_ptr<THotelCustomer> guest = PlayUntilAGuestArrives();
  ASSERT_NE(guest, nullptr) << "a guest arrives";
  Frame(30);
  const auto room = shift->GetRooms().at(1);
  ASSERT_EQ(guest->GetColorKind(), room->GetColorKind()) << "a red guest and a red room";
  const auto gems = room->FindClip("Multipliers");
  ASSERT_NE(gems, nullptr);
  ASSERT_EQ(gems->GetChildCount(), 4);
  EXPECT_TRUE(gems->GetChild(0)->IsVisible()) << "no gem before a match";
  const int before = HudPoints();
  DragOnto(guest, room);
  ASSERT_EQ(room->GetCustomer(), guest);
  EXPECT_EQ(room->GetColorMatchCount(), 1);
  Frame();
  EXPECT_EQ(HudPoints(), before + 20);
  EXPECT_TRUE(gems->GetChild(1)->IsVisible());
  EXPECT_FALSE(gems->GetChild(0)->IsVisible());
}

// A request's hooks push new requests to the front of its own queue while
// the hotel walks it: the walk goes on over the queue as it stood.
TEST_F(GuestStayTest, RequestsPushedWhileTheQueueIsWalkedWaitForTheNextFrame) {
  Step(1);
  ClosePanel(OpenedPanel());
  Step(6);
  ASSERT_EQ(hotel->GetState(), EHotelState::Play);
  auto make = [this](float delay, float duration) {
    auto request = std::make_shared<TRequest>();
    request->Init(request, hotel, nullptr, nullptr, delay);
    request->SetDuration(duration);
    return request;
  };
  const auto running = make(-1.0f, 100.0f);
  const auto expiring = make(-1.0f, 0.05f);
  const auto pushed = make(5.0f, 100.0f);
  int started = 0;
  running->SetOnStart([&started](const std::shared_ptr<TRequest>&) { ++started; });
  shift->PushRequest("Guest", running);
  shift->PushRequest("Guest", expiring);
  Step(1);  // the newest starts; the walk stops at it, the first running one
  EXPECT_EQ(expiring->GetState(), ERequestState::Active);
  EXPECT_EQ(started, 0);
  expiring->SetOnExpire([this, pushed](const std::shared_ptr<TRequest>& r) {
    // As a last heart lost: the next request comes, this one is closed.
    for (int i = 0; i < 40; ++i) shift->PushRequest("Guest", pushed);
    r->Cancel();
  });
  Step(1);
  EXPECT_EQ(expiring->GetState(), ERequestState::Cancelled);
  EXPECT_FLOAT_EQ(pushed->GetDelayLeft(), 5.0f) << "not updated in the frame it came";
  EXPECT_EQ(started, 1) << "the walk went on behind it";
  const auto& queue = shift->GetRequestQueues().at("Guest");
  EXPECT_EQ(queue.size(), 41u) << "the cancelled one erased";
  EXPECT_EQ(queue.back(), running);
}

}  // namespace
