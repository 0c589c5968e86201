// Luggage carried up before its guest is in, on the game's own first hotel:
// the player is quicker up the stairs than a guest who waits for the lift.
// He waits at the door and hands the piece over once the guest asks for
// it; what he queued next follows. A piece brought to another room is
// refused there, with the fail sound, and stays in his hands for its own
// room; a guest lost while he waits takes its piece back and ends the
// wait, and the next pick-up works. Without the wait the player, up
// before the guest, met the request the guest still held from the desk:
// the hand-over failed, the rest of his queue was dropped and the bag
// stayed in his hands.
#include "hotel/core/GameLevelFixture.h"

#include "clip/sVar.h"
#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelItem.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/building/TLuggage.h"
#include "hotel/building/TRequest.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/characters/THotelPlayer.h"
#include "hotel/core/PathNodes.h"
#include "hotel/core/TTutorial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using GameLevelTest::GameLevelSetUpTest;

class EarlyDeliveryTest : public GameLevelSetUpTest {
 protected:
  // One guest, early, and a night long enough for its stay.
  void ChangeLevel(Kit::Scene& level) override {
    for (Kit::sNamedSubVar& value : *level.mVars.at("Level00Cfg")->mSubVars) {
      if (value.mName == "Time") value.mValue = "120";
      if (value.mName == "Customers") value.mValue = "1,Client01";
    }
  }
  // Play begun without the tutorial; the guest is given room 1 and sets
  // off, held on its way (as the lift or a monster in the corridor holds
  // it) until the test lets it go on, and the player takes its first piece
  // of luggage from the store.
  std::shared_ptr<THotelCustomer> GuestOnItsWayWithItsBagTaken() {
    Frame(1);
    ClosePanel(OpenedPanel());
    Frame(6);
    if (const auto tutorial = hotel->GetTutorial()) tutorial->Skip();
    const auto guest = FirstGuestSentToRoomOne();
    if (!guest) return nullptr;
    guest->Pause();
    shift->OnLuggageAction(guest->GetLuggage());
    piece = guest->GetLuggage() ? guest->GetLuggage()->FindFirstTaken() : nullptr;
    return guest;
  }
  // Frames until the player stands at the door of room 1 with the room's
  // action at the front of his queue while the guest is not in yet.
  bool AwaitPlayerAtDoorBeforeGuest(const std::shared_ptr<THotelCustomer>& guest) {
    const auto player = hotel->GetPlayer();
    const auto door = FindPathNode(hotel, "Room01Def");
    const bool reached = StepUntil(
        [&] {
          const auto& queue = *shift->GetActionQueue();
          return !queue.empty() && queue.front()->msName == "Room01Def" && !player->IsMoving() &&
                 player->GetCurrentNode() == door &&
                 guest->GetState() == ECustomerState::GoingToRoom;
        },
        30.0f);
    if (!reached)
      ADD_FAILURE() << "the guest stands in state " << static_cast<int>(guest->GetState())
                    << ", the player's queue holds " << shift->GetActionQueue()->size()
                    << " actions, the player " << (player->IsMoving() ? "walks" : "stands");
    return reached;
  }
  bool Served(const std::shared_ptr<THotelCustomer>& guest) const {
    for (const auto& slot : guest->GetLuggage()->GetSlots())
      if (slot->mItem == piece) return slot->mbServed;
    return false;
  }
  int Played(const std::string& sound) const {
    return static_cast<int>(std::count(screen->played.begin(), screen->played.end(), sound));
  }

  std::shared_ptr<THotelItem> piece;
};

TEST_F(EarlyDeliveryTest, ThePlayerWaitsAtTheDoorAndHandsTheBagOverOnceTheGuestIsIn) {
  const auto guest = GuestOnItsWayWithItsBagTaken();
  ASSERT_NE(guest, nullptr);
  ASSERT_NE(piece, nullptr) << "the player carries the guest's bag";
  const auto player = hotel->GetPlayer();
  Queue("Room01Def");
  Queue("FoodDef");
  ASSERT_TRUE(AwaitPlayerAtDoorBeforeGuest(guest)) << "the player is up before the guest";
  EXPECT_TRUE(player->HasItem(piece)) << "he holds the bag while he waits";
  EXPECT_EQ(Played("SOUND_GM_EVENT_CLEAR_ACTIONS"), 0) << "waiting is no failure";
  Frame(20);
  EXPECT_TRUE(player->HasItem(piece)) << "he waits as long as the guest is on its way";
  guest->Resume();

  ASSERT_TRUE(StepUntil([&] { return shift->GetActionQueue()->empty(); }));
  EXPECT_TRUE(Served(guest)) << "the bag is handed over once the guest asks for it";
  EXPECT_FALSE(player->HasItem(piece));
  EXPECT_TRUE(player->HasKind(ERequestKind::Food)) << "the next pick-up followed";
  EXPECT_EQ(Played("SOUND_GM_EVENT_CLEAR_ACTIONS"), 0);
}

