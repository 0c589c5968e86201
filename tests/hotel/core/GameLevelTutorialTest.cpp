// The first night's tutorial on the game's own stage 0, played in process
// with the shift's own pointer input and the player's orders: the welcome,
// the first guest let in, the drag onto the red room, its luggage fetched
// from the rack and brought up, its meal from the hatch, then the steps
// that explain the rest; an order that fails leaves its step up.
#include "hotel/core/GameLevelFixture.h"

#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelItem.h"
#include "hotel/building/TRequest.h"
#include "hotel/building/TLuggage.h"
#include "hotel/building/TLuggageStore.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/characters/THotelPlayer.h"
#include "hotel/core/GameplayLog.h"
#include "support/TextFiles.h"
#include "hotel/core/TTutorial.h"
#include "menu/TButton.h"
#include "menu/TButtonEx.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using GameLevelTest::GameLevelSetUpTest;

class GameLevelTutorialTest : public GameLevelSetUpTest {
 protected:
  // The stage's tutorial needs its Next and Skip buttons, made from the
  // level's own variables as the hotel screen makes them; the shift is
  // then made again to find them.
  void SetUp() override {
    GameLevelSetUpTest::SetUp();
    for (const char* name : {"TutorialNextButton", "TutorialSkipButton"}) {
      screen->RemoveButtonByName(name);
      ASSERT_NE(screen->CreateButtonByName(name), nullptr) << name;
    }
    hotel.reset();
    Start();
    shift = std::dynamic_pointer_cast<THotelImpl>(hotel);
    Frame(1);
    ClosePanel(OpenedPanel());
    Frame(6);
    ASSERT_EQ(hotel->GetState(), EHotelState::Play);
    tutorial = hotel->GetTutorial();
    ASSERT_NE(tutorial, nullptr);
  }
  // What the step on show waits for; "-" while none shows.
  std::string Shown() const {
    return tutorial->HasCurrentStep() && !tutorial->IsStepPending() ? tutorial->GetCurrentStepName()
                                                                    : std::string("-");
  }
  // The steps whose clips show.
  std::vector<std::string> ShownClips() const {
    std::vector<std::string> names;
    for (const auto& step : tutorial->GetSteps()) {
      if (step->mClip->IsVisible()) names.push_back(step->mName);
    }
    return names;
  }
  std::shared_ptr<THotelCustomer> Guest() const {
    return shift->GetCustomers().empty() ? nullptr : shift->GetCustomers().front();
  }
  // Frames until the first guest stands at its desk.
  void AwaitGuestAtDesk() {
    for (int i = 0; i < 300 && !(Guest() && !Guest()->IsMoving()); ++i) Frame(1);
    ASSERT_NE(Guest(), nullptr) << "a guest came in while \"" << Shown() << "\" showed";
    ASSERT_FALSE(Guest()->IsMoving());
    ASSERT_EQ(Guest()->GetState(), ECustomerState::InReception);
  }
  // The player's drag of the guest from its desk onto Room01's door.
  void DragGuestToRoom01() {
    const Kit::KitVector2 feet = Guest()->GetClip()->GetWorldPosition();
    const int x = static_cast<int>(feet.x);
    const int y = static_cast<int>(feet.y) - 85;
    hotel->OnDrag(x, y);
    ASSERT_TRUE(hotel->OnPress(x, y)) << "the guest is taken at (" << x << ", " << y << ")";
    hotel->OnDrag(400, 300);
    hotel->OnDrag(588, 180);
    hotel->OnRelease(588, 180, 0);
    ASSERT_EQ(Guest()->GetState(), ECustomerState::GoingToRoom);
  }
  // Frames until the guest has its first request after the reception's.
  void AwaitFirstRequest() {
    for (int i = 0; i < 600 && KindOf(Guest()->GetCurrentRequest()) == ERequestKind::Reception; ++i)
      Frame(1);
  }

  std::shared_ptr<TTutorial> tutorial;

