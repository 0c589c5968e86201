// The annoyance between the guests of a floor, the traps laid at a
// guest's door, and a guest's sleep in its room, on
// tests/data/hotel/Neighbours.xml: guests seated straight in their rooms,
// the shift's clock and the guests' own updates stepped by hand.
#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelItem.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/building/TRequest.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/characters/THotelTrap.h"
#include "hotel/core/THotelImpl.h"
#include "hotel/core/TPatience.h"
#include "hotel/core/TTutorial.h"
#include "hotel/core/config/TConfig.h"
#include "hotel/core/config/THotelConfigs.h"

#include "ShiftFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace ShiftTest {
namespace {

class NeighboursTest : public ShiftFixture {
 protected:
  NeighboursTest() { levelFile = "hotel/Neighbours.xml"; }
  void SetUp() override {
    AddSheet("IMAGE_MARKER", 20.0f, 20.0f, 20.0f, 20.0f);
    ShiftFixture::SetUp();
    Profile()->SetAllTutorialsFlags(!wantsTutorials, true);
    StartPlaying();
  }
  // A guest of that configuration in its room, as after its walk there.
  std::shared_ptr<THotelCustomer> Seat(const std::string& configName, std::int32_t number) {
    const auto config = Impl().GetConfig()->FindCustomerConfig(configName);
    const auto hotelConfig = std::dynamic_pointer_cast<THotelCustomerConfig>(config);
    EXPECT_NE(hotelConfig, nullptr) << configName;
    if (!hotelConfig) return nullptr;
    auto guest =
        THotelCustomer::Create(hotel, Clip("_root.Characters." + hotelConfig->msTemplate), config);
    EXPECT_NE(guest, nullptr) << configName;
    if (!guest) return nullptr;
    const auto room = Impl().GetRooms().at(number);
    room->SetCustomer(guest);
    guest->AssignRoom(room);
    guest->EnterRoom(nullptr);
    guests.push_back(guest);
    return guest;
  }
  // Frames of the shift, each followed by the seated guests' updates.
  void Frames(int frames) {
    for (int i = 0; i < frames; ++i) {
      hotel->Update(0.1f);
      for (const auto& guest : guests) guest->Update(0.1f);
    }
  }
  bool Registered(const std::shared_ptr<TRequest>& request) const {
    const auto& list = Impl().GetFloorRequests();
    return std::any_of(list.begin(), list.end(),
                       [&](const auto& entry) { return entry.second == request; });
  }

