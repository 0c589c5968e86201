/*
 * Tests how a MinigamePointer directs the player to a target: enabling lends the target a shared
 * hover text and cursor, shows the arrow art and slides the pointer's clip into place, and
 * disabling hides the arrow and ends the loan. The slide is a command of the game, so it moves
 * only when Run steps the command manager. Clicks on the pointer are passed on to the target if
 * there is one, and the trace shows who got them.
 */
#include "HoTestGame.h"

#include "hiddenobject/MinigamePointer.h"
#include "animation/TImageExRenderable.h"
#include "animation/TTransModifiers.h"
#include "clip/TTransModifer.h"
#include "widgets/ButtonEx.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Kit::ActiveObject;
using Kit::MinigamePointer;

namespace {

// A pointer with its own clip at (200, 300), a target with a hover text
// and cursor of its own, and the arrow image of the location.
struct MinigamePointerTest : ::testing::Test {
  void SetUp() override {
    // The text and cursor are static and thus shared by all pointers, so TearDown has to reset
    // them or they would reach the next test.
    MinigamePointer::sPointerContext = "CTX_USE_HERE";
    MinigamePointer::sPointerCursor = 4;
    target = world.MakeObject<ActiveObject>("Valve");
    target->SetContext("CTX_VALVE");
    ASSERT_TRUE(target->CreateSizedButton(20, 20, false));
    target->GetButton()->SetHoverCursor(1);
    target->mClickHandler = [this](ActiveObject&) { trace.push_back("valve"); };
    pointer.mPointer = world.MakeObject<ActiveObject>("Arrow");
    ASSERT_TRUE(pointer.mPointer->CreateSizedButton(20, 20, false));
    pointer.mPointerClip = world.AddClip("ArrowClip", 200.0f, 300.0f);
    pointer.mTarget = target;
    pointer.mGame = world.game;
    pointer.mArrowName = "ArrowArt";
    pointer.mScene = world.location->mScene;
    world.AddClip("ArrowArt")->SetContent(arrowArt);
  }
  void TearDown() override {
    MinigamePointer::sPointerContext.clear();
    MinigamePointer::sPointerCursor = 0;
  }
  void Run(const float seconds) {
    // Time goes in steps of 0.05 seconds, so Run(0.1f) makes two updates.
    for (float t = 0.0f; t < seconds; t += 0.05f) world.game->mCommandManager.Update(0.05f);
  }

  HoTest::World world;
  MinigamePointer pointer;
  std::shared_ptr<ActiveObject> target;
  std::shared_ptr<Kit::TImageExRenderable> arrowArt = std::make_shared<Kit::TImageExRenderable>();
  std::vector<std::string> trace;
};

}  // namespace

TEST_F(MinigamePointerTest, EnablingLendsTheTextAndCursorAndDropsThePointerIn) {
  pointer.mMinigamePointerEnable(true);
  EXPECT_EQ(target->mContext, "CTX_USE_HERE");
  EXPECT_EQ(target->GetButton()->mHoverCursor, 4);
  EXPECT_EQ(pointer.mPointer->mContext, "CTX_USE_HERE");
  EXPECT_EQ(pointer.mPointer->GetButton()->mHoverCursor, 4);
  EXPECT_EQ(pointer.mSavedContext, "CTX_VALVE");
  EXPECT_EQ(pointer.mSavedCursor, 1);
  EXPECT_EQ(world.game->sounds, std::vector<std::string>{"SND_COMMON_MINIGAME_PTR"});
  EXPECT_TRUE(arrowArt->IsVisible());
  EXPECT_TRUE(pointer.mPointer->mActive);
  // A click on the pointer is a click on the target.
  pointer.mPointer->OnClick();
  EXPECT_EQ(trace, std::vector<std::string>{"valve"});

  // 100 pixels lower at once, back in a quarter of a second, then bobbing.
  EXPECT_EQ(pointer.mPointerClip->GetPosition().y, 400.0f);
  ASSERT_TRUE(pointer.mMoveCommand);
  // The bob waits for the slide, so there is no modifier yet. Running 0.4 seconds outlasts the
  // quarter second of the slide, after which the command is gone and the waver is in place.
  EXPECT_FALSE(pointer.mPointerClip->GetTransModifier());
  Run(0.4f);
  EXPECT_NEAR(pointer.mPointerClip->GetPosition().y, 300.0f, 1e-3);
  EXPECT_FALSE(pointer.mMoveCommand);
  const auto waver =
      std::dynamic_pointer_cast<Kit::TWaver>(pointer.mPointerClip->GetTransModifier());
  ASSERT_TRUE(waver);
  EXPECT_EQ(waver->mWaveScaleY, -40.0f);
  EXPECT_EQ(waver->mWaveSpeedY, 10.0f);
}

