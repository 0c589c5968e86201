// The servant's errands, a guest's luggage and cat in the player's tray,
// and the shift's bookkeeping of the peddlers' traps, over a stepped clock
// on tests/data/hotel/Errands.xml.
#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelItem.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/building/TLuggage.h"
#include "hotel/building/TLuggageStore.h"
#include "hotel/building/TRequest.h"
#include "hotel/characters/CharacterNames.h"
#include "hotel/characters/THotelCatIntruder.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/characters/THotelGrannyIntruder.h"
#include "hotel/core/TPatience.h"
#include "hotel/characters/THotelIntruder.h"
#include "hotel/characters/THotelPlayer.h"
#include "hotel/characters/THotelTrap.h"

#include "clip/Scene.h"
#include "clip/TGraph.h"

#include "ShiftFixture.h"
#include "support/ImageMemoryBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ShiftTest {
namespace {

class ErrandsTest : public ShiftFixture {
 protected:
  ErrandsTest() { levelFile = "hotel/Errands.xml"; }
  void SetUp() override {
    AddSheet("IMAGE_MARKER", 20.0f, 20.0f, 20.0f, 20.0f);
    // The luggage icon needs a picture with pixels to be hit-tested.
    mResources->AddImage("IMAGE_ICON", 20, 20);
    auto image = std::make_shared<KitTest::ImageMemoryImage>();
    std::vector<std::uint32_t> pixels(20 * 20, 0xFFFFFFFF);
    ASSERT_TRUE(image->CreateFromPixels(20, 20, pixels.data()));
    Kit::ResourceManager::ImageRes* record = mResources->FindImageRes("IMAGE_ICON");
    record->mImage = image;
    image->SetResource(record);
    ShiftFixture::SetUp();
    Profile()->SetAllTutorialsFlags(true, true);
  }
  // Play with both guests of the night at the desk, the first given room 1
  // and the second room 3.
  void Play() {
    StartPlaying();
    player = Impl().GetPlayer();
    servant = Impl().GetServant();
    ASSERT_NE(servant, nullptr);
    for (int i = 0; i < 50 && Impl().GetCustomers().size() < 2; ++i) Step();
    ASSERT_EQ(Impl().GetCustomers().size(), 2u);
    first = Impl().GetCustomers().front();
    second = Impl().GetCustomers().back();
    Lodge(first, 1);
    Lodge(second, 3);
  }
  void Lodge(const std::shared_ptr<THotelCustomer>& guest, const int number) {
    const std::shared_ptr<THotelRoom> room = Room(number);
    room->SetCustomer(guest);
    guest->AssignRoom(room);
  }
  std::shared_ptr<THotelRoom> Room(const int number) const { return Impl().GetRooms().at(number); }
  // A request of the guest, pushed to the shift and started by its clock.
  std::shared_ptr<TRequest> Ask(const std::shared_ptr<THotelCustomer>& guest, std::int32_t kind) {
    auto request = std::make_shared<TRequest>();
    request->Init(request, hotel, guest, THotelItem::Create(kind, hotel, request, nullptr, nullptr),
                  0.0f);
    request->SetDuration(60.0f);
    Impl().PushRequest(guest->GetClip()->GetName(), request);
    Step();
    EXPECT_EQ(request->GetState(), ERequestState::Active);
    return request;
  }
  std::shared_ptr<Kit::TGraphNode> Node(const std::string& name) const {
    return screen->GetScene()->mGraphs.front().FindNode(name);
  }
  std::shared_ptr<THotelTrap> LayTrap() {
    const auto trap = THotelTrap::Create(hotel, Node("Floor01Spot"), Clip("_library.Snare"));
    EXPECT_NE(trap, nullptr);
    if (trap) Impl().OnHucksterEvent(trap);
    return trap;
  }
  int Played(const std::string& sound) const {
    return static_cast<int>(std::count(screen->played.begin(), screen->played.end(), sound));
  }
  static bool Blocks(const THotelCustomer& guest, const std::shared_ptr<THotelTrap>& trap) {
    const auto& traps = guest.GetTraps();
    return std::count_if(traps.begin(), traps.end(),
                         [&trap](const auto& each) { return each == trap; }) == 1;
  }
  bool AtPost() const {
    return !servant->IsMoving() && servant->GetCurrentNode() == Impl().FindDef("IgorDef");
  }
  void StepUntil(const std::function<bool()>& done, const char* what) {
    for (int i = 0; i < 200 && !done(); ++i) Step();
    ASSERT_TRUE(done()) << what;
  }