  std::vector<std::shared_ptr<THotelCustomer>> guests;
  bool wantsTutorials = false;
};

// Who annoys, who suffers and how: a Devil's request, the granny's visit
// or a song; a reaction request beside the current one, or an
// interruption; the other floor hears nothing. Once the annoying request is handled,
// every answer ends.
TEST_F(NeighboursTest, AnAnnoyingRequestGetsEachNeighbourOfTheFloorToReactUntilItIsOver) {
  struct Case {
    const char* annoyer;
    const char* neighbour;
    std::int32_t neighbourRoom;
    // What the neighbour does: a reaction of that kind, its current
    // request becoming that kind, or nothing (-1).
    std::int32_t reaction;
    std::int32_t interruption;
    // The granny knocks at the annoyer's door as it settles in.
    bool granny = false;
  };
  const Case cases[] = {
      {"ClientDevil", "ClientPlain", 2, ERequestKind::DevilAnnoy, -1},
      {"ClientDevil", "ClientWerewolf", 2, ERequestKind::DevilAnnoy, -1},
      {"ClientDevil", "ClientPlain", 3, -1, -1},
      {"ClientSinger", "ClientPlain", 2, -1, ERequestKind::VelvioAnnoy},
      {"ClientSleeper", "ClientPlain", 2, ERequestKind::GrannyAnnoy, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.annoyer) + " and " + c.neighbour + " in room " +
                 std::to_string(c.neighbourRoom));
    guests.clear();
    const auto neighbour = Seat(c.neighbour, c.neighbourRoom);
    ASSERT_NE(neighbour, nullptr);
    Frames(15);
    ASSERT_EQ(neighbour->GetState(), ECustomerState::Request);
    ASSERT_EQ(KindOf(neighbour->GetCurrentRequest()), ERequestKind::Food);
    const auto food = neighbour->GetCurrentRequest();

    const auto annoyer = Seat(c.annoyer, 1);
    ASSERT_NE(annoyer, nullptr);
    if (c.granny) annoyer->OnGrannyVisit();
    Frames(25);
    const auto annoying = annoyer->GetCurrentRequest();
    ASSERT_NE(annoying, nullptr);
    EXPECT_EQ(annoying->GetState(), ERequestState::Active);
    EXPECT_TRUE(Registered(annoying)) << "the hotel knows it for late-comers";
    const bool sameFloor = c.neighbourRoom == 2;
    EXPECT_EQ(neighbour->HasAnnoyerOfKind(ReactionKind(KindOf(annoying))), sameFloor);

    const auto reaction = neighbour->GetReactionRequest();
    EXPECT_EQ(KindOf(reaction), c.reaction);
    if (c.reaction >= 0) {
      // A guest that reacted to nothing fails here, not on an empty request.
      ASSERT_NE(reaction, nullptr);
      EXPECT_EQ(reaction->GetState(), ERequestState::Active);
      EXPECT_FLOAT_EQ(food->GetSpeed(), 2.0f) << "patience runs twice as fast";
    }
    if (c.interruption >= 0) {
      EXPECT_EQ(food->GetState(), ERequestState::Cancelled);
      EXPECT_EQ(KindOf(neighbour->GetCurrentRequest()), c.interruption);
      ASSERT_FALSE(neighbour->GetRequestQueue().empty());
      EXPECT_EQ(neighbour->GetRequestQueue().front().miKind, ERequestKind::Food);
    } else {
      EXPECT_EQ(neighbour->GetCurrentRequest(), food) << "no interruption";
    }

    const auto interrupting = neighbour->GetCurrentRequest();
    ASSERT_NE(interrupting, nullptr) << "the neighbour still asks for something";
    annoying->Complete();
    EXPECT_FALSE(Registered(annoying));
    EXPECT_FALSE(neighbour->HasAnnoyerOfKind(ReactionKind(KindOf(annoying))));
    EXPECT_EQ(neighbour->GetReactionRequest(), nullptr);
    if (c.reaction >= 0) {
      EXPECT_EQ(reaction->GetState(), ERequestState::Cancelled);
      EXPECT_FLOAT_EQ(food->GetSpeed(), 1.0f);
    }
    if (c.interruption >= 0) {
      EXPECT_EQ(interrupting->GetState(), ERequestState::Cancelled);
      EXPECT_EQ(KindOf(neighbour->GetCurrentRequest()), ERequestKind::Food)
          << "the interrupted request comes back";
    }
    Frames(10);
    EXPECT_EQ(neighbour->GetReactionRequest(), nullptr) << "no new reaction";
    for (const auto& guest : guests) guest->Leave();
    for (const auto& [number, room] : Impl().GetRooms()) room->SetCustomer(nullptr);
  }
}

// A Werewolf never minds a song, and the other floor does not hear it.
TEST_F(NeighboursTest, ASongWithNobodyToHearItOnTheFloorEndsItself) {
  Seat("ClientPlain", 3);
  Seat("ClientWerewolf", 2);
  const auto singer = Seat("ClientSinger", 1);
  Frames(15);
  const auto song = singer->GetCurrentRequest();
  EXPECT_TRUE(song == nullptr || KindOf(song) != ERequestKind::Velvio || song->IsFinished());
  EXPECT_TRUE(Impl().GetFloorRequests().empty());
  EXPECT_EQ(std::count(screen->played.begin(), screen->played.end(), "SOUND_GM_ACTION_VELVIO"), 0);
}