  // The player's order on the guest's bags on the rack, as a click on
  // them gives.
  void QueueLuggage() {
    const std::shared_ptr<TLuggageSlot> place = Guest()->GetLuggageShared();
    ASSERT_NE(place, nullptr);
    shift->QueueLuggageAction("Luggage", "", Guest()->GetLuggage(), place->mNode);
  }
  // The player's order on a clickable area of the building, by its name.
  void Order(const std::string& name) {
    shift->QueueAction(name, {}, nullptr);
    ASSERT_FALSE(shift->GetActionQueue()->empty()) << name << " is queued";
  }
  // Frames until the step on show waits for the action.
  void AwaitStep(const std::string& action) {
    ASSERT_TRUE(StepUntil([&] { return Shown() == action; })) << "at \"" << Shown() << "\"";
  }
  // Frames until the player has done his queued orders.
  void AwaitOrders() {
    ASSERT_TRUE(StepUntil(
        [&] { return shift->GetActionQueue()->empty() && !shift->GetPlayer()->IsMoving(); }));
  }
};

// Each step names what the player does next, and waits for it: the drag
// onto the red room, the luggage from the rack, the room, the hatch, the
// room again; then six steps explain the rest of the night, each ended by
// Next, and the tutorial is over with nothing logged as skipped.
TEST_F(GameLevelTutorialTest, TheStepsTeachTheFirstGuestsStay) {
  std::vector<std::string> actions;
  for (const auto& step : tutorial->GetSteps()) actions.push_back(step->mAction);
  EXPECT_EQ(actions,
            (std::vector<std::string>{"", "SpawnCustomer", "CustomerToRoom01Def", "ShowRequest",
                                      "LuggageAt", "Room01Def", "ShowRequest", "FoodDef",
                                      "Room01Def", "", "", "", "", "", ""}));
  const std::string logBefore = KitTest::ReadFileBytes(GameplayLogPath());
  Frame(30);
  EXPECT_TRUE(shift->GetCustomers().empty()) << "no guest comes while the welcome shows";
  tutorial->OnNext();
  ASSERT_NO_FATAL_FAILURE(AwaitGuestAtDesk());
  EXPECT_EQ(shift->GetCustomers().size(), 1u) << "one guest only";
  EXPECT_EQ(Shown(), "CustomerToRoom01Def");
  EXPECT_TRUE(Guest()->GetClip()->FindChild("Mark")->IsVisible()) << "its colour shows";

  ASSERT_NO_FATAL_FAILURE(DragGuestToRoom01());
  Frame(1);
  EXPECT_FALSE(Guest()->GetClip()->FindChild("Mark")->IsVisible()) << "roomed, its tag goes";
  EXPECT_EQ(Shown(), "ShowRequest");
  EXPECT_EQ(ShownClips(), std::vector<std::string>{"AwaitLuggage"}) << "the drag's panel is gone";
  AwaitFirstRequest();
  EXPECT_EQ(KindOf(Guest()->GetCurrentRequest()), ERequestKind::Luggage);
  EXPECT_EQ(Shown(), "LuggageAt") << "the guest's request moved the tutorial on";

  // Only the step's action is taken: the room is no order while the bag
  // is to be fetched, and a mark where it was clicked says so.
  const std::size_t marks = shift->GetPointEffects().size();
  const Kit::KitVector2 click{700.0f, 240.0f};
  shift->QueueAction("Room01Def", {}, &click);
  EXPECT_TRUE(shift->GetActionQueue()->empty());
  EXPECT_EQ(shift->GetPointEffects().size(), marks + 1);
  ASSERT_NO_FATAL_FAILURE(QueueLuggage());
  ASSERT_NO_FATAL_FAILURE(AwaitStep("Room01Def"));
  ASSERT_NO_FATAL_FAILURE(Order("Room01Def"));
  ASSERT_NO_FATAL_FAILURE(AwaitStep("FoodDef"));
  // The player waits, as a person does, for the plate at the door.
  ASSERT_TRUE(StepUntil([&] {
    return KindOf(Guest()->GetCurrentRequest()) == ERequestKind::Food &&
           Guest()->GetState() == ECustomerState::Request;
  })) << KindOf(Guest()->GetCurrentRequest())
      << " state " << Guest()->GetState();
  ASSERT_NO_FATAL_FAILURE(Order("FoodDef"));
  ASSERT_NO_FATAL_FAILURE(AwaitStep("Room01Def"));
  ASSERT_NO_FATAL_FAILURE(Order("Room01Def"));
  ASSERT_NO_FATAL_FAILURE(AwaitOrders());

  // A double click on Next: its second press lands on the Next button the
  // first one brought up, and ends one step only.
  ASSERT_EQ(ShownClips(), std::vector<std::string>{"Shelves"});
  Frame(5);
  const auto press = [&] { screen->FindButton("TutorialNextButton")->mWidget->mLeftPress(); };
  press();
  press();
  ASSERT_EQ(ShownClips(), std::vector<std::string>{"Cat"});
  press();
  EXPECT_EQ(ShownClips(), std::vector<std::string>{"Cat"}) << "a press the moment it shows";
  Frame(5);
  for (const char* step : {"Cat", "Checkout", "Laundry", "Bin", "Clock"}) {
    ASSERT_EQ(ShownClips(), std::vector<std::string>{step});
    EXPECT_TRUE(screen->FindButton("TutorialNextButton")->IsVisible()) << step;
    tutorial->OnNext();
  }
  EXPECT_TRUE(tutorial->IsFinished());
  const std::string log = KitTest::ReadFileBytes(GameplayLogPath());
  EXPECT_EQ(log.find("TUTORIAL SKIPPED", logBefore.size()), std::string::npos);
}

