/*
 * Covers the hotel's queue of clicked actions: what may enter it, how its markers are numbered and
 * placed, how actions are toggled, finished and cleared, and how the player works through them.
 * Clicks are fed to QueueAction by button name, and results are read from the live queue and from
 * the marker clips under RequestQueue. The earlier tests close or clear actions by hand on a hotel
 * that is merely started. Those that need a tutorial or a walking player drop that hotel, call
 * StartPlaying and advance it with Step.
 */
#include "hotel/characters/THotelPlayer.h"
#include "hotel/core/TTutorial.h"

#include "animation/TRenderableString.h"
#include "menu/TButton.h"
#include "menu/TButtonEx.h"
#include "support/MouseZoom.h"

#include "ServicesFixture.h"

#include <gtest/gtest.h>

namespace ShiftTest {
namespace {

using Queue = THotelImpl::ActionQueue;

class ActionQueueTest : public ServicesFixture {
 protected:
  // The zoom manager is registered after the base fixture is set up and before the hotel starts.
  // The tests keep the same object and move the pointer through its mMouse.
  void SetUp() override {
    ServicesFixture::SetUp();
    mRegistry.SetZoomManager(zoom);
    Start();
  }
  void Click(const std::string& name) {
    const std::shared_ptr<TButton> button = screen->FindButton(name);
    Impl().QueueAction(name, button, nullptr);
  }
  // This is the live queue, so indexes shift when the front is closed: after one FinishAction, the
  // old entry 1 is entry 0.
  const Queue& Actions() const { return *Impl().GetActionQueue(); }
  static std::wstring Number(const THotelImpl::TAction& action) {
    return std::dynamic_pointer_cast<Kit::TRenderableString>(
               action.mMarker->FindChild("Number")->GetContent())
        ->GetText();
  }
  // Looks at both signs, so a marker that showed the tick and the cross together would not count
  // as ticked.
  static bool Ticked(const THotelImpl::TAction& action) {
    return action.mMarker->FindChild("Checked")->IsVisible() &&
           !action.mMarker->FindChild("Canceled")->IsVisible();
  }
  // Aims 5 units inside the background's position, so that the pointer falls on the marker and not
  // on its very edge.
  void PointAt(const THotelImpl::TAction& action) {
    const Kit::KitVector2 at = action.mMarker->FindChild("Background")->GetWorldPosition();
    zoom->mMouse = Kit::KitVector2(at.x + 5.0f, at.y + 5.0f);
  }
  // Counts hidden markers as well, so five actions on one target give 5 although four are visible.
  int Markers() const { return Clip("_root.RequestQueue")->GetChildCount(); }

  std::shared_ptr<KitTest::MouseZoom> zoom = std::make_shared<KitTest::MouseZoom>();
};

TEST_F(ActionQueueTest, MarkersOfOneTargetShowFourAndTheFourthStandsForTheRest) {
  for (int i = 0; i < 5; ++i) Click("Room01Def");
  ASSERT_EQ(Actions().size(), 5u);
  struct Expected {
    bool visible;
    std::wstring number;
  };
  // The fourth marker reads 5 instead of 4 because it stands for the hidden fifth, which keeps its
  // own number 5.
  const Expected expected[] = {
      {true, L"1"}, {true, L"2"}, {true, L"3"}, {true, L"5"}, {false, L"5"}};
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Actions()[i]->msName, "Room01Def");
    EXPECT_EQ(Actions()[i]->mMarker->IsVisible(), expected[i].visible);
    EXPECT_EQ(Number(*Actions()[i]), expected[i].number);
    EXPECT_TRUE(Ticked(*Actions()[i]));
  }
  EXPECT_EQ(Markers(), 5);
}

TEST_F(ActionQueueTest, NumbersCountEveryActionAndGroupsStackByTarget) {
  Click("Room01Def");
  Click("PotionDef");
  Click("Room01Def");
  ASSERT_EQ(Actions().size(), 3u);
  EXPECT_EQ(Number(*Actions()[0]), L"1");
  EXPECT_EQ(Number(*Actions()[1]), L"2");
  EXPECT_EQ(Number(*Actions()[2]), L"3");

  // The room's button: 100 x 80, wider and taller than three markers.
  const Kit::KitVector2 room = screen->FindButton("Room01Def")->GetClip()->GetWorldPosition();
  const Kit::KitVector2 first = Actions()[0]->mMarker->GetWorldPosition();
  // 50 is half the button's width and 10 half of a 20-wide marker, which centres the marker across
  // the button.
  EXPECT_FLOAT_EQ(first.x, room.x + 50.0f - 10.0f);
  EXPECT_FLOAT_EQ(first.y, room.y - 40.0f - 10.0f);
  // The third action is the room's second, so it sits one step of 20 from the first; the potion
  // action between them takes a number but no place in this stack.
  const Kit::KitVector2 second = Actions()[2]->mMarker->GetWorldPosition();
  EXPECT_FLOAT_EQ(second.x, first.x);
  EXPECT_FLOAT_EQ(second.y, first.y - 20.0f);
}