TEST_F(MinigamePointerTest, EnablingTwiceStillGivesTheTargetItsOwnTextAndCursorBack) {
  pointer.mMinigamePointerEnable(true);
  Run(0.1f);
  pointer.mMinigamePointerEnable(true);
  // The second drop-in replaces the first move, which the manager still
  // steps once more before it drops it: 60 pixels of the first slide, then
  // a whole second one.
  Run(0.4f);
  // A slide covers 100 pixels in 0.25 seconds, 20 a step. Two steps bring y from 400 to 360, the
  // second drop-in lowers the clip to 460, the old move's last step gives 440, and the new slide's
  // 100 pixels end at 340.
  EXPECT_NEAR(pointer.mPointerClip->GetPosition().y, 300.0f - 60.0f + 100.0f, 1e-2);
  // The second call must not save the lent text over the target's own, or disabling would leave
  // CTX_USE_HERE behind.
  EXPECT_EQ(pointer.mSavedContext, "CTX_VALVE");
  EXPECT_EQ(pointer.mSavedCursor, 1);
  pointer.mMinigamePointerEnable(false);
  EXPECT_EQ(target->mContext, "CTX_VALVE");
  EXPECT_EQ(target->GetButton()->mHoverCursor, 1);
  EXPECT_FALSE(pointer.mPointer->mActive);
  EXPECT_FALSE(arrowArt->IsVisible());
}

TEST_F(MinigamePointerTest, WithoutALentTextDisablingEmptiesTheTargetsText) {
  // With an empty shared text nothing is lent and the target keeps its own while the pointer is
  // on, but disabling still leaves it empty.
  MinigamePointer::sPointerContext.clear();
  pointer.mMinigamePointerEnable(true);
  EXPECT_EQ(target->mContext, "CTX_VALVE");
  EXPECT_EQ(pointer.mPointer->mContext, "");
  pointer.mMinigamePointerEnable(false);
  EXPECT_EQ(target->mContext, "");
}

TEST_F(MinigamePointerTest, WithoutATargetAClickOnThePointerRunsItsOwnHandler) {
  pointer.mTarget.reset();
  pointer.mOnClick = [this](ActiveObject&) { trace.push_back("own"); };
  pointer.mMinigamePointerEnable(true);
  pointer.mPointer->OnClick();
  EXPECT_EQ(trace, std::vector<std::string>{"own"});
}

TEST_F(MinigamePointerTest, DisablingClearsTheTargetsHoverHooksEvenWhenNeverEnabled) {
  target->mEnterHook = [this] { trace.push_back("enter"); };
  target->mLeaveHook = [this] { trace.push_back("leave"); };
  // The hooks are cleared whoever set them, so a target's own hooks don't survive a disabling.
  pointer.mMinigamePointerEnable(false);
  EXPECT_FALSE(target->mEnterHook);
  EXPECT_FALSE(target->mLeaveHook);
}

TEST_F(MinigamePointerTest, DisablingDuringTheSlideLetsItEndAndTheBobStart) {
  pointer.mMinigamePointerEnable(true);
  Run(0.1f);
  // Disabling 0.1 seconds into the slide hides the pointer but doesn't cancel the move, so the
  // clip still comes to rest at y 300 and gets its modifier.
  pointer.mMinigamePointerEnable(false);
  EXPECT_FALSE(arrowArt->IsVisible());
  EXPECT_FALSE(pointer.mPointer->mActive);
  Run(0.4f);
  EXPECT_NEAR(pointer.mPointerClip->GetPosition().y, 300.0f, 1e-3);
  EXPECT_TRUE(pointer.mPointerClip->GetTransModifier());
}

TEST_F(MinigamePointerTest, APointerWhoseGameIsGoneDoesNothing) {
  pointer.mGame.reset();
  // Without a game the call neither lends the text nor plays the sound.
  pointer.mMinigamePointerEnable(true);
  EXPECT_EQ(target->mContext, "CTX_VALVE");
  EXPECT_TRUE(world.game->sounds.empty());
  // The target's hover hooks light the arrow once enabled; detaching lets
  // everything go.
  pointer.mGame = world.game;
  pointer.mMinigamePointerEnable(true);
  EXPECT_TRUE(target->mEnterHook);
  pointer.Detach();
  EXPECT_FALSE(pointer.mTarget);
  EXPECT_FALSE(pointer.mPointer);
  EXPECT_FALSE(target->mEnterHook);
}