// The room clicked with empty hands serves nothing: the step that asked
// for it stays up to be done again, and the tutorial goes on.
TEST_F(GameLevelTutorialTest, AStepWhoseActionFailsStaysUp) {
  tutorial->OnNext();
  ASSERT_NO_FATAL_FAILURE(AwaitGuestAtDesk());
  ASSERT_NO_FATAL_FAILURE(DragGuestToRoom01());
  AwaitFirstRequest();
  ASSERT_NO_FATAL_FAILURE(QueueLuggage());
  ASSERT_NO_FATAL_FAILURE(AwaitStep("Room01Def"));
  // The bag slips out of his hands before he is up.
  shift->GetPlayer()->RemoveItem(Guest()->GetLuggage()->GetSlots().front()->mItem);
  const std::size_t marks = shift->GetPointEffects().size();
  ASSERT_NO_FATAL_FAILURE(Order("Room01Def"));
  ASSERT_NO_FATAL_FAILURE(AwaitOrders());
  EXPECT_EQ(shift->GetPointEffects().size(), marks + 1) << "a mark over the player says so";
  Frame(10);
  EXPECT_EQ(Shown(), "Room01Def");
  EXPECT_EQ(ShownClips(), std::vector<std::string>{"BringLuggage"});
  EXPECT_FALSE(tutorial->IsFinished());
  EXPECT_EQ(KindOf(Guest()->GetCurrentRequest()), ERequestKind::Luggage);
}

// A drop on the blue room while the step asks for the red one is refused
// where it happened: the guest is back at its desk, still wearing its tag,
// and a mark rises from the drop's point; a drop beside every room only
// puts it back.
TEST_F(GameLevelTutorialTest, ADropTheRoomCannotTakeIsRefusedWhereItHappened) {
  tutorial->OnNext();
  ASSERT_NO_FATAL_FAILURE(AwaitGuestAtDesk());
  const auto drop = [&](int toX, int toY) {
    const Kit::KitVector2 feet = Guest()->GetClip()->GetWorldPosition();
    const int x = static_cast<int>(feet.x);
    const int y = static_cast<int>(feet.y) - 85;
    hotel->OnDrag(x, y);
    ASSERT_TRUE(hotel->OnPress(x, y));
    hotel->OnDrag(toX, toY);
    hotel->OnRelease(toX, toY, 0);
  };
  const std::size_t before = shift->GetPointEffects().size();
  ASSERT_NO_FATAL_FAILURE(drop(300, 700));
  EXPECT_EQ(shift->GetPointEffects().size(), before) << "nothing to say beside the rooms";
  ASSERT_NO_FATAL_FAILURE(drop(440, 380));
  EXPECT_EQ(Guest()->GetState(), ECustomerState::InReception);
  EXPECT_EQ(Guest()->GetRoomShared(), nullptr);
  EXPECT_EQ(Shown(), "CustomerToRoom01Def") << "the step still asks for the red room";
  ASSERT_EQ(shift->GetPointEffects().size(), before + 1) << "a mark where the drop was";
  Frame(1);
  EXPECT_TRUE(Guest()->GetClip()->FindChild("Mark")->IsVisible());
}

}  // namespace
