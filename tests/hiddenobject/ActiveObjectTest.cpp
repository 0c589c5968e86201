/*
 * These tests drive an interactive scene object directly through its press, use and hover methods,
 * without going through a mouse. The fixture builds a small game world with one object and a
 * message panel; handlers append to a trace, while the game double lists the clicks and sounds it
 * received. Together they show which effects depend on the object being active or unblocked, and
 * how objects share one hover popup.
 */
#include "HoTestGame.h"

#include "animation/TImageExRenderable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Kit::ActiveObject;

namespace {

struct ActiveObjectTest : ::testing::Test {
  void SetUp() override {
    world.game->mTooltip = std::make_shared<Kit::cTooltip>();
    door = world.MakeObject<ActiveObject>("Door");
    door->mClickHandler = [this](ActiveObject&) { trace.push_back("click"); };
  }
  // The delay of the message's hide command: how long the hint stays.
  float HintTime() const {
    // Returns -1 when no hide command is pending, which the tests read as no hint shown.
    return world.game->mTooltipCommand ? world.game->mTooltipCommand->mDelay : -1.0f;
  }

  HoTest::World world;
  std::shared_ptr<ActiveObject> door;
  std::vector<std::string> trace;
};

}  // namespace

// The hint needs both the press flag and a non-empty text id. The click report and the handler
// depend on neither, so they are expected in every row.
TEST_F(ActiveObjectTest, APressShowsTheHintAsTheObjectAsksAndAlwaysTellsTheGame) {
  struct Case {
    int hintArg;
    bool hintOnPress;
    const char* hint;
    float shownFor;  // -1: no hint shown
  };
  const Case cases[] = {
      {5, true, "HINT_DOOR", 5.0f},
      // A short text stays for the least time, 3 seconds.
      {-1, true, "HINT_DOOR", 3.0f},
      {5, false, "HINT_DOOR", -1.0f},
      {5, true, "", -1.0f},
  };
  for (const Case& c : cases) {
    // The same text while the panel still shows would hide it instead.
    world.game->HideTooltip();
    // Rows reuse the same hint id, so the panel has to be hidden before each press; otherwise the
    // next press would count as a repeat.
    world.game->mTooltip->HideNow();
    world.game->clicked.clear();
    trace.clear();
    door->mHintArg = c.hintArg;
    door->mHintOnPress = c.hintOnPress;
    door->mHint = c.hint;
    door->OnPress();
    EXPECT_EQ(HintTime(), c.shownFor) << c.hintArg << " " << c.hint;
    if (c.shownFor > 0.0f) {
      EXPECT_EQ(world.game->mTooltip->GetTextId(), c.hint);
    }
    EXPECT_EQ(world.game->clicked, std::vector<std::string>{"Door"});
    EXPECT_EQ(trace, std::vector<std::string>{"click"});
    EXPECT_TRUE(door->mPressed);
  }
}

TEST_F(ActiveObjectTest, ABlockedObjectPlaysNoClickSoundButStillRunsItsHandler) {
  door->mClickSound = "SND_DOOR";
  door->OnPress();
  door->SetBlocked(true);
  door->OnPress();
  // Two presses give one sound and two handler calls: blocking silences the second press but does
  // not stop it.
  EXPECT_EQ(world.game->sounds, std::vector<std::string>{"SND_DOOR"});
  EXPECT_EQ(trace, (std::vector<std::string>{"click", "click"}));
}

// An inactive object keeps its handlers but does not call them. A press still marks it as pressed,
// so mPressed alone does not prove that a click was handled.
TEST_F(ActiveObjectTest, AnInactiveObjectIgnoresPressesAndUses) {
  door->mHint = "HINT_DOOR";
  door->mClickSound = "SND_DOOR";
  door->mRightClickHandler = [this](ActiveObject&) { trace.push_back("right"); };
  door->mUseHandler = [](ActiveObject&, std::shared_ptr<Kit::Item>&) { return Kit::kUseTaken; };
  door->mActive = false;
  door->OnPress();
  door->OnRightPress();
  // An empty item is enough, because the use handler here ignores its arguments.
  std::shared_ptr<Kit::Item> key;
  EXPECT_EQ(door->UseItem(key), Kit::kUseNotHandled);
  EXPECT_TRUE(trace.empty());
  EXPECT_TRUE(world.game->clicked.empty());
  EXPECT_TRUE(world.game->sounds.empty());
  EXPECT_EQ(HintTime(), -1.0f);
  EXPECT_TRUE(door->mPressed);

  door->mActive = true;
  // Reactivating is all it takes for the same handler to answer. Without a handler the object
  // reports the use as not handled, just as it does when inactive.
  EXPECT_EQ(door->UseItem(key), Kit::kUseTaken);
  door->mUseHandler = nullptr;
  EXPECT_EQ(door->UseItem(key), Kit::kUseNotHandled);
  EXPECT_TRUE(door->OnRightClick());
  door->mRightClickHandler = nullptr;
  // The result tells whether a handler took the right click, so it is false once the handler is
  // removed.
  EXPECT_FALSE(door->OnRightClick());
}

TEST_F(ActiveObjectTest, LeavingAfterAnotherObjectRefilledTheHoverPopupLeavesItShown) {
  const auto window = world.MakeObject<ActiveObject>("Window");
  door->SetContext("CTX_DOOR");
  window->SetContext("CTX_WINDOW");
  const Kit::cTooltip& popup = *world.game->GetTooltipPanel();

  door->OnMouseEnter();
  EXPECT_EQ(popup.GetTextId(), "CTX_DOOR");
  EXPECT_TRUE(popup.IsVisible() && popup.IsNotExpired());
  window->OnMouseEnter();
  // The mouse enters the window before the door hears that it left. By then the popup holds the
  // window's text, so the door must leave it alone; only the object whose text is showing may
  // expire it.
  door->OnMouseLeave();
  EXPECT_EQ(popup.GetTextId(), "CTX_WINDOW");
  EXPECT_TRUE(popup.IsNotExpired());
  window->OnMouseLeave();
  EXPECT_FALSE(popup.IsNotExpired());
}

TEST_F(ActiveObjectTest, HoveringRunsTheHooksAndShowsTheOverImage) {
  const auto over = std::make_shared<Kit::TImageExRenderable>();
  // The over image is found by clip name, so the clip name and mOverImage must match.
  world.AddClip("DoorOver")->SetContent(over);
  door->mOverImage = "DoorOver";
  door->mEnterHook = [this] { trace.push_back("enter"); };
  door->mLeaveHook = [this] { trace.push_back("leave"); };
  door->OnMouseEnter();
  EXPECT_TRUE(door->mHovered);
  EXPECT_TRUE(over->IsVisible());
  door->OnMouseLeave();
  EXPECT_FALSE(door->mHovered);
  EXPECT_FALSE(over->IsVisible());
  EXPECT_EQ(trace, (std::vector<std::string>{"enter", "leave"}));
}

TEST_F(ActiveObjectTest, AnObjectWithoutAnImageGetsASixteenPixelButton) {
  ASSERT_TRUE(door->CreateButton(false));
  EXPECT_EQ(door->mWidth, 16);
  EXPECT_EQ(door->mHeight, 16);
  EXPECT_EQ(ActiveObject::sActiveObjectFlag, false);
}
