// The sleepwalker and the Frankenstein of the game's first hotel on its
// seventh night, the first that brings both, played in process: the
// sleepwalker leaves its room asleep and wanders its floor until the
// player's press sends the keeper to catch it, and the Frankenstein waiting
// at its door holds up a guest on its way past until it is served.
#include "hotel/core/GameLevelFixture.h"

#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/TGraph.h"
#include "clip/sVar.h"
#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelItem.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/building/TRequest.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/characters/THotelPlayer.h"
#include "hotel/core/DrawnArea.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

using GameLevelTest::GameLevelSetUpTest;

class NightGuestsTest : public GameLevelSetUpTest {
 protected:
  NightGuestsTest() { stage = 7; }
  // Only the test's own guests are in the hotel: the night's schedule
  // brings its one guest at its very end, and the old lady and the
  // huckster stay away.
  void ChangeLevel(Kit::Scene& level) override {
    std::srand(7);
    for (Kit::sNamedSubVar& value : *level.mVars.at("Level07Cfg")->mSubVars) {
      if (value.mName == "Time") value.mValue = "600";
      if (value.mName == "Customers") value.mValue = "590,Client01";
    }
    for (const char* intruder : {"Granny01Cfg", "Huckster01Cfg"})
      for (Kit::sNamedSubVar& value : *level.mVars.at(intruder)->mSubVars)
        if (value.mName == "MinTime" || value.mName == "MaxTime") value.mValue = "900";
  }
  void SetUp() override {
    GameLevelSetUpTest::SetUp();
    Step(1);
    ClosePanel(OpenedPanel());
    Step(6);
    ASSERT_EQ(hotel->GetState(), EHotelState::Play);
  }

  // A guest of that configuration at a desk, made as the schedule makes
  // one, and given its room at once.
  std::shared_ptr<THotelCustomer> Arrive(const char* config, const char* kind, int desk, int room) {
    auto entry = std::make_shared<THotelImpl::TCustomerInfo>();
    entry->number = 90 + desk;
    entry->configName = config;
    entry->templateName = kind;
    entry->reception = desk;
    const std::size_t before = shift->GetCustomers().size();
    shift->CreateCustomer(entry);
    EXPECT_EQ(shift->GetCustomers().size(), before + 1) << config;
    const auto guest = shift->GetCustomers().back();
    const auto place = shift->GetRooms().at(room);
    place->SetCustomer(guest);
    guest->AssignRoom(place);
    guest->MoveToRoom();
    return guest;
  }
  // The guest asks at its door and is served what it asks through the
  // player's queue: its luggage from the store, food and drink from their
  // shelves.
  void ServeAtDoor(const std::shared_ptr<THotelCustomer>& guest, const std::string& door) {
    ASSERT_TRUE(StepUntil([&] {
      const auto request = guest->GetCurrentRequest();
      return guest->GetState() == ECustomerState::Request && request &&
             request->GetState() == ERequestState::Active;
    })) << "the guest asks at its door";
    const auto request = guest->GetCurrentRequest();
    const std::int32_t kind = KindOf(request);
    if (kind == ERequestKind::Luggage) {
      shift->OnLuggageAction(guest->GetLuggage());
    } else {
      ASSERT_TRUE(kind == ERequestKind::Food || kind == ERequestKind::Drink) << kind;
      Queue(kind == ERequestKind::Food ? "FoodDef" : "DrinkDef");
      ASSERT_TRUE(StepUntil([&] { return hotel->GetPlayer()->HasKind(kind); }));
    }
    Queue(door);
    ASSERT_TRUE(StepUntil([&] { return request->IsFinished(); }));
    ASSERT_EQ(request->GetState(), ERequestState::Completed) << "request of kind " << kind;
  }
  // The look the guest's walking or standing animation shows now: its
  // visible variant ("Sleepwalk", or a mood).
  std::string ShownLook(const std::shared_ptr<THotelCustomer>& guest) const {
    for (const char* name : {"AnimWalkRight", "AnimWalkLeft", "AnimIdleRight", "AnimIdleLeft"}) {
      const auto animation = guest->GetClip()->FindChild(name);
      if (!animation || !animation->IsVisible()) continue;
      for (int i = 0; i < animation->GetChildCount(); ++i)
        if (animation->GetChild(i)->IsVisible()) return animation->GetChild(i)->GetName();
    }
    return "";
  }
  TCharacter::NodePtr Node(const std::string& name) const {
    return screen->GetScene()->mGraphs.front().FindNode(name);
  }
};