TEST_F(ActionQueueTest, NearTheRightEdgeAndTheTopMarkersStayOnTheScreen) {
  Click("PotionDef");
  Click("PotionDef");
  const Kit::KitVector2 potion = screen->FindButton("PotionDef")->GetClip()->GetWorldPosition();
  // Guards the set-up: if the shelf were further from the right edge, the markers would fit and
  // the limit below would not be tested.
  ASSERT_GT(potion.x + 20.0f + 20.0f, 1024.0f);
  const Kit::KitVector2 first = Actions()[0]->mMarker->GetWorldPosition();
  // The marker's width of 20 and a margin of 5 leave x = 999 as the furthest place.
  EXPECT_FLOAT_EQ(first.x, 1024.0f - 20.0f - 5.0f);
  EXPECT_FLOAT_EQ(first.y, potion.y - 20.0f);
  // Near the top the stack grows by +20, the opposite way from the room's stack, which steps by
  // -20.
  EXPECT_FLOAT_EQ(Actions()[1]->mMarker->GetWorldPosition().y, first.y + 20.0f);
}

TEST_F(ActionQueueTest, NamesThatNameNoTargetQueueNothing) {
  for (const char* name :
       {"Room02Def", "RoomxyDef", "Room1Def", "Nothing", "FoodDef", "LuggageAtSlot00"}) {
    Impl().QueueAction(name, {}, nullptr);
    EXPECT_TRUE(Actions().empty()) << name;
  }
  EXPECT_EQ(Markers(), 0);
}

TEST_F(ActionQueueTest, TheQueueHoldsTwentyActions) {
  // Two targets take turns, which shows that the limit is on the whole queue. The click with i =
  // 20 is the twenty-first and adds neither an action nor a marker.
  for (int i = 0; i < 21; ++i) Click(i % 2 ? "Room01Def" : "PotionDef");
  EXPECT_EQ(Actions().size(), 20u);
  EXPECT_EQ(Markers(), 20);
}

TEST_F(ActionQueueTest, AMarkersClickTogglesItsActionInsteadOfQueueing) {
  Click("Room01Def");
  Click("Room01Def");
  PointAt(*Actions()[0]);
  // The pointer lies on the first marker, so the name passed here is not queued; the click cancels
  // that action instead.
  Click("PotionDef");
  EXPECT_EQ(Actions().size(), 2u);
  EXPECT_TRUE(Actions()[0]->mbCancelled);
  EXPECT_FALSE(Ticked(*Actions()[0]));
  EXPECT_TRUE(Actions()[0]->mMarker->FindChild("Canceled")->IsVisible());
  EXPECT_TRUE(Ticked(*Actions()[1]));
  // A second toggle takes the cancellation back. The return value tells whether a marker was under
  // the pointer.
  EXPECT_TRUE(Impl().ToggleActionAtPointer(Impl().GetActionQueue()));
  EXPECT_TRUE(Ticked(*Actions()[0]));
  zoom->mMouse = Kit::KitVector2(2.0f, 700.0f);
  EXPECT_FALSE(Impl().ToggleActionAtPointer(Impl().GetActionQueue()));
}

TEST_F(ActionQueueTest, FinishingClosesTheFrontBeforeItsHandlerAndSkipsACancelledOne) {
  Click("Room01Def");
  Click("PotionDef");
  Click("Room01Def");
  Actions()[0]->mbCancelled = true;
  int handled = 0;
  // A cancelled front is still removed with its marker, but its handler is not run. The two
  // actions left move up and are renumbered 1 and 2.
  Impl().FinishAction(Impl().GetActionQueue(), [&] { ++handled; });
  EXPECT_EQ(handled, 0);
  ASSERT_EQ(Actions().size(), 2u);
  EXPECT_EQ(Markers(), 2);
  EXPECT_EQ(Number(*Actions()[0]), L"1");
  EXPECT_EQ(Number(*Actions()[1]), L"2");

  std::size_t seen = 0;
  Impl().FinishAction(Impl().GetActionQueue(), [&] {
    ++handled;
    // Of the two actions, one is left when the handler runs, so a handler sees the queue without
    // the action it belongs to.
    seen = Actions().size();
  });
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(seen, 1u);
  EXPECT_EQ(Markers(), 1);
}