// The right button calls the wait off as it calls off any action still
// to come: the player keeps the bag, and nothing is handed over unasked.
TEST_F(EarlyDeliveryTest, TheRightButtonCallsTheWaitOffAndTheBagStaysCarried) {
  const auto guest = GuestOnItsWayWithItsBagTaken();
  ASSERT_NE(guest, nullptr);
  ASSERT_NE(piece, nullptr);
  const auto player = hotel->GetPlayer();
  Queue("Room01Def");
  ASSERT_TRUE(AwaitPlayerAtDoorBeforeGuest(guest));
  shift->CancelAllActions(false);
  Frame(2);
  EXPECT_TRUE(shift->GetActionQueue()->empty()) << "the wait is called off";
  guest->Resume();
  ASSERT_TRUE(
      StepUntil([&] { return KindOf(guest->GetCurrentRequest()) == ERequestKind::Luggage; }));
  Frame(10);
  EXPECT_TRUE(player->HasItem(piece)) << "the bag stays in the player's hands";
  EXPECT_FALSE(Served(guest));
}

TEST_F(EarlyDeliveryTest, ABagBroughtToAnotherRoomIsRefusedThereAndStaysCarried) {
  const auto guest = GuestOnItsWayWithItsBagTaken();
  ASSERT_NE(guest, nullptr);
  ASSERT_NE(piece, nullptr);
  const auto player = hotel->GetPlayer();
  Queue("Room02Def");
  guest->Resume();
  ASSERT_TRUE(StepUntil([&] { return shift->GetActionQueue()->empty(); }));
  EXPECT_EQ(Played("SOUND_GM_EVENT_CLEAR_ACTIONS"), 1) << "the hand-over fails where it is tried";
  EXPECT_TRUE(player->HasItem(piece)) << "the bag stays in the player's hands";
  EXPECT_FALSE(Served(guest));

  Queue("Room01Def");
  ASSERT_TRUE(StepUntil([&] { return shift->GetActionQueue()->empty(); }));
  EXPECT_TRUE(Served(guest)) << "its own room takes it; the guest stands in state "
                             << static_cast<int>(guest->GetState()) << " asking for "
                             << (guest->GetCurrentRequest() && guest->GetCurrentRequest()->GetItem()
                                     ? guest->GetCurrentRequest()->GetItem()->miKind
                                     : -1);
}

TEST_F(EarlyDeliveryTest, AGuestLostWhileThePlayerWaitsWithItsBagEndsTheWait) {
  const auto guest = GuestOnItsWayWithItsBagTaken();
  ASSERT_NE(guest, nullptr);
  ASSERT_NE(piece, nullptr);
  const auto player = hotel->GetPlayer();
  Queue("Room01Def");
  ASSERT_TRUE(AwaitPlayerAtDoorBeforeGuest(guest));
  guest->SetState(ECustomerState::Lost);
  EXPECT_FALSE(player->HasItem(piece)) << "the guest takes its bag with it";
  Frame(2);
  EXPECT_TRUE(shift->GetActionQueue()->empty()) << "the wait is over";
  // The room's action then does what the room asks now: the lost guest
  // leaves its laundry at the door, and the player standing there takes it.
  EXPECT_TRUE(player->HasKind(ERequestKind::Laundry));
  EXPECT_EQ(Played("SOUND_GM_EVENT_CLEAR_ACTIONS"), 0);

  Queue("DrinkDef");
  ASSERT_TRUE(StepUntil([&] { return shift->GetActionQueue()->empty(); }));
  EXPECT_TRUE(player->HasKind(ERequestKind::Drink)) << "the next pick-up works";
}

}  // namespace
