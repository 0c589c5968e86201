// The first night's tutorial on the game's own stage 0, played in process
// with the shift's own pointer input: the welcome, the first guest let in,
// the drag onto the red room, and the guest's requests held back by every
// step but the one that waits for its first request.
#include "hotel/core/GameLevelFixture.h"

#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelItem.h"
#include "hotel/building/TRequest.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/core/TTutorial.h"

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
};

// The welcome waits for Next, then one step lets the first guest in and
// the next waits for the drag; once it is dropped on the red room, a step
// waits for the guest's first request, which the guest shows when it is
// in, moving the tutorial on to serving it.
TEST_F(GameLevelTutorialTest, TheStepsLetTheFirstGuestInAndWaitForItsFirstRequest) {
  std::vector<std::string> actions;
  for (const auto& step : tutorial->GetSteps()) actions.push_back(step->mAction);
  EXPECT_EQ(actions, (std::vector<std::string>{"", "SpawnCustomer", "CustomerToRoom01Def",
                                               "ShowRequest", "Room01Def"}));
  Frame(30);
  EXPECT_TRUE(shift->GetCustomers().empty()) << "no guest comes while the welcome shows";
  tutorial->OnNext();
  ASSERT_NO_FATAL_FAILURE(AwaitGuestAtDesk());
  EXPECT_EQ(shift->GetCustomers().size(), 1u) << "one guest only";
  EXPECT_EQ(Shown(), "CustomerToRoom01Def");

  ASSERT_NO_FATAL_FAILURE(DragGuestToRoom01());
  EXPECT_EQ(Shown(), "ShowRequest");
  EXPECT_EQ(ShownClips(), std::vector<std::string>{"AwaitRequest"}) << "the drag's panel is gone";
  Frame(20);
  EXPECT_EQ(KindOf(Guest()->GetCurrentRequest()), ERequestKind::Reception)
      << "on its way, it asks for nothing yet";
  AwaitFirstRequest();
  EXPECT_EQ(KindOf(Guest()->GetCurrentRequest()), ERequestKind::Luggage);
  EXPECT_EQ(Shown(), "Room01Def") << "the guest's request moved the tutorial on";
}

// Once its first request is handled the guest goes back in; while the
// serving step shows, and while it closes, the guest asks for nothing
// more, and once the tutorial is over it asks for its next request.
TEST_F(GameLevelTutorialTest, ALaterStepHoldsTheNextRequestBackUntilTheTutorialIsOver) {
  tutorial->OnNext();
  ASSERT_NO_FATAL_FAILURE(AwaitGuestAtDesk());
  ASSERT_NO_FATAL_FAILURE(DragGuestToRoom01());
  AwaitFirstRequest();
  const std::shared_ptr<TRequest> luggage = Guest()->GetCurrentRequest();
  ASSERT_EQ(KindOf(luggage), ERequestKind::Luggage);
  luggage->Complete();
  for (int i = 0; i < 100 && Guest()->GetState() != ECustomerState::InRoom; ++i) Frame(1);
  ASSERT_EQ(Guest()->GetState(), ECustomerState::InRoom);

  Frame(100);
  EXPECT_EQ(Shown(), "Room01Def");
  EXPECT_EQ(Guest()->GetCurrentRequest(), nullptr) << "held back while the step shows";
  EXPECT_EQ(Guest()->GetState(), ECustomerState::InRoom);

  // Closed, with the next step not shown yet, it still holds them back.
  tutorial->HideAll();
  ASSERT_TRUE(tutorial->IsStepPending());
  Frame(10);
  EXPECT_EQ(Guest()->GetCurrentRequest(), nullptr) << "held back while the step closes";

  tutorial->NextStep(nullptr);
  ASSERT_TRUE(tutorial->IsFinished());
  Frame(1);
  const std::shared_ptr<TRequest> next = Guest()->GetCurrentRequest();
  ASSERT_NE(next, nullptr) << "the next request comes once the tutorial is over";
  EXPECT_NE(next, luggage);
}

}  // namespace