TEST_F(ActionQueueTest, AClearKeepsTheStartedActionAndSoundsUnlessSilent) {
  struct Case {
    const char* name;
    bool silent;
    std::function<void(THotelImpl&)> clear;
  };
  const Case cases[] = {
      {"pending", false, [](THotelImpl& h) { h.ClearPendingActions(h.GetActionQueue()); }},
      {"all", false, [](THotelImpl& h) { h.CancelAllActions(false); }},
      {"all, silent", true, [](THotelImpl& h) { h.CancelAllActions(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    screen->played.clear();
    // Empties the queue between cases. Cancelling keeps a started action, so the one left by the
    // previous case has to be finished as well. In the first case both calls meet an empty queue.
    Impl().CancelAllActions(true);
    Impl().FinishAction(Impl().GetActionQueue(), nullptr);
    Click("Room01Def");
    Click("PotionDef");
    Click("Room01Def");
    // Set by hand, since no player is walking here to start the front action.
    Actions()[0]->mbStarted = true;
    c.clear(Impl());
    ASSERT_EQ(Actions().size(), 1u);
    EXPECT_TRUE(Actions()[0]->mbStarted);
    EXPECT_EQ(Markers(), 1);
    EXPECT_EQ(screen->played.empty(), c.silent);
  }
}

TEST_F(ActionQueueTest, DuringATutorialStepOnlyItsActionIsQueuedAndOnlyOnce) {
  // SetUp has already started a hotel; it is let go before StartPlaying so that the test works on
  // the one in play.
  hotel.reset();
  StartPlaying();
  const std::shared_ptr<TTutorial> tutorial = Impl().GetTutorial();
  Click("Room01Def");
  EXPECT_TRUE(Actions().empty());
  tutorial->GoToStep(nullptr);
  Step(16);
  // The clicks below mean something only if this step is current: the same Room01Def click was
  // refused before it.
  ASSERT_EQ(tutorial->GetCurrentStepName(), "Room01Def");
  Click("PotionDef");
  EXPECT_TRUE(Actions().empty());
  Click("Room01Def");
  // A repeat is refused during the step, whereas outside a tutorial repeated clicks on one target
  // do queue up.
  Click("Room01Def");
  EXPECT_EQ(Actions().size(), 1u);
}

// In play, the player walks to the front action's target and closes it
// there; a cancelled front action is dropped without a walk.
TEST_F(ActionQueueTest, ThePlayerWorksTheQueueFromTheFront) {
  hotel.reset();
  // Set before play begins, so that no tutorial step limits which clicks are queued.
  Profile()->SetAllTutorialsFlags(true, true);
  StartPlaying();
  const std::shared_ptr<THotelPlayer> player = Impl().GetPlayer();
  ASSERT_NE(player, nullptr);
  Click("PotionDef");
  Click("Room01Def");
  Click("Room01Def");
  Actions()[1]->mbCancelled = true;
  Step();
  EXPECT_TRUE(Actions()[0]->mbStarted);
  EXPECT_TRUE(player->IsMoving());
  // Stops at the very frame in which the queue shrinks, because the checks below describe that
  // frame. The limit of 200 turns a player who never arrives into a failed check instead of an
  // endless loop.
  for (int i = 0; i < 200 && Actions().size() == 3; ++i) Step();
  // Arrived at the shelf, the front is closed and, in the same frame, the
  // cancelled one behind it dropped; the next frame starts the last.
  ASSERT_EQ(Actions().size(), 1u);
  EXPECT_EQ(Markers(), 1);
  ASSERT_EQ(Actions()[0]->msName, "Room01Def");
  EXPECT_FALSE(Actions()[0]->mbStarted);
  Step();
  ASSERT_EQ(Actions().size(), 1u);
  EXPECT_TRUE(Actions()[0]->mbStarted);
  EXPECT_TRUE(player->IsMoving());
}

TEST_F(ActionQueueTest, ClearingAllWhileThePlayerWalksStopsTheStartedActionToo) {
  hotel.reset();
  Profile()->SetAllTutorialsFlags(true, true);
  StartPlaying();
  Click("PotionDef");
  Click("Room01Def");
  Step();
  ASSERT_TRUE(Impl().GetPlayer()->IsMoving());
  // Unlike a started action with nobody walking, this one is dropped too, and the stop request is
  // raised at once, before another Step.
  Impl().CancelAllActions(true);
  EXPECT_TRUE(Actions().empty());
  EXPECT_TRUE(Impl().IsStopRequested());
}

}  // namespace
}  // namespace ShiftTest
