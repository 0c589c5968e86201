// A guest's stay on the game's stage 0: given a free room, it frees its
// desk place and sets off. And the hotel's drive of the requests the
// guests hand it.
#include "hotel/core/GameLevelFixture.h"

#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelItem.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/building/TRequest.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/core/TTutorial.h"
#include "clip/ClipBase.h"
#include "menu/ClipAnimationHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using GameLevelTest::GameLevelSetUpTest;

std::int32_t KindOf(const std::shared_ptr<TRequest>& request) {
  return request && request->GetItem() ? request->GetItem()->miKind : -1;
}

class GuestStayTest : public GameLevelSetUpTest {};

TEST_F(GuestStayTest, AGuestGivenARoomLeavesTheDeskAndSetsOffWithItsReceptionRequestOpen) {
  Step(1);
  ClosePanel(OpenedPanel());
  Step(6);
  ASSERT_EQ(hotel->GetState(), EHotelState::Play);
  // The first night's tutorial would hold the guest's requests back.
  if (const auto tutorial = hotel->GetTutorial()) tutorial->Skip();
  for (int i = 0; i < 600 && shift->GetCustomers().empty(); ++i) Step(1);
  ASSERT_FALSE(shift->GetCustomers().empty()) << "a guest arrives";
  const auto guest = shift->GetCustomers().front();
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
  Step(1);
  ClosePanel(OpenedPanel());
  Step(6);
  if (const auto tutorial = hotel->GetTutorial()) tutorial->Skip();
  for (int i = 0; i < 600 && shift->GetCustomers().empty(); ++i) Step(1);
  ASSERT_FALSE(shift->GetCustomers().empty()) << "a guest arrives";
  const auto guest = shift->GetCustomers().front();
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