// A guest that settles in later learns the floor's annoying requests from
// the hotel, never its own, and nothing of another floor's.
TEST_F(NeighboursTest, ALateComerLearnsTheAnnoyingRequestsAlreadyRunningOnItsFloor) {
  const auto devil = Seat("ClientDevil", 1);
  const auto upstairs = Seat("ClientImp", 3);
  Frames(15);
  ASSERT_EQ(Impl().GetFloorRequests().size(), 2u);
  const auto late = THotelCustomer::Create(hotel, Clip("_root.Characters.Guest01"),
                                           Impl().GetConfig()->FindCustomerConfig("ClientPlain"));
  Impl().NotifyFloorNeighbours(late);
  EXPECT_FALSE(late->HasAnnoyerOfKind(ERequestKind::DevilAnnoy)) << "no room, nothing heard";
  late->AssignRoom(Impl().GetRooms().at(2));
  Impl().NotifyFloorNeighbours(late);
  EXPECT_TRUE(late->HasAnnoyerOfKind(ERequestKind::DevilAnnoy));
  Impl().NotifyFloorNeighbours(devil);
  EXPECT_FALSE(devil->HasAnnoyerOfKind(ERequestKind::DevilAnnoy)) << "not its own request";
  const auto food = devil->GetCurrentRequest();
  food->Complete();
  EXPECT_TRUE(late->HasAnnoyerOfKind(ERequestKind::DevilAnnoy)) << "not seated in room 2 yet";
  late->OnNeighbourRequest(food);
  EXPECT_FALSE(late->HasAnnoyerOfKind(ERequestKind::DevilAnnoy));
  EXPECT_EQ(Impl().GetFloorRequests().size(), 1u);
  EXPECT_EQ(Impl().GetFloorRequests().front().first, upstairs);
}

// A trap at the door interrupts once, however many are laid; the last one
// cleared hands the Trap request in and the interrupted request follows.
TEST_F(NeighboursTest, TrapsInterruptOnceAndTheLastOneClearedHandsTheRequestIn) {
  const auto guest = Seat("ClientPlain", 1);
  Frames(15);
  const auto food = guest->GetCurrentRequest();
  ASSERT_EQ(KindOf(food), ERequestKind::Food);
  const auto first = std::make_shared<THotelTrap>();
  const auto second = std::make_shared<THotelTrap>();
  guest->AddTrap(first);
  guest->AddTrap(first);
  guest->AddTrap(second);
  EXPECT_EQ(guest->GetTraps().size(), 2u);
  Frames(1);
  const auto trap = guest->GetCurrentRequest();
  ASSERT_EQ(KindOf(trap), ERequestKind::Trap);
  EXPECT_EQ(food->GetState(), ERequestState::Cancelled);
  ASSERT_FALSE(guest->GetRequestQueue().empty());
  EXPECT_EQ(guest->GetRequestQueue().front().miKind, ERequestKind::Food);
  EXPECT_FLOAT_EQ(guest->GetRequestQueue().front().mfDelay, 0.51f);
  Frames(10);
  EXPECT_EQ(guest->GetCurrentRequest(), trap) << "one interruption for both traps";

  guest->RemoveTrap(first);
  EXPECT_FALSE(trap->IsFinished()) << "a trap is still there";
  guest->RemoveTrap(second);
  EXPECT_EQ(trap->GetState(), ERequestState::Completed);
  EXPECT_EQ(KindOf(guest->GetCurrentRequest()), ERequestKind::Food);
  Frames(10);
  EXPECT_EQ(KindOf(guest->GetCurrentRequest()), ERequestKind::Food) << "no new interruption";
}

