/*
 * Starts the main loop with a real window on a headless video driver and checks how it places that
 * window, switches between windowed and full screen, and reacts to moves, minimising, focus and
 * display changes. Tests set the game size and the stored screen mode first, let Init read them,
 * then hand messages to the window procedure. Some take effect at once; others need
 * DispatchQueuedMessages or a pass of the loop. Results are read from the window's placement, the
 * recorded renderer calls and the application's counters. The last test checks the desktop mode
 * watcher by itself.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/AppBaseTestApp.h"
#include "app/core/System.h"
#include "app/window/WinMainLoop.h"
#include "platform/system/Desktop.h"
#include "platform/window/MessagePump.h"
#include "platform/window/NativeWindow.h"
#include "profile/ProfileManager.h"
#include "support/HeadlessVideo.h"
#include "support/RecordingRenderer.h"
#include "support/TempAppData.h"
#include "support/TestRegistry.h"

namespace {

using namespace Kit;

// The test application, telling what the main loop told it.
class WindowApp : public KitTest::TestApp {
 public:
  // Notes the call, then passes it on, so the application still behaves as usual while the test
  // sees how often it was told.
  void SetMinimized(bool minimized) override {
    mMinimizedCalls.push_back(minimized);
    KitTest::TestApp::SetMinimized(minimized);
  }
  void SetActive(bool active) override {
    mActiveCalls.push_back(active);
    KitTest::TestApp::SetActive(active);
  }
  float StepFrame() override {
    ++mSteps;
    return KitTest::TestApp::StepFrame();
  }

  std::vector<bool> mMinimizedCalls;
  std::vector<bool> mActiveCalls;
  int mSteps = 0;
};

// The main loop started as the game starts it, on the dummy video driver
// (a 1024 by 768 desktop), with a recording renderer, the settings store of
// a fresh data folder and a game of the size the test picks.
class WindowDutiesTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mVideo.Ready()) << mVideo.Error();
    mRegistry.SetRenderer(mRenderer);
    mRegistry.SetServices(mServices);
    mRegistry.SetApplication(mApp);
    mProfiles->CreateGlobalConfiguration();
    mRegistry.SetProfileManager(mProfiles);
  }
  // The frame override is static and would carry over into the next test, so it is cleared here.
  // The application and the loop are shut down while the registry still holds the renderer and the
  // profiles.
  void TearDown() override {
    Kit::NativeWindow::SetFrameOverride(std::nullopt);
    mApp->Shutdown();
    mLoop.Shutdown();
    mRegistry.SetApplication(nullptr);
    mRegistry.SetRenderer(nullptr);
    mRegistry.SetProfileManager(nullptr);
  }

  // A null screenMode leaves the key unset, which is a different case from a stored 0 or 1. Size
  // and mode have to be in place before Init, which picks the window's mode and position from
  // them.
  void Start(int gameW, int gameH, const int* screenMode) {
    mApp->SetGameSize(gameW, gameH);
    if (screenMode) mProfiles->SetInt(mProfiles->MakeScopedKey("ScreenMode"), *screenMode);
    mLoop.Init();
    ASSERT_NE(mLoop.GetWindow(), nullptr);
  }
  Kit::NativeWindow::Placement Placement() { return mLoop.GetWindow()->GetPlacement(); }
  // Calls the window procedure directly, as if the desktop had sent the message. A message that
  // gets queued still has to be dispatched before its effect can be checked.
  LRESULT Send(std::uint32_t message, WPARAM wParam, LPARAM lParam = 0) {
    return mLoop.WindowProc(mLoop.GetWindow(), message, wParam, lParam);
  }

  // Members are destroyed in reverse order: the loop goes first, the video driver it runs on last.
  KitTest::HeadlessVideo mVideo;
  KitTest::TempAppData mAppData;
  KitTest::TestRegistry mRegistry;
  std::shared_ptr<KitTest::RecordingRenderer> mRenderer =
      std::make_shared<KitTest::RecordingRenderer>();
  std::shared_ptr<KitTest::FakeServices> mServices = std::make_shared<KitTest::FakeServices>();
  std::shared_ptr<Kit::ProfileManager> mProfiles = std::make_shared<Kit::ProfileManager>(1);
  std::shared_ptr<WindowApp> mApp = std::make_shared<WindowApp>();
  Kit::WinMainLoop mLoop;
};

// Values stored under the ScreenMode key. They are named constants so that Start can be given
// their address.
constexpr int kWindowed = 0;
constexpr int kFullscreen = 1;

TEST_F(WindowDutiesTest, NoScreenModeStoredGivesFullScreen) {
  Start(320, 240, nullptr);
  EXPECT_FALSE(mLoop.IsWindowed());
  EXPECT_TRUE(mApp->IsWindowedAllowed()) << "the window would fit";
  EXPECT_TRUE(mApp->WantsFullscreen());
  const KitTest::RendererCall* fullscreen = mRenderer->Last("SetFullscreen");
  ASSERT_NE(fullscreen, nullptr);
  // Full screen takes the desktop's size, not the 320 by 240 of the game.
  EXPECT_EQ(fullscreen->numbers, (std::vector<double>{1, 1024, 768}));
}

TEST_F(WindowDutiesTest, AStoredFullScreenModeIsFullScreen) {
  Start(320, 240, &kFullscreen);
  EXPECT_FALSE(mLoop.IsWindowed());
}

// Without a frame, y is 528 * 0.382 = 201.7, cut to 201. With the second frame the outer window is
// 328 by 274: its left edge is at 348 and its top at 494 * 0.382 = 188.7, cut to 188. Adding the
// frame's left 4 and top 30 puts the client area at 352, 218.
TEST_F(WindowDutiesTest, WindowedIsCentredAndPlacedAtTheGoldenHeightCountingTheFrame) {
  struct Case {
    WindowFrame frame;
    int x, y;
  };
  // The framed window is placed: its client area lies inside the frame.
  const Case cases[] = {
      {{0, 0, 0, 0}, (1024 - 320) / 2, static_cast<int>((768 - 240) * 0.382)},
      {{4, 30, 4, 4}, (1024 - 328) / 2 + 4, static_cast<int>((768 - 274) * 0.382) + 30},
  };
  for (const Case& c : cases) {
    Kit::NativeWindow::SetFrameOverride(c.frame);
    // Init reads the frame and the mode, so each case starts a loop of its own and shuts it down
    // before the next.
    Kit::WinMainLoop loop;
    mApp->SetGameSize(320, 240);
    mProfiles->SetInt(mProfiles->MakeScopedKey("ScreenMode"), kWindowed);
    loop.Init();
    ASSERT_NE(loop.GetWindow(), nullptr);
    EXPECT_TRUE(loop.IsWindowed());
    const auto p = loop.GetWindow()->GetPlacement();
    EXPECT_EQ(p.x, c.x) << "frame top " << c.frame.top;
    EXPECT_EQ(p.y, c.y) << "frame top " << c.frame.top;
    EXPECT_EQ(p.width, 320);
    EXPECT_EQ(p.height, 240);
    mApp->Shutdown();
    loop.Shutdown();
  }
}

TEST_F(WindowDutiesTest, AWindowThatOnlyFitsWithoutItsFrameGoesFullScreen) {
  // 1000 by 700 fits a 1024 by 768 desktop bare, but not under a tall
  // title bar.
  Kit::NativeWindow::SetFrameOverride(WindowFrame{4, 70, 4, 4});
  // With its frame the window is 1008 by 774: narrow enough, but 6 pixels taller than the desktop.
  Start(1000, 700, &kWindowed);
  EXPECT_FALSE(mLoop.IsWindowed());
  EXPECT_FALSE(mApp->IsWindowedAllowed());
  // Asking again after start-up runs into the same limit and leaves the loop in full screen.
  mLoop.SetWindowMode(true);
  EXPECT_FALSE(mLoop.IsWindowed()) << "windowed mode is refused";
}

TEST_F(WindowDutiesTest, MovesRememberTheFramedPositionOnlyWhenWindowed) {
  Kit::NativeWindow::SetFrameOverride(WindowFrame{3, 20, 3, 3});
  Start(320, 240, &kWindowed);
  mLoop.GetWindow()->Move(Kit::NativeWindow::Placement{103, 220, 320, 240});
  // The message carries no position, yet the right one is remembered, so it comes from the window
  // itself: client 103, 220 less the frame's left 3 and top 20 gives 100, 200.
  Send(WM_MOVE, 0);
  mLoop.DispatchQueuedMessages(false);
  EXPECT_EQ(mLoop.GetPreferredX(), 100);
  EXPECT_EQ(mLoop.GetPreferredY(), 200);

  mLoop.SetWindowMode(false);
  // Were this move remembered, the preferred position would be lost and the return to a window
  // below would have nowhere to go back to.
  mLoop.GetWindow()->Move(Kit::NativeWindow::Placement{0, 0, 1024, 768});
  Send(WM_MOVE, 0);
  mLoop.DispatchQueuedMessages(false);
  EXPECT_EQ(mLoop.GetPreferredX(), 100) << "full screen moves are not remembered";

  // Back in a window it goes where it was.
  mLoop.SetWindowMode(true);
  // The placement is that of the client area, so the frame is added back to the remembered 100,
  // 200.
  const auto p = Placement();
  EXPECT_EQ(p.x, 103);
  EXPECT_EQ(p.y, 220);
}

TEST_F(WindowDutiesTest, MinimisingStopsFramesAndIsReportedOncePerChange) {
  Start(320, 240, &kWindowed);
  mLoop.RunPass();
  const int steps = mApp->mSteps;
  ASSERT_GT(steps, 0);
  // The second message changes nothing, so the application is told once.
  Send(WM_SIZE, SIZE_MINIMIZED);
  Send(WM_SIZE, SIZE_MINIMIZED);
  mLoop.RunPass();
  EXPECT_EQ(mApp->mSteps, steps) << "nothing is stepped while minimised";
  EXPECT_EQ(mApp->mMinimizedCalls, (std::vector<bool>{true}));
  // The new client size is packed with the height in the high word and the width in the low one.
  // The pass that handles this message also steps a frame, hence steps + 1.
  Send(WM_SIZE, SIZE_RESTORED, (240 << 16) | 320);
  mLoop.RunPass();
  EXPECT_EQ(mApp->mMinimizedCalls, (std::vector<bool>{true, false}));
  EXPECT_EQ(mApp->mSteps, steps + 1);
}

TEST_F(WindowDutiesTest, ADeactivationWithinFiveMillisecondsResetsTheDeviceAndStaysActive) {
  Start(320, 240, &kWindowed);
  mApp->mActiveCalls.clear();
  struct Step {
    std::uint32_t now;
    WPARAM active;
    bool appActive;
    int resets;
  };
  // The resets are a running total. A deactivation 4 ms after an activation is taken for the
  // device's doing: one reset, and the application stays active. At 5 ms the limit is reached, so
  // the application goes inactive and no reset is added.
  const Step steps[] = {
      {1000, 1, true, 0},   // activated
      {1004, 0, true, 1},   // 4 ms later: the device switching modes
      {1004, 1, true, 1},   //
      {1009, 0, false, 1},  // 5 ms later: the player really left
      {2000, 1, true, 1},
  };
  for (const Step& s : steps) {
    // The loop takes the time from the fake services, which makes the gaps exact however slowly
    // the test runs.
    mServices->mNow = s.now;
    Send(WM_ACTIVATEAPP, s.active);
    EXPECT_EQ(mApp->IsActive(), s.appActive) << "at " << s.now;
    EXPECT_EQ(mLoop.IsActiveWindow(), s.appActive) << "at " << s.now;
    EXPECT_EQ(mRenderer->CountOf("ResetDevice"), s.resets) << "at " << s.now;
  }
}

TEST_F(WindowDutiesTest, LosingTheFocusMinimisesOnlyAFullScreenGame) {
  for (const int mode : {kWindowed, kFullscreen}) {
    Kit::WinMainLoop loop;
    mApp->SetGameSize(320, 240);
    mProfiles->SetInt(mProfiles->MakeScopedKey("ScreenMode"), mode);
    loop.Init();
    ASSERT_NE(loop.GetWindow(), nullptr);
    int minimiseRequests = 0;
    // The observer counts what the loop asks of the window, so the test need not depend on the
    // headless driver really minimising it.
    loop.GetWindow()->SetMinimizeObserver([&] { ++minimiseRequests; });
    loop.WindowProc(loop.GetWindow(), WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(minimiseRequests, mode == kFullscreen ? 1 : 0) << "mode " << mode;
    mApp->Shutdown();
    loop.Shutdown();
  }
}

// Alt+Enter back to full screen hides the focused window to restyle it;
// the desktop tells of that focus loss only after the switch. It is not
// the player leaving: the window stays up. A loss after that, or once the
// focus came back, is the player's and minimises the full-screen game.
TEST_F(WindowDutiesTest, TheFocusLossOfTheGamesOwnModeSwitchDoesNotMinimise) {
  for (const bool focusBack : {false, true}) {
    Kit::WinMainLoop loop;
    mApp->SetGameSize(320, 240);
    mProfiles->SetInt(mProfiles->MakeScopedKey("ScreenMode"), kWindowed);
    loop.Init();
    ASSERT_NE(loop.GetWindow(), nullptr);
    int minimiseRequests = 0;
    loop.GetWindow()->SetMinimizeObserver([&] { ++minimiseRequests; });
    loop.SetWindowMode(false);
    ASSERT_FALSE(loop.IsWindowed());
    // Coming back into focus ends the allowance made for the switch. Without it the first loss is
    // forgiven and the second counts, giving 0 then 1; with it both count, giving 1 then 2.
    if (focusBack) loop.WindowProc(loop.GetWindow(), WM_ACTIVATEAPP, 1, 0);
    loop.WindowProc(loop.GetWindow(), WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(minimiseRequests, focusBack ? 1 : 0) << "focus back first: " << focusBack;
    loop.WindowProc(loop.GetWindow(), WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(minimiseRequests, focusBack ? 2 : 1) << "focus back first: " << focusBack;
    mApp->Shutdown();
    loop.Shutdown();
  }
}

TEST_F(WindowDutiesTest, ADisplayChangeInFullScreenFollowsTheNewDesktop) {
  Start(320, 240, &kFullscreen);
  // The services must report the new desktop before the message is handled, as the switch back to
  // full screen takes its size from the desktop.
  mServices->mScreenWidth = 800;
  mServices->mScreenHeight = 600;
  Send(WM_DISPLAYCHANGE, 32, (600 << 16) | 800);
  mLoop.DispatchQueuedMessages(false);
  // Through windowed mode; the next pass of the loop goes full screen again
  // at the new size, as the game still wants it.
  EXPECT_TRUE(mLoop.IsWindowed());
  ASSERT_TRUE(mApp->WantsFullscreen());
  // Done by hand here in place of the loop's pass.
  mLoop.SetWindowMode(false);
  const KitTest::RendererCall* viewport = mRenderer->Last("SetViewport");
  ASSERT_NE(viewport, nullptr);
  EXPECT_EQ(viewport->numbers, (std::vector<double>{0, 0, 800, 600}));
  const KitTest::RendererCall* fullscreen = mRenderer->Last("SetFullscreen");
  ASSERT_NE(fullscreen, nullptr);
  EXPECT_EQ(fullscreen->numbers, (std::vector<double>{1, 800, 600}));
}

TEST(DisplayModeWatchTest, AChangedDesktopModeBecomesADisplayChange) {
  Kit::DisplayModeWatch watch;
  Kit::WindowMessage message;
  // The first report has nothing to be compared with, so it is stored and no message is made.
  EXPECT_FALSE(watch.Update(1024, 768, 32, message)) << "the first report sets the start";
  EXPECT_FALSE(watch.Update(1024, 768, 32, message));
  ASSERT_TRUE(watch.Update(1280, 720, 32, message));
  EXPECT_EQ(message.message, WM_DISPLAYCHANGE);
  EXPECT_EQ(message.wParam, 32u);
  // Width and height are packed as in the desktop's own message, height in the high word; the
  // colour depth travels in wParam.
  EXPECT_EQ(message.lParam, (720 << 16) | 1280);
  EXPECT_FALSE(watch.Update(1280, 720, 32, message));
  // A change of depth alone counts, even at the same size.
  EXPECT_TRUE(watch.Update(1280, 720, 16, message));
  EXPECT_EQ(message.wParam, 16u);
}

}  // namespace
