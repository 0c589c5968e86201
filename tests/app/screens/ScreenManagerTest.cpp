/*
 * Tests a stack of screens whose changes are queued and carried out by a later update. TestApp
 * acts as the screen manager and keeps a trace, into which the TraceScreens write what they are
 * told. A test queues calls such as AddScreen or PopScreen, runs Pass to work them off, then
 * compares the trace, the stack and the widget tree. The stack and the tree are checked apart,
 * because a screen can stay on the stack while it is out of the tree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/AppBaseTestApp.h"
#include "app/core/System.h"
#include "support/TestRegistry.h"
#include "widgets/WidgetManager.h"

namespace {

using KitTest::FakeZoom;
using KitTest::TestApp;
using KitTest::TraceScreen;

class ScreenManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    mRegistry.SetZoomManager(mZoom);
    mApp = std::make_shared<TestApp>();
  }

  // The screen writes into the trace of the app that mApp points to at this moment. A test that
  // replaces mApp has to make its screens afterwards.
  std::shared_ptr<TraceScreen> MakeScreen(const std::string& name) {
    return std::make_shared<TraceScreen>(name, mApp->mTrace);
  }
  bool InTree(const std::shared_ptr<TraceScreen>& screen) {
    return mApp->GetWidgetManager()->HasWidget(screen.get());
  }
  // One pass of the screen manager's part of a frame, with a clean trace.
  void Pass() {
    mApp->mTrace.clear();
    // The qualified name calls ScreenManager's own Update and skips any override in TestApp.
    // Widgets are not updated here; a test that needs a screen's update calls UpdateFrame itself.
    mApp->ScreenManager::Update(0.0f);
  }

  KitTest::TestRegistry mRegistry;
  std::shared_ptr<FakeZoom> mZoom = std::make_shared<FakeZoom>();
  std::shared_ptr<TestApp> mApp;
};

TEST_F(ScreenManagerTest, ChangesWaitForTheNextUpdate) {
  auto a = MakeScreen("a");
  mApp->AddScreen(a, false);
  // The addition is only queued: until the next pass the stack is empty and there is no top
  // screen.
  EXPECT_EQ(mApp->GetScreenCount(), 0);
  EXPECT_EQ(mApp->GetTopScreen(), nullptr);
  Pass();
  EXPECT_EQ(mApp->GetTopScreen(), a);
  EXPECT_TRUE(InTree(a));
  EXPECT_EQ(mApp->mTrace, (std::vector<std::string>{"a.activated"}));
  Kit::TRect<int> rect;
  a->GetRect(rect);
  EXPECT_EQ(rect.w, 1024);
  EXPECT_EQ(rect.h, 768);
  EXPECT_EQ(a->mSelf.lock(), a);
  EXPECT_FALSE(mZoom->mViews.empty()) << "the top screen's view is set";

  // A screen popping itself from its own update goes at the next pass.
  a->mOnUpdate = [&] { mApp->PopScreen(); };
  // The frame runs the callback, which only queues the pop. The screen is still on the stack
  // afterwards, so it is not taken away while its own update is running.
  mApp->GetWidgetManager()->UpdateFrame();
  EXPECT_EQ(mApp->GetScreenCount(), 1);
  EXPECT_FALSE(mApp->IsQuitting());
  Pass();
  EXPECT_EQ(mApp->GetScreenCount(), 0);
  EXPECT_FALSE(InTree(a));
  EXPECT_TRUE(mApp->IsQuitting()) << "an empty stack ends the program";
}

TEST_F(ScreenManagerTest, CallsQueuedByCallsRunInTheSamePass) {
  auto a = MakeScreen("a");
  auto b = MakeScreen("b");
  auto c = MakeScreen("c");
  // The queue is worked off until it is empty, and a screen is activated
  // only when no call is waiting.
  mApp->AddScreen(a, false);
  mApp->AddScreen(b, false);
  Pass();
  // Each addition first tells the current top that it is being covered. Activation waits for an
  // empty queue, so a is covered without ever having been activated.
  EXPECT_EQ(mApp->mTrace, (std::vector<std::string>{"a.pushedOver(b)", "b.activated"}))
      << "a is not activated while b's addition waits";

  // A screen that queues another one from inside its own activation, to show that the pass picks
  // up calls made while it is running.
  struct Chain : TraceScreen {
    using TraceScreen::TraceScreen;
    void ScreenActivated() override {
      TraceScreen::ScreenActivated();
      if (mNext) {
        // The member is cleared before the call, so a second activation of this screen would add
        // nothing.
        auto next = mNext;
        mNext = nullptr;
        mApp->AddScreen(next, false);
      }
    }
    std::shared_ptr<Kit::Widget> mNext;
    TestApp* mApp = nullptr;
  };
  auto chain = std::make_shared<Chain>("chain", mApp->mTrace);
  chain->mNext = c;
  chain->mApp = mApp.get();
  mApp->AddScreen(chain, false);
  Pass();
  // One pass does two rounds: it adds and activates chain, then finds the call queued by that
  // activation and does the same for c. Nothing is left in the queue.
  EXPECT_EQ(mApp->mTrace, (std::vector<std::string>{"b.pushedOver(chain)", "chain.activated",
                                                    "chain.pushedOver(c)", "c.activated"}));
  EXPECT_EQ(mApp->GetTopScreen(), c);
  EXPECT_EQ(mApp->DeferredCallCount(), 0u);
}

// The second argument of AddScreen decides what happens to the screen being covered: false leaves
// it in the widget tree, hidden and disabled, and true takes it out. Either way it stays on the
// stack.
TEST_F(ScreenManagerTest, KeepingOrRemovingThePreviousTop) {
  auto a = MakeScreen("a");
  auto b = MakeScreen("b");
  auto c = MakeScreen("c");
  mApp->AddScreen(a, false);
  Pass();
  mApp->AddScreen(b, false);
  Pass();
  EXPECT_TRUE(InTree(a)) << "kept, hidden and disabled";
  EXPECT_FALSE(a->mVisible);
  EXPECT_TRUE(a->mDisabled);

  mApp->AddScreen(c, true);
  Pass();
  EXPECT_FALSE(InTree(b)) << "removed from the tree";
  EXPECT_EQ(mApp->GetScreenCount(), 3);

  mApp->PopScreen();
  Pass();
  // Only the uncovered screen is heard; the popped one gets no line in the trace.
  EXPECT_EQ(mApp->mTrace, (std::vector<std::string>{"b.activated"}));
  EXPECT_TRUE(InTree(b)) << "back when it is the top again";
  EXPECT_FALSE(InTree(c));

  mApp->PopScreen();
  Pass();
  EXPECT_TRUE(a->mVisible);
  EXPECT_FALSE(a->mDisabled);
  // Coming back to the top also restores the keyboard focus, besides making the screen visible and
  // enabled.
  EXPECT_EQ(mApp->GetWidgetManager()->GetFocusWidget(), a.get());
}

TEST_F(ScreenManagerTest, RemoveScreenErasesEveryEntryOfTheScreen) {
  auto a = MakeScreen("a");
  auto b = MakeScreen("b");
  mApp->AddScreen(a, false);
  mApp->AddScreen(b, false);
  mApp->AddScreen(a, false);
  mApp->AddScreen(b, false);
  Pass();
  ASSERT_EQ(mApp->GetScreenCount(), 4);
  // The stack is a, b, a, b. Removing b takes out both of its entries and leaves a, a, so the
  // count drops from 4 to 2.
  mApp->RemoveScreen(b.get());
  Pass();
  EXPECT_EQ(mApp->GetScreenCount(), 2);
  EXPECT_FALSE(InTree(b));
  EXPECT_EQ(mApp->GetTopScreen(), a);

  // A screen that is not on the stack: only re-activates the top.
  auto stranger = MakeScreen("stranger");
  mApp->RemoveScreen(stranger.get());
  Pass();
  EXPECT_EQ(mApp->mTrace, (std::vector<std::string>{"a.activated"}));
  EXPECT_EQ(mApp->GetScreenCount(), 2);

  auto c = MakeScreen("c");
  // Both entries of a go and c is added once, which takes the count from 2 to 1.
  mApp->ReplaceScreen(a.get(), c);
  Pass();
  EXPECT_EQ(mApp->GetScreenCount(), 1);
  EXPECT_EQ(mApp->GetTopScreen(), c);
}

TEST_F(ScreenManagerTest, PopToFirstScreenTakesTheOthersOutOfTheTree) {
  auto a = MakeScreen("a");
  auto b = MakeScreen("b");
  auto c = MakeScreen("c");
  mApp->AddScreen(a, false);
  mApp->AddScreen(b, false);
  mApp->AddScreen(c, false);
  Pass();
  mApp->PopToFirstScreen();
  Pass();
  EXPECT_EQ(mApp->GetScreenCount(), 1);
  EXPECT_EQ(mApp->GetTopScreen(), a);
  EXPECT_FALSE(InTree(b));
  EXPECT_FALSE(InTree(c));
  EXPECT_TRUE(InTree(a));
  EXPECT_TRUE(a->mVisible);
  // Two screens are dropped, but the one that surfaces is activated once, when the queue is empty.
  EXPECT_EQ(mApp->mTrace, (std::vector<std::string>{"a.activated"}));
}

TEST_F(ScreenManagerTest, ActivationLoadsTheTopScreensGroups) {
  mApp->AddGroup("menu");
  auto ready = mApp->AddGroup("ready");
  ready->mReady = true;
  auto a = MakeScreen("a");
  a->mGroups = {"ready", "menu"};
  mApp->AddScreen(a, false);
  Pass();
  // The group that is already ready is skipped although it is listed first. The other one is
  // queued, and the loader is started before the screen hears of its activation.
  EXPECT_EQ(mApp->mTrace, (std::vector<std::string>{"queue menu", "startLoader", "a.activated"}));
}

TEST_F(ScreenManagerTest, BackgroundLoadHandOver) {
  struct Case {
    const char* name;
    bool manages;
  };
  for (const Case c :
       {Case{"the manager shows the loading screen", true}, Case{"the game shows it", false}}) {
    // Each case needs a new app, since the stack, the trace and the record of past loads would
    // otherwise carry over. The screens are made after it for the same reason.
    mApp = std::make_shared<TestApp>();
    mApp->mManagesLoading = c.manages;
    auto first = MakeScreen("first");
    mApp->AddScreen(first, false);
    Pass();
    mApp->mLoadingScreen = MakeScreen("loading");
    mApp->mTrace.clear();

    EXPECT_TRUE(mApp->StartBackgroundLoad(12)) << c.name;
    EXPECT_TRUE(mApp->HasLoadingScreen()) << c.name;
    // A second request while a loading screen exists still returns true, but creates no further
    // screen, so the trace shows a single createLoading.
    EXPECT_TRUE(mApp->StartBackgroundLoad(3)) << c.name << ": one loading screen at a time";
    EXPECT_EQ(mApp->mTrace, (std::vector<std::string>{"createLoading(startup)"})) << c.name;
    Pass();
    if (c.manages) {
      EXPECT_EQ(mApp->mTrace, (std::vector<std::string>{"loading.activated"}))
          << c.name << ": the screen below hears nothing of the loading screen";
      EXPECT_EQ(mApp->GetScreenCount(), 2) << c.name;
    } else {
      EXPECT_TRUE(mApp->mTrace.empty()) << c.name;
      EXPECT_EQ(mApp->GetScreenCount(), 1) << c.name << ": never on the stack";
    }

    // The arguments are the total and the number done: 6 of 12 gives 0.5.
    mApp->SetLoadCounts(12, 6);
    EXPECT_FLOAT_EQ(mApp->GetLoadingProgress(), 0.5f);
    mApp->OnLoaderFinished();
    Pass();
    // Pass empties the trace before it updates, so resourcesLoaded must come from the update and
    // not from OnLoaderFinished itself. Where the manager showed the loading screen, taking it
    // away uncovers first and activates it again; in the other case first was on top all along.
    std::vector<std::string> expected{"resourcesLoaded"};
    if (c.manages) expected.push_back("first.activated");
    EXPECT_EQ(mApp->mTrace, expected) << c.name;
    EXPECT_FALSE(mApp->HasLoadingScreen()) << c.name;
    EXPECT_EQ(mApp->GetScreenCount(), 1) << c.name;
    EXPECT_EQ(mApp->GetTopScreen(), first) << c.name;

    // A later load: the game hears of it only when it shows the screen.
    mApp->StartBackgroundLoad(1);
    Pass();
    mApp->OnLoaderFinished();
    Pass();
    const bool told = std::find(mApp->mTrace.begin(), mApp->mTrace.end(), "resourcesLoaded") !=
                      mApp->mTrace.end();
    // The first load is announced in both cases. From the second on, resourcesLoaded comes only
    // when the game shows the loading screen itself.
    EXPECT_EQ(told, !c.manages) << c.name;
  }
}

TEST_F(ScreenManagerTest, NoLoadingScreenMeansNoBackgroundLoad) {
  // No loading screen was set on the app, so there is nothing to create and the request is
  // refused.
  EXPECT_FALSE(mApp->StartBackgroundLoad(5));
  EXPECT_FALSE(mApp->HasLoadingScreen());
}

TEST_F(ScreenManagerTest, TrimReleasesHiddenScreensAndUnloadsTheTopsFirstLoadGroups) {
  auto a = MakeScreen("a");
  auto b = MakeScreen("b");
  auto loading = MakeScreen("loading");
  mApp->mLoadingScreen = loading;
  mApp->AddScreen(a, false);
  mApp->AddScreen(b, false);
  Pass();
  a->mResGroups["g"] = mApp->AddGroup("g");
  ASSERT_TRUE(mApp->StartBackgroundLoad(1));
  Pass();
  ASSERT_EQ(mApp->GetTopScreen(), loading);
  b->mResGroups["h"] = mApp->AddGroup("h");
  // The stack is a, b, loading. The loading screen doesn't count as the real top, so b keeps its
  // group while a, hidden beneath it, gives its group up.
  mApp->TrimScreenResources();
  EXPECT_TRUE(a->mResGroups.empty()) << "hidden below: released";
  EXPECT_EQ(b->mResGroups.size(), 1u) << "the topmost real screen keeps its groups";
  EXPECT_FALSE(mApp->IsTrimming());
}

TEST_F(ScreenManagerTest, ShutdownEmptiesTheStackAndTheTree) {
  auto a = MakeScreen("a");
  auto b = MakeScreen("b");
  mApp->AddScreen(a, false);
  mApp->AddScreen(b, false);
  Pass();
  // Shutdown acts at once, with no Pass in between. The hidden a was still in the tree, so it has
  // to be taken out as well as the top screen.
  mApp->ScreenManager::Shutdown();
  EXPECT_EQ(mApp->GetScreenCount(), 0);
  EXPECT_FALSE(InTree(a));
  EXPECT_FALSE(InTree(b));
}

}  // namespace