  // Play with room 1's guest asking for a drink, until the old lady knocks
  // at its door; null when she is not in the hotel.
  std::shared_ptr<THotelGrannyIntruder> PlayUntilTheOldLadyKnocks() {
    Play();
    first->SetState(ECustomerState::Request);
    first->StartRequestNow(ERequestKind::Drink, 0.0f);
    std::shared_ptr<THotelGrannyIntruder> granny;
    for (const auto& intruder : Impl().GetIntruders())
      if (auto found = std::dynamic_pointer_cast<THotelGrannyIntruder>(intruder)) granny = found;
    if (granny) {
      StepUntil([&granny] { return granny->GetAction() == ECharacterAction::Hit; },
                "she knocks at room 1");
    }
    return granny;
  }

  std::shared_ptr<THotelPlayer> player;
  std::shared_ptr<THotelIgor> servant;
  std::shared_ptr<THotelCustomer> first;
  std::shared_ptr<THotelCustomer> second;
};

// A trap on floor 1 blocks room 1's guest and shows the sign of free room
// 2; room 3 upstairs is left alone. Told again, nothing is listed twice.
// Once the trap goes, the guest's Trap request ends and the sign goes.
TEST_F(ErrandsTest, ATrapBlocksTheRoomsOfItsFloorUntilItIsCleared) {
  Play();
  for (int number : {1, 2, 3}) EXPECT_FALSE(Room(number)->IsTrapDenyShown()) << number;
  const std::shared_ptr<THotelTrap> trap = LayTrap();
  ASSERT_NE(trap, nullptr);
  ASSERT_EQ(Impl().GetTraps().size(), 1u);
  EXPECT_TRUE(Blocks(*first, trap));
  EXPECT_TRUE(second->GetTraps().empty()) << "room 3 is on another floor";
  EXPECT_FALSE(Room(1)->IsTrapDenyShown()) << "an occupied room shows no sign";
  EXPECT_TRUE(Room(2)->IsTrapDenyShown());
  EXPECT_FALSE(Room(3)->IsTrapDenyShown());
  Step(3);  // the play frame tells the guests of every trap again
  EXPECT_EQ(first->GetTraps().size(), 1u);

  first->StartRequestNow(ERequestKind::Trap, 0.0f);
  const std::shared_ptr<TRequest> blocked = first->GetCurrentRequest();
  ASSERT_NE(blocked, nullptr);
  trap->AddReleaseCallback(nullptr, nullptr);
  StepUntil([&trap] { return trap->IsReleasing(); }, "the trap goes");
  EXPECT_TRUE(first->GetTraps().empty());
  EXPECT_EQ(blocked->GetState(), ERequestState::Completed) << "its Trap request is over";
  EXPECT_FALSE(Room(2)->IsTrapDenyShown());
  // A cleared trap blocks nobody, even before the play frame drops it.
  Impl().NotifyTrapGuests(trap);
  EXPECT_FALSE(Room(2)->IsTrapDenyShown());
  EXPECT_TRUE(first->GetTraps().empty());
  StepUntil([this] { return Impl().GetTraps().empty(); }, "the finished trap is dropped");
}

// Of two traps, clearing one leaves the guest blocked by the other and its
// Trap request running, and the free room's sign back after the frame.
TEST_F(ErrandsTest, TheTrapRequestEndsOnlyWithTheLastTrap) {
  Play();
  const std::shared_ptr<THotelTrap> one = LayTrap();
  const std::shared_ptr<THotelTrap> two = LayTrap();
  ASSERT_EQ(first->GetTraps().size(), 2u);
  first->StartRequestNow(ERequestKind::Trap, 0.0f);
  const std::shared_ptr<TRequest> blocked = first->GetCurrentRequest();
  one->AddReleaseCallback(nullptr, nullptr);
  StepUntil([&one] { return one->IsReleasing(); }, "the first trap goes");
  EXPECT_EQ(first->GetTraps().size(), 1u);
  EXPECT_FALSE(blocked->IsFinished());
  // The sign went with the first trap; the end of that frame put it back
  // for the second.
  EXPECT_TRUE(Room(2)->IsTrapDenyShown());
  two->AddReleaseCallback(nullptr, nullptr);
  StepUntil([&two] { return two->IsReleasing(); }, "the second trap goes");
  EXPECT_FALSE(Room(2)->IsTrapDenyShown());
  EXPECT_EQ(blocked->GetState(), ERequestState::Completed);
}

// A mess in room 1: the room shows it, the player rings, the servant walks
// there, cleans and the request is over; he then goes home. Ringing again
// for the same guest while the errand runs fails.
TEST_F(ErrandsTest, TheServantCleansAMessAndASecondRingForItFails) {
  Play();
  const std::shared_ptr<TRequest> mess = Ask(first, ERequestKind::IgorMess);
  Impl().ExecuteAction(Room(1));
  EXPECT_EQ(Played("SOUND_GM_ACTION_RING_IGOR"), 1);
  Step();
  ASSERT_EQ(Impl().GetServantQueue()->size(), 1u) << "sent once the bell has rung";
  EXPECT_EQ(Impl().GetServantQueue()->front()->msName, first->GetClip()->GetName());
  Step();
  EXPECT_TRUE(servant->IsMoving());
  Impl().ExecuteAction(Room(1));
  EXPECT_EQ(Played("SOUND_GM_EVENT_CLEAR_ACTIONS"), 1) << "the same errand runs already";
  EXPECT_EQ(Impl().GetServantQueue()->size(), 1u);
  StepUntil([&mess] { return mess->IsFinished(); }, "the mess is cleaned");
  EXPECT_EQ(mess->GetState(), ERequestState::Completed);
  EXPECT_TRUE(Impl().GetServantQueue()->empty());
  StepUntil([this] { return AtPost(); }, "the servant is home");
}

// A trap is sent for once: the servant goes to the node given, sends it
// away there, and the trap is asked to go.
TEST_F(ErrandsTest, TheServantIsSentToATrapOnce) {
  Play();
  const std::shared_ptr<THotelTrap> trap = LayTrap();
  const std::weak_ptr<THotelTrap> weak = trap;
  const auto removed = [this, weak] { Impl().OnTrapRemoved(weak.lock()); };
  Impl().OnTrapAction(trap, removed, Node("Floor01Spot"));
  EXPECT_TRUE(trap->IsHandled());
  Impl().OnTrapAction(trap, removed, Node("Floor01Spot"));
  EXPECT_EQ(Played("SOUND_GM_EVENT_CLEAR_ACTIONS"), 1) << "already handled";
  EXPECT_EQ(Played("SOUND_GM_ACTION_RING_IGOR"), 1);
  Step();
  ASSERT_EQ(Impl().GetServantQueue()->size(), 1u);
  EXPECT_EQ(Impl().GetServantQueue()->front()->msName, "TrapAtFloor01Spot");
  StepUntil([&trap] { return trap->IsReleaseRequested(); }, "the servant asks the trap to go");
  EXPECT_EQ(servant->GetCurrentNode(), Node("Floor01Spot"));
  StepUntil([this] { return first->GetTraps().empty(); }, "the trap is cleared");
}

// The old lady hitting room 1's door: the player rings, the servant walks
// there and sends her away, and the guest's Granny request is over; she
// walks on.
TEST_F(ErrandsTest, TheServantSendsTheOldLadyAtTheDoorAway) {
  const std::shared_ptr<THotelGrannyIntruder> granny = PlayUntilTheOldLadyKnocks();
  ASSERT_NE(granny, nullptr);
  ASSERT_EQ(Impl().FindGrannyAt(Room(1)), granny);
  EXPECT_EQ(Impl().FindGrannyAt(Room(2)), nullptr);
  const std::shared_ptr<TRequest> visit = first->GetCurrentRequest();
  ASSERT_NE(visit, nullptr);
  ASSERT_EQ(visit->GetItem()->miKind, ERequestKind::Granny);
  StepUntil([&visit] { return visit->GetState() == ERequestState::Active; }, "the guest asks");
  Impl().ExecuteAction(Room(1));
  EXPECT_EQ(Played("SOUND_GM_ACTION_RING_IGOR"), 1);
  StepUntil([&visit] { return visit->IsFinished(); }, "the servant sends her away");
  EXPECT_EQ(visit->GetState(), ERequestState::Completed);
  EXPECT_NE(granny->GetAction(), ECharacterAction::Hit);
  EXPECT_TRUE(granny->IsMoving()) << "she walks on";
}

// A guest lost while the old lady knocks at its door: she has nobody left
// to pester and walks on.
TEST_F(ErrandsTest, TheOldLadyWalksOnWhenTheGuestSheKnocksForIsLost) {
  const std::shared_ptr<THotelGrannyIntruder> granny = PlayUntilTheOldLadyKnocks();
  ASSERT_NE(granny, nullptr);
  const int handledBefore = Played("SOUND_GM_ACTION_REQUEST_HANDLED");
  first->GetPatience()->SetLevel(2);
  first->SetState(ECustomerState::Lost);
  EXPECT_EQ(Impl().mGuestsLost, 1);
  EXPECT_NE(granny->GetAction(), ECharacterAction::Hit);
  EXPECT_TRUE(granny->IsMoving()) << "she walks on";
  // Her going ends the guest's Granny request, but a lost guest stays lost.
  EXPECT_LE(first->GetPatience()->miLevel, 2) << "no heart given back";
  EXPECT_EQ(Played("SOUND_GM_ACTION_REQUEST_HANDLED"), handledBefore) << "no sound of success";
}

// A Granny request with no old lady at the door is simply over.
TEST_F(ErrandsTest, AGrannyRequestWithNoGrannyAtTheDoorIsOver) {
  Play();
  const std::shared_ptr<TRequest> request = Ask(first, ERequestKind::Granny);
  Impl().ExecuteAction(Room(1));
  EXPECT_EQ(request->GetState(), ERequestState::Completed);
  EXPECT_EQ(Played("SOUND_GM_ACTION_RING_IGOR"), 0);
}

// The luggage in the store gives its pieces one at a time and hides once
// nothing waits; a full tray takes nothing and drops the queue.
TEST_F(ErrandsTest, LuggageIsTakenPieceByPieceFromTheStore) {
  Play();
  const std::shared_ptr<TLuggage> luggage = first->GetLuggage();
  ASSERT_NE(luggage, nullptr);
  const std::shared_ptr<TLuggageSlot> place = first->GetLuggageShared();
  ASSERT_NE(place, nullptr);
  place->ShowLuggage();
  ASSERT_EQ(luggage->CountWaiting(), 1u);
  Impl().OnLuggageAction(luggage);
  EXPECT_EQ(luggage->CountTaken(), 1u);
  EXPECT_TRUE(player->HasItem(luggage->GetSlotItem(0)));
  EXPECT_EQ(place->mSlotClip->GetChildCount(), 0) << "nothing waits: the store hides it";
  EXPECT_EQ(Played("SOUND_GM_PICKUP_DEFAULT"), 1);
  Impl().OnLuggageAction(luggage);
  EXPECT_EQ(Played("SOUND_GM_EVENT_CLEAR_ACTIONS"), 1) << "nothing left to take";

  const std::shared_ptr<TLuggage> other = second->GetLuggage();
  ASSERT_TRUE(player->AddItemOfKind(ERequestKind::Food));  // the tray is full now
  Impl().OnLuggageAction(other);
  EXPECT_EQ(other->CountWaiting(), 1u);
  EXPECT_EQ(Played("SOUND_GM_EVENT_CLEAR_ACTIONS"), 2);
}

// A standing cat is caught into the tray once; caught already, nothing
// happens; thrown away with the trash, it is set down where the player
// stands and can be caught again.
TEST_F(ErrandsTest, ACatIsCaughtIntoTheTrayAndTheTrashSetsItDown) {
  Play();
  const std::shared_ptr<THotelCatIntruder> cat = second->GetCat();
  ASSERT_NE(cat, nullptr);
  Impl().OnCatAction(cat);
  EXPECT_TRUE(cat->IsCaught());
  EXPECT_TRUE(player->HasItem(cat->GetItem()));
  EXPECT_EQ(Played("SOUND_GM_PICKUP_CAT"), 1);
  Impl().OnCatAction(cat);
  EXPECT_EQ(Played("SOUND_GM_EVENT_CLEAR_ACTIONS"), 1) << "its item is in the tray already";
  EXPECT_EQ(player->CountKind(ERequestKind::Cat), 1);

  Impl().OnTrashAction(false);
  EXPECT_FALSE(player->HasItem(cat->GetItem()));
  EXPECT_FALSE(cat->IsCaught());
  EXPECT_EQ(cat->GetRoomNode(), player->GetCurrentNode());
  Impl().OnCatAction(cat);
  EXPECT_TRUE(cat->IsCaught()) << "a cat set down still stands";
}

// The actions a press queues against the luggage in the store and a trap
// are named after the node the player walks to; arriving takes the
// luggage, and at the trap the player rings for the servant, who clears
// it.
TEST_F(ErrandsTest, TheLuggageAndTheTrapAreReachedByActionsNamedAfterTheirNodes) {
  Play();
  const std::shared_ptr<TLuggageSlot> place = first->GetLuggageShared();
  ASSERT_NE(place, nullptr);
  place->ShowLuggage();
  Impl().QueueAction("LuggageAt" + place->mNode->mName, {}, nullptr);
  ASSERT_EQ(Impl().GetActionQueue()->size(), 1u);
  StepUntil([this] { return Impl().GetActionQueue()->empty(); }, "the player reaches the store");
  EXPECT_EQ(first->GetLuggage()->CountTaken(), 1u);
  EXPECT_EQ(player->GetCurrentNode(), place->mNode);

  const std::shared_ptr<THotelTrap> trap = LayTrap();
  Impl().QueueAction("TrapAtFloor01Spot", {}, nullptr);
  StepUntil([this] { return Impl().GetActionQueue()->empty(); }, "the player reaches the trap");
  EXPECT_EQ(player->GetCurrentNode(), Node("Floor01Spot"));
  EXPECT_TRUE(trap->IsHandled());
  EXPECT_EQ(Played("SOUND_GM_ACTION_RING_IGOR"), 1);
  StepUntil([this] { return first->GetTraps().empty(); }, "the servant clears the trap");
}

// Only a sleepwalker is caught: reaching a guest that asks for anything
// else drops the queue; without a guest nothing happens.
TEST_F(ErrandsTest, OnlyASleepwalkerIsCaught) {
  Play();
  Ask(first, ERequestKind::Food);
  first->StartRequestNow(ERequestKind::Food, 0.0f);
  Impl().OnCatchGuestAction(nullptr);
  EXPECT_EQ(Played("SOUND_GM_EVENT_CLEAR_ACTIONS"), 0);
  Impl().OnCatchGuestAction(first);
  EXPECT_EQ(Played("SOUND_GM_EVENT_CLEAR_ACTIONS"), 1);
}

// Entering the shop in the middle of play stops the keeper where he is: his
// queue goes without its sound, what he carries is handed in on the spot
// without points, he and the servant stand at their posts, and the night's
// points are banked so that the shop can spend them.
TEST_F(ErrandsTest, EnteringTheShopStopsTheKeeperHandsInHisTrayAndBanksThePoints) {
  Play();
  ASSERT_TRUE(player->AddItemOfKind(ERequestKind::Laundry));
  ASSERT_TRUE(player->AddItemOfKind(ERequestKind::Drink));
  for (const char* room : {"Room03Def", "Room02Def"})
    Impl().QueueAction(room, screen->FindButton(room), nullptr);
  ASSERT_EQ(Impl().GetActionQueue()->size(), 2u);
  Step(3);
  ASSERT_TRUE(player->IsMoving()) << "the keeper is on his way to the first order";
  servant->MoveTo(Impl().FindDef("StartDef"), nullptr);
  Step(2);
  ASSERT_TRUE(servant->IsMoving());
  SetPendingScore(70);
  const int profileBefore = Profile()->GetPointCount();
  const int clearSounds = Played("SOUND_GM_EVENT_CLEAR_ACTIONS");

  hotel->SetState(EHotelState::Upgrade);

  EXPECT_TRUE(Impl().GetActionQueue()->empty());
  EXPECT_EQ(Played("SOUND_GM_EVENT_CLEAR_ACTIONS"), clearSounds) << "cancelled silently";
  EXPECT_FALSE(player->HasKind(ERequestKind::Laundry));
  EXPECT_FALSE(player->HasKind(ERequestKind::Drink));
  EXPECT_FALSE(player->IsMoving());
  EXPECT_EQ(player->GetCurrentNode(), Impl().FindDef("StartDef"));
  EXPECT_EQ(player->GetAction(), ECharacterAction::Idle);
  EXPECT_EQ(player->GetDirection(), ECharacterDirection::Right);
  EXPECT_TRUE(AtPost());
  EXPECT_EQ(servant->GetAction(), ECharacterAction::Idle);
  EXPECT_EQ(player->miScore, 0) << "the hand-in scores nothing and the rest is banked";
  EXPECT_EQ(Impl().GetPointsBanked(), 70);
  EXPECT_EQ(Profile()->GetPointCount(), profileBefore + 70);
  EXPECT_EQ(Stack().back(), EMenuId::ID_UPGRADE_DIALOG);

  // The keeper stays at the desk while the shop is open.
  Step(10);
  EXPECT_FALSE(player->IsMoving());
  EXPECT_EQ(player->GetCurrentNode(), Impl().FindDef("StartDef"));
}

}  // namespace
}  // namespace ShiftTest