// Only an empty queue toggles the sleep: a guest with nothing more to ask
// falls asleep, and wakes when it comes back in asleep; a wake-up call, a
// Yeti's or a sleepwalk always shows it asleep.
TEST_F(NeighboursTest, AGuestSleepsInItsRoomOnlyWhenItHasNothingLeftToAskOrIsToBeWoken) {
  const auto room = Impl().GetRooms().at(1);
  const auto zzz = room->GetZzzParticleClip();
  ASSERT_NE(zzz, nullptr);
  const auto sleeper = Seat("ClientSleeper", 1);
  EXPECT_FALSE(sleeper->IsAsleep()) << "one request still to ask for";
  EXPECT_FALSE(zzz->IsVisible());
  ASSERT_TRUE(sleeper->RemoveQueuedRequest(ERequestKind::Food));
  sleeper->LeaveRoom(nullptr);
  sleeper->EnterRoom(nullptr);
  EXPECT_TRUE(sleeper->IsAsleep());
  EXPECT_TRUE(zzz->IsVisible());
  sleeper->LeaveRoom(nullptr);
  EXPECT_FALSE(zzz->IsVisible()) << "out of its room";
  sleeper->EnterRoom(nullptr);
  EXPECT_FALSE(sleeper->IsAsleep()) << "back in asleep, it wakes";
  EXPECT_FALSE(zzz->IsVisible());
  sleeper->Leave();
  room->SetCustomer(nullptr);

  for (const std::int32_t kind :
       {ERequestKind::WakeUp, ERequestKind::Yeti, ERequestKind::Sleepwalk, ERequestKind::Food}) {
    SCOPED_TRACE(kind);
    const auto guest = Seat("ClientPlain", 1);
    EXPECT_FALSE(guest->IsAsleep()) << "it has requests to ask for";
    guest->StartRequestNow(kind, 5.0f);
    guest->EnterRoom(nullptr);
    EXPECT_EQ(guest->IsAsleep(), kind != ERequestKind::Food);
    EXPECT_EQ(zzz->IsVisible(), kind != ERequestKind::Food);
    guest->Leave();
    room->SetCustomer(nullptr);
    guests.clear();
  }
}

// A player who wants the tutorial: its welcome step shows from the first
// frame of play.
class GuestTutorialTest : public NeighboursTest {
 protected:
  GuestTutorialTest() { wantsTutorials = true; }
};

// While a tutorial step shows, a guest's patience stands still: its
// request's clock does not run, and even an expiry costs no heart.
TEST_F(GuestTutorialTest, ATutorialStepFreezesThePatienceOfTheGuestsRequests) {
  const auto tutorial = Impl().GetTutorial();
  ASSERT_NE(tutorial, nullptr);
  ASSERT_TRUE(tutorial->HasCurrentStep());
  ASSERT_FALSE(tutorial->IsStepPending());
  const auto guest = Seat("ClientPlain", 1);
  Frames(30);
  EXPECT_EQ(guest->GetCurrentRequest(), nullptr) << "the step holds the requests back";
  guest->StartRequestNow(ERequestKind::Food, 5.0f);
  const auto food = guest->GetCurrentRequest();
  EXPECT_FLOAT_EQ(food->GetDelayLeft(), 0.0f) << "no delay during a step";
  Frames(2);
  ASSERT_EQ(food->GetState(), ERequestState::Active);
  Frames(1500);  // 150 s, longer than the guest's 100 s of patience
  // Each tick puts the clock back to full; only that frame's step is off.
  EXPECT_NEAR(food->GetTimeLeft(), food->GetDuration(), 0.11f);
  EXPECT_EQ(guest->GetPatience()->miLevel, 5);
  food->Expire();
  EXPECT_EQ(guest->GetPatience()->miLevel, 5) << "an expiry costs nothing during a step";
  EXPECT_EQ(food->GetState(), ERequestState::Active) << "restarted";

  tutorial->Skip();
  Frames(10);
  EXPECT_LT(food->GetTimeLeft(), food->GetDuration() - 0.5f) << "the clock runs again";
}

}  // namespace
}  // namespace ShiftTest
