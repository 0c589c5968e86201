/*
 * Drives the main loop's window procedure by hand, without a window, and checks its return value,
 * what it queues and what it tells the application. Some messages are answered on the spot, others
 * wait in the queue until DispatchQueuedMessages takes them out. The fixture supplies the global
 * system and the application for that.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/application/TApplication.h"
#include "app/window/WinMainLoop.h"
#include "app/core/System.h"

namespace {

using namespace Kit;

class CloseRecordingApp : public TApplication {
 public:
  void RequestClose() override { ++mCloseRequests; }
  int mCloseRequests = 0;
};

class LoopSystem : public System {
 public:
  void Init() override {}
};

class WinMainLoopTest : public testing::Test {
 protected:
  void SetUp() override {
    gSystem = &mSystem;
    mSystem.SetApplication(mApp);
  }
  // The global points at a fixture member, so it is cleared before that member is destroyed.
  void TearDown() override {
    mSystem.SetApplication(nullptr);
    gSystem = nullptr;
  }
  LoopSystem mSystem;
  std::shared_ptr<CloseRecordingApp> mApp = std::make_shared<CloseRecordingApp>();
  WinMainLoop mLoop;
};

TEST_F(WinMainLoopTest, WindowProcedureQueuesWhatTheFrameLoopHandles) {
  struct Case {
    std::uint32_t message;
    WPARAM wParam;
    LRESULT result;
    bool queued;
  };
  const Case cases[] = {
      {WM_KEYDOWN, 'A', 0, true},
      {WM_SYSKEYDOWN, 'X', 0, true},
      {WM_SYSKEYDOWN, static_cast<WPARAM>(VK_F4), 0, true},
      {WM_SYSCHAR, 13, 0, false},
      {WM_SYSCHAR, 'r', 0, false},
      {WM_ERASEBKGND, 0, 1, false},
      {WM_SETCURSOR, 0, 1, false},
      {WM_MOUSEWHEEL, 120u << 16, 0, true},
      {WM_SYSCOLORCHANGE, 0, 0, true},
  };
  for (const Case& c : cases) {
    // Messages of earlier cases stay in the queue, so the size is compared with the one just
    // before this call.
    const std::size_t before = mLoop.GetMessageQueue().Size();
    EXPECT_EQ(mLoop.WindowProc(nullptr, c.message, c.wParam, 0), c.result) << c.message;
    EXPECT_EQ(mLoop.GetMessageQueue().Size(), before + (c.queued ? 1 : 0)) << c.message;
  }
}

TEST_F(WinMainLoopTest, CloseIsQueuedAndNothingFollowsUntilDrained) {
  EXPECT_EQ(mLoop.WindowProc(nullptr, WM_TIMER, 100, 0), 0);
  EXPECT_EQ(mLoop.WindowProc(nullptr, WM_TIMER, 100, 0), 0);
  EXPECT_EQ(mLoop.WindowProc(nullptr, WM_CLOSE, 0, 0), -1);
  mLoop.WindowProc(nullptr, WM_KEYDOWN, 'A', 0);
  EXPECT_EQ(mLoop.GetMessageQueue().Size(), 2u);
  // One timer and the close are waiting: the second timer merged with the first and the key came
  // after the close. With true a single message is taken, here the timer; the call with false then
  // takes the close and answers false.
  EXPECT_TRUE(mLoop.DispatchQueuedMessages(true));
  EXPECT_EQ(mLoop.GetMessageQueue().Size(), 1u);
  EXPECT_FALSE(mLoop.DispatchQueuedMessages(false));
  EXPECT_TRUE(mLoop.GetMessageQueue().Empty());
  mLoop.WindowProc(nullptr, WM_KEYDOWN, 'A', 0);
  EXPECT_EQ(mLoop.GetMessageQueue().Size(), 1u);
}

TEST_F(WinMainLoopTest, SessionEndAndEnableReachTheApplication) {
  // No dispatch follows these calls: the application has its new state as soon as the window
  // procedure returns.
  mLoop.WindowProc(nullptr, WM_ENABLE, 0, 0);
  EXPECT_FALSE(mApp->IsActive());
  EXPECT_FALSE(mLoop.IsActiveWindow());
  mLoop.WindowProc(nullptr, WM_ENABLE, 1, 0);
  EXPECT_TRUE(mApp->IsActive());
  EXPECT_FALSE(mApp->IsQuitting());
  mLoop.WindowProc(nullptr, WM_ENDSESSION, 1, 0);
  EXPECT_TRUE(mApp->IsQuitting());
}

}  // namespace