TEST_F(NightGuestsTest, ASleepwalkerWandersItsFloorUntilThePlayersPressWakesIt) {
  const auto guest = Arrive("Client15", "Sleepwalker", 0, 2);
  ServeAtDoor(guest, "Room02Def");  // its luggage
  ServeAtDoor(guest, "Room02Def");  // a drink
  ASSERT_TRUE(StepUntil([&] { return guest->GetState() == ECustomerState::SpecialAction; }))
      << "it goes out asleep";
  ASSERT_EQ(KindOf(guest->GetCurrentRequest()), ERequestKind::Sleepwalk);
  EXPECT_FLOAT_EQ(guest->GetSpeed(), 40.0f) << "it shuffles";
  Frame(10);
  EXPECT_TRUE(guest->IsMoving());
  EXPECT_EQ(ShownLook(guest), "Sleepwalk") << "eyes shut, arms out";
  auto atSpot = [&] {
    const auto node = guest->GetCurrentNode();
    return node && node->mName.rfind("Floor01Sleepwalk", 0) == 0;
  };
  ASSERT_TRUE(StepUntil(atSpot)) << "it wanders to a sleepwalk spot of its floor";
  const auto first = guest->GetCurrentNode();
  ASSERT_TRUE(StepUntil([&] { return atSpot() && guest->GetCurrentNode() != first; }))
      << "and on to the other";
  EXPECT_EQ(guest->GetState(), ECustomerState::SpecialAction) << "still asleep";
  // Taken where it is drawn, and seen against the corridor.
  Frame(1);
  const DrawnArea::Box drawn = DrawnArea::Frame(mGraphics).Drawn(guest->GetAnimationClip());
  DrawnArea::ExpectClickableAsDrawn("sleepwalker", drawn,
                                    [&](int x, int y) { return guest->HitTest(x, y); });
  DrawnArea::ExpectStandsOut("sleepwalker", drawn);

  // The player presses it where its picture stands: the keeper walks to
  // the spot it heads for and wakes it.
  const auto feet = guest->GetClip()->GetWorldPosition();
  const int x = static_cast<int>(feet.x), y = static_cast<int>(feet.y) - 30;
  ASSERT_TRUE(hotel->OnPress(x, y));
  hotel->OnRelease(x, y, 0);
  ASSERT_FALSE(shift->GetActionQueue()->empty()) << "the press queues the catch";
  const auto heading = guest->GetNextNode();
  const auto request = guest->GetCurrentRequest();
  ASSERT_TRUE(StepUntil([&] { return request->IsFinished(); })) << "caught";
  EXPECT_EQ(hotel->GetPlayer()->GetCurrentNode(), heading) << "where it was heading";
  ASSERT_TRUE(StepUntil([&] { return KindOf(guest->GetCurrentRequest()) == ERequestKind::Food; }))
      << "woken, it walks home and asks for its next request";
  EXPECT_EQ(guest->GetCurrentNode(), Node("Floor01Room02"));
  EXPECT_FLOAT_EQ(guest->GetSpeed(), 120.0f) << "awake again";
}

TEST_F(NightGuestsTest, AFrankensteinAtItsDoorHoldsUpAGuestOnItsWayPastUntilItIsServed) {
  const auto frank = Arrive("Client16", "Frankenstein", 1, 3);
  ASSERT_TRUE(frank->IsFrankenstein());
  ASSERT_TRUE(StepUntil([&] { return frank->GetState() == ECustomerState::Request; }))
      << "it asks for its luggage at room 3's door";
  const auto ghoul = Arrive("Client01", "Ghoul", 0, 2);
  ASSERT_TRUE(StepUntil([&] { return ghoul->GetPassByPartner() == frank; }))
      << "the ghoul bound for room 2 comes up to room 3's door";
  EXPECT_TRUE(ghoul->IsPaused());
  EXPECT_EQ(frank->GetWaitingCount(), 1);
  EXPECT_EQ(frank->GetAction(), ECharacterAction::Special) << "its arms across the corridor";
  const float x = ghoul->GetClip()->GetPosition().x;
  EXPECT_FLOAT_EQ(x, Node("Floor01Room03")->mX);
  Frame(30);
  EXPECT_FLOAT_EQ(ghoul->GetClip()->GetPosition().x, x) << "held up";

  // Served, the Frankenstein steps back in and lets the ghoul by.
  shift->OnLuggageAction(frank->GetLuggage());
  Queue("Room03Def");
  ASSERT_TRUE(StepUntil([&] { return frank->GetState() != ECustomerState::Request; }));
  ASSERT_TRUE(StepUntil([&] { return ghoul->GetState() == ECustomerState::Request; }))
      << "the ghoul walks on to its own door";
  EXPECT_EQ(ghoul->GetPassByPartner(), nullptr);
  EXPECT_EQ(ghoul->GetCurrentNode(), Node("Floor01Room02"));
}

}  // namespace
