/*
 * Drives a Win32InputManager with hand-made window messages and checks the events its listeners
 * hear. The fixture registers a zoom manager with a known scale, and Feed sends a batch of
 * messages and returns the lines a RecordingListener wrote into the shared log. Held keys,
 * buttons, pointer position and the mouse lock live in the input manager and carry over from one
 * Feed to the next within a test, so the order of batches matters. Later tests add a second
 * listener, one that pans and zooms the view, and one that passes clicks on to a widget manager.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/input/InputManager.h"
#include "app/input/WidgManInputListener.h"
#include "app/input/Win32InputManager.h"
#include "app/zoom/WinZoomInputListener.h"
#include "app/zoom/WinZoomManager.h"
#include "platform/window/WindowMessages.h"
#include "support/TestRegistry.h"
#include "support/RecordingWidget.h"
#include "widgets/WidgetManager.h"

namespace {

using Kit::LPARAM;
using Kit::MakeLParam;
using Kit::WPARAM;

// Writes every event it hears as one line.
class RecordingListener : public Kit::InputListenerInterface {
 public:
  // The log is held by reference and must outlive the listener. The name is put in front of each
  // line as it stands, so a caller who wants a gap passes a trailing blank, as in "second ".
  explicit RecordingListener(std::vector<std::string>& log, std::string name = "")
      : mLog(log), mName(std::move(name)) {}

  void KeyDown(int key) override { Log("KeyDown " + std::to_string(key)); }
  void KeyUp(int key) override { Log("KeyUp " + std::to_string(key)); }
  void KeyChar(int ch) override { Log("KeyChar " + std::to_string(ch)); }
  // The stream prints whole floats without decimals, "400" where std::to_string would give
  // "400.000000"; the expected strings rely on that.
  void MouseMove(float x, float y, float cx, float cy) override {
    std::ostringstream text;
    text << "MouseMove " << x << " " << y << " " << cx << " " << cy;
    Log(text.str());
  }
  void LeftButtonDown() override { Log("LeftButtonDown"); }
  void LeftButtonUp() override { Log("LeftButtonUp"); }
  void MiddleButtonDown() override { Log("MiddleButtonDown"); }
  void MiddleButtonUp() override { Log("MiddleButtonUp"); }
  void RightButtonDown() override { Log("RightButtonDown"); }
  void RightButtonUp() override { Log("RightButtonUp"); }
  void LeftDoubleClick() override { Log("LeftDoubleClick"); }
  void MiddleDoubleClick() override { Log("MiddleDoubleClick"); }
  void RightDoubleClick() override { Log("RightDoubleClick"); }
  void MouseWheel(float notches) override {
    std::ostringstream text;
    text << "MouseWheel " << notches;
    Log(text.str());
  }
  void MouseEnter() override { Log("MouseEnter"); }
  void MouseLeave() override { Log("MouseLeave"); }

 private:
  void Log(const std::string& line) { mLog.push_back(mName + line); }

  std::vector<std::string>& mLog;
  std::string mName;
};

// The fields follow the argument order of HandleMessage, with lParam ahead of wParam. Brace lists
// such as {WM_KEYDOWN, 0, 65} therefore carry the key in the third place.
struct Message {
  std::uint32_t id;
  LPARAM lParam;
  WPARAM wParam;
};

// The wheel movement travels in the high word of wParam, so the delta is given as the second half
// of the pair: 120 becomes 0x00780000, and -120 leaves 0xFF88 in the high word.
WPARAM WheelWParam(int delta) { return static_cast<WPARAM>(MakeLParam(0, delta)); }

// A 768 by 576 window shows the 1024 by 768 game picture: one window pixel
// is 4/3 of a game unit.
class InputManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mZoom = std::make_shared<Kit::WinZoomManager>();
    mZoom->Init(1024, 768);
    mZoom->SetCenter(512.0f, 384.0f);
    mZoom->SetZoom(0.0);
    mZoom->SetWindowSize(768, 576, false);
    mZoom->ResetView();
    mRegistry.SetZoomManager(mZoom);
    mInput.AddListener(std::make_shared<RecordingListener>(mLog));
  }

  // Clearing the log first means the result holds only what this batch caused. The result is a
  // copy, so a later Feed doesn't change it.
  std::vector<std::string> Feed(const std::vector<Message>& messages) {
    mLog.clear();
    for (const Message& m : messages) mInput.HandleMessage(m.id, m.lParam, m.wParam, nullptr);
    return mLog;
  }

  KitTest::TestRegistry mRegistry;
  std::shared_ptr<Kit::WinZoomManager> mZoom;
  Kit::Win32InputManager mInput;
  std::vector<std::string> mLog;
};

TEST_F(InputManagerTest, MessageRecordsBecomeEvents) {
  struct Case {
    const char* name;
    std::vector<Message> messages;
    std::vector<std::string> events;
  };
  // In the click case 300 * 1024 / 768 = 400 and 150 * 768 / 576 = 200. The move comes before the
  // button event, and the release at the same point adds no second move. In the first case the
  // character 0x10061 is heard as 97, which is 0x61, so the bit above the low word is dropped.
  const std::vector<Case> cases = {
      {"key repeats are broadcast",
       {{Kit::WM_KEYDOWN, 0, 65},
        {Kit::WM_KEYDOWN, 0, 65},
        {Kit::WM_CHAR, 0, 0x10061},
        {Kit::WM_KEYUP, 0, 65}},
       {"KeyDown 65", "KeyDown 65", "KeyChar 97", "KeyUp 65"}},
      {"system keys are keys",
       {{Kit::WM_SYSKEYDOWN, 0, 18}, {Kit::WM_SYSKEYUP, 0, 18}},
       {"KeyDown 18", "KeyUp 18"}},
      {"a click maps window pixels to game coordinates",
       {{Kit::WM_LBUTTONDOWN, MakeLParam(300, 150), 0},
        {Kit::WM_LBUTTONUP, MakeLParam(300, 150), 0}},
       {"MouseMove 400 200 400 200", "LeftButtonDown", "LeftButtonUp"}},
      {"a move to the same point broadcasts nothing",
       {{Kit::WM_MOUSEMOVE, MakeLParam(3, 6), 0}, {Kit::WM_MOUSEMOVE, MakeLParam(3, 6), 0}},
       {"MouseMove 4 8 4 8"}},
      {"negative client coordinates are signed words",
       {{Kit::WM_MOUSEMOVE, MakeLParam(-3, -6), 0}},
       {"MouseMove -4 -8 -4 -8"}},
      {"right, middle and double clicks",
       {{Kit::WM_RBUTTONDOWN, 0, 0},
        {Kit::WM_RBUTTONUP, 0, 0},
        {Kit::WM_MBUTTONDOWN, 0, 0},
        {Kit::WM_MBUTTONUP, 0, 0},
        {Kit::WM_LBUTTONDBLCLK, 0, 0},
        {Kit::WM_RBUTTONDBLCLK, 0, 0},
        {Kit::WM_MBUTTONDBLCLK, 0, 0}},
       {"RightButtonDown", "RightButtonUp", "MiddleButtonDown", "MiddleButtonUp", "LeftDoubleClick",
        "RightDoubleClick", "MiddleDoubleClick"}},
      {"the wheel counts notches of 120",
       {{Kit::WM_MOUSEWHEEL, 0, WheelWParam(120)},
        {Kit::WM_MOUSEWHEEL, 0, WheelWParam(-120)},
        {Kit::WM_MOUSEWHEEL, 0, WheelWParam(60)}},
       {"MouseWheel 1", "MouseWheel -1", "MouseWheel 0.5"}},
      {"other messages are ignored", {{Kit::WM_TIMER, 0, 1}, {Kit::WM_SYSCHAR, 0, 65}}, {}},
  };
  // Each case must start with nothing held and the pointer at the origin. Otherwise the button
  // case, whose messages all lie at (0, 0), would begin with a MouseMove away from the (-4, -8)
  // left by the case before it. A move caused by the repositioning itself doesn't count, because
  // Feed clears the log afterwards.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mInput.Reset();
    mInput.SetMousePosition(0, 0);
    EXPECT_EQ(Feed(c.messages), c.events);
  }
}

// Codes 16, 17 and 18 are what the shift, control and alt queries look at. Key 17 goes down twice
// but is held once, so ReleaseAll sends a single KeyUp for it, and the releases follow the order
// of the presses.
TEST_F(InputManagerTest, HeldKeysAreKeptOnceAndReleasedInOrder) {
  Feed({{Kit::WM_KEYDOWN, 0, 16},
        {Kit::WM_KEYDOWN, 0, 17},
        {Kit::WM_KEYDOWN, 0, 17},
        {Kit::WM_KEYDOWN, 0, 18}});
  EXPECT_TRUE(mInput.IsShiftDown());
  EXPECT_TRUE(mInput.IsControlDown());
  EXPECT_TRUE(mInput.IsAltDown());

  mLog.clear();
  mInput.ReleaseAll();
  EXPECT_EQ(mLog, (std::vector<std::string>{"KeyUp 16", "KeyUp 17", "KeyUp 18"}));
  EXPECT_FALSE(mInput.IsKeyDown(16));
  EXPECT_FALSE(mInput.IsKeyDown(17));
  EXPECT_FALSE(mInput.IsKeyDown(18));
}

TEST_F(InputManagerTest, ALockedMouseChangesTheFlagsButIsNotHeardOrMoved) {
  // Window point (30, 60) becomes game point (40, 80), the position that must survive the lock.
  Feed({{Kit::WM_MOUSEMOVE, MakeLParam(30, 60), 0}});
  mInput.LockMouse();
  // Without the lock this press would log a move to (400, 200) and a LeftButtonDown. Only the key
  // gets through, since the lock leaves the keyboard alone, yet the button state still records the
  // press.
  EXPECT_EQ(Feed({{Kit::WM_LBUTTONDOWN, MakeLParam(300, 150), 0}, {Kit::WM_KEYDOWN, 0, 32}}),
            (std::vector<std::string>{"KeyDown 32"}));
  EXPECT_TRUE(mInput.IsAnyButtonDown());
  EXPECT_EQ(mInput.GetMousePosition().x, 40.0f);
  EXPECT_EQ(mInput.GetMousePosition().y, 80.0f);

  // Releasing everything clears the button without a word to the listeners.
  mLog.clear();
  mInput.ReleaseAll();
  EXPECT_EQ(mLog, (std::vector<std::string>{"KeyUp 32"}));
  EXPECT_FALSE(mInput.IsAnyButtonDown());

  // After unlocking, the press at (30, 60) maps to the (40, 80) the manager still holds, so no
  // MouseMove comes before the button event.
  mInput.UnlockMouse();
  EXPECT_EQ(Feed({{Kit::WM_RBUTTONDOWN, MakeLParam(30, 60), 0}}),
            (std::vector<std::string>{"RightButtonDown"}));
}

// The capture belongs to the set of held buttons and not to the one that started it: with left and
// right down, letting go of left keeps it and letting go of right ends it. Reset must end it too,
// here with the middle button still down.
TEST_F(InputManagerTest, TheCaptureIsHeldWhileAnyButtonIsDown) {
  Feed({{Kit::WM_LBUTTONDOWN, 0, 0}, {Kit::WM_RBUTTONDOWN, 0, 0}});
  EXPECT_TRUE(mInput.IsCaptured());
  Feed({{Kit::WM_LBUTTONUP, 0, 0}});
  EXPECT_TRUE(mInput.IsCaptured()) << "the right button is still held";
  Feed({{Kit::WM_RBUTTONUP, 0, 0}});
  EXPECT_FALSE(mInput.IsCaptured());

  Feed({{Kit::WM_MBUTTONDOWN, 0, 0}});
  mInput.Reset();
  EXPECT_FALSE(mInput.IsCaptured());
  EXPECT_FALSE(mInput.IsAnyButtonDown());
}

TEST_F(InputManagerTest, APointInALetterboxBarStillGivesGameCoordinates) {
  // The picture keeps its 4:3 shape: 1280 / 1024 = 1.25 pixels per game unit gives a height of
  // 960, leaving 64 pixels for the two bars. Pixel 640 is then game x 512, and pixel row 10 lies
  // above the picture, so its game y is negative instead of being clamped to 0.
  mZoom->SetWindowSize(1280, 1024, true);
  mZoom->ResetView();
  // Bars of 32 pixels above and below the picture.
  EXPECT_EQ(Feed({{Kit::WM_MOUSEMOVE, MakeLParam(640, 10), 0}}).size(), 1u);
  EXPECT_FLOAT_EQ(mInput.GetMousePosition().x, 512.0f);
  EXPECT_LT(mInput.GetMousePosition().y, 0.0f);
}

TEST_F(InputManagerTest, SettingThePositionBroadcastsOnlyAChange) {
  mLog.clear();
  // The position is given in game units and is also handed to the zoom manager in window pixels:
  // 100 * 0.75 = 75 and 50 * 0.75 = 37.5. The repeated call finds nothing changed and stays
  // silent.
  mInput.SetMousePosition(100, 50);
  mInput.SetMousePosition(100, 50);
  EXPECT_EQ(mLog, (std::vector<std::string>{"MouseMove 100 50 100 50"}));
  EXPECT_FLOAT_EQ(mZoom->GetMouseWindowPos().x, 75.0f);
  EXPECT_FLOAT_EQ(mZoom->GetMouseWindowPos().y, 37.5f);
}

TEST_F(InputManagerTest, ListenersHearEveryEventInTheOrderTheyWereAdded) {
  mInput.AddListener(std::make_shared<RecordingListener>(mLog, "second "));
  // Both listeners hear one event before either hears the next. The press at (0, 0) brings no
  // MouseMove, because the pointer starts there.
  EXPECT_EQ(Feed({{Kit::WM_KEYDOWN, 0, 65}, {Kit::WM_LBUTTONDOWN, 0, 0}}),
            (std::vector<std::string>{"KeyDown 65", "second KeyDown 65", "LeftButtonDown",
                                      "second LeftButtonDown"}));
  // Index 0 is the fixture's listener, so this is the one just added; adding it also set its
  // pointer back to the input manager.
  EXPECT_EQ(mInput.GetListeners()[1]->mInputManager, &mInput);
}

TEST_F(InputManagerTest, TheZoomKeysPanAndZoomTheView) {
  // Half way between the whole picture and its middle quarter: room to pan.
  mZoom->SetView({{256, 192, 512, 384}, {0, 0, 1024, 768}});
  mZoom->SetZoom(0.5);
  mZoom->SetCenter(512.0f, 384.0f);
  mZoom->Refresh();
  // The listener gets a bare pointer. The fixture declares mZoom before mInput, so the zoom
  // manager is still there when the input manager and its listeners are destroyed.
  mInput.AddListener(std::make_shared<Kit::WinZoomInputListener>(mZoom.get()));
  struct Case {
    int key;
    float dx, dy;
    double dzoom;
  };
  // The arrow keys move the centre by 5 game units, four codes zoom in by 0.05 and four zoom out
  // by the same step. Key 65 stands for keys that change nothing.
  const Case cases[] = {{37, -5, 0, 0},    {38, 0, -5, 0},     {39, 5, 0, 0},
                        {40, 0, 5, 0},     {43, 0, 0, 0.05},   {61, 0, 0, 0.05},
                        {107, 0, 0, 0.05}, {187, 0, 0, 0.05},  {45, 0, 0, -0.05},
                        {95, 0, 0, -0.05}, {109, 0, 0, -0.05}, {189, 0, 0, -0.05},
                        {65, 0, 0, 0}};
  // The view is not reset between cases, so each one is measured against the state just before its
  // key. The arrows cancel out in pairs, and the zoom climbs from 0.5 to 0.7 and comes back, which
  // leaves room for each step.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const Kit::KitVector2 center = mZoom->GetCenter();
    const double zoom = mZoom->GetZoom();
    Feed({{Kit::WM_KEYDOWN, 0, static_cast<WPARAM>(c.key)},
          {Kit::WM_KEYUP, 0, static_cast<WPARAM>(c.key)}});
    EXPECT_FLOAT_EQ(mZoom->GetCenter().x, center.x + c.dx);
    EXPECT_FLOAT_EQ(mZoom->GetCenter().y, center.y + c.dy);
    EXPECT_NEAR(mZoom->GetZoom(), zoom + c.dzoom, 1e-9);
  }
}

// The widget manager hears clicks at the game point truncated toward zero,
// with the click code of each button.
TEST_F(InputManagerTest, TheWidgetManagerGetsTruncatedGamePointsAndClickCodes) {
  WidgetTest::FakeHost host;
  WidgetTest::Trace trace;
  auto manager = std::make_shared<Kit::WidgetManager>(&host);
  manager->Resize({0, 0, 1024, 768}, {0, 0, 1024, 768});
  WidgetTest::RecordingWidget widget("w", trace, 0, 0, 1024, 768);
  manager->AddWidget(&widget);
  mInput.AddListener(std::make_shared<Kit::WidgManInputListener>(manager));

  trace.clear();
  // Window point (100, 50) is game point (133.33, 66.67). The widget hears 133,66, which shows
  // that the fraction is cut off, since rounding would give 67.
  Feed(
      {{Kit::WM_LBUTTONDOWN, MakeLParam(100, 50), 0}, {Kit::WM_LBUTTONUP, MakeLParam(100, 50), 0}});
  EXPECT_EQ(trace, (WidgetTest::Trace{"w:enter", "w:move 133,66", "w:down 133,66 b0 c1",
                                      "w:up 133,66 b0 c1"}));

  struct Case {
    std::uint32_t down;
    std::uint32_t up;
    std::vector<std::string> presses;
  };
  // In the trace, b is the button (0 left, 1 right, 2 middle) and c the click code. A double click
  // arrives as a press with c2, while its release is reported with c1 like any other.
  const Case cases[] = {
      {Kit::WM_RBUTTONDOWN, Kit::WM_RBUTTONUP, {"w:down 133,66 b1 c1", "w:up 133,66 b1 c1"}},
      {Kit::WM_MBUTTONDOWN, Kit::WM_MBUTTONUP, {"w:down 133,66 b2 c1", "w:up 133,66 b2 c1"}},
      {Kit::WM_LBUTTONDBLCLK, Kit::WM_LBUTTONUP, {"w:down 133,66 b0 c2", "w:up 133,66 b0 c1"}},
      {Kit::WM_RBUTTONDBLCLK, Kit::WM_RBUTTONUP, {"w:down 133,66 b1 c2", "w:up 133,66 b1 c1"}},
      // A middle double click is not forwarded; the release still is, and
      // the widget manager drops it, no press having been delivered.
      {Kit::WM_MBUTTONDBLCLK, Kit::WM_MBUTTONUP, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.down);
    trace.clear();
    Feed({{c.down, MakeLParam(100, 50), 0}, {c.up, MakeLParam(100, 50), 0}});
    // Only lines that begin with w:down or w:up are compared, so pointer moves and enter events
    // don't affect the result.
    std::vector<std::string> presses;
    for (const std::string& line : trace) {
      if (line.rfind("w:down", 0) == 0 || line.rfind("w:up", 0) == 0) presses.push_back(line);
    }
    EXPECT_EQ(presses, c.presses);
  }

  trace.clear();
  Feed({{Kit::WM_LBUTTONDOWN, MakeLParam(-1, -1), 0}});
  EXPECT_THAT(trace, ::testing::Not(::testing::Contains(::testing::StartsWith("w:down"))))
      << "(-1.33, -1.33) truncates to (-1, -1), outside the widget";
  // Lets the button go again, so that the press further down starts with nothing held.
  Feed({{Kit::WM_LBUTTONUP, MakeLParam(-1, -1), 0}});

  // Once the widget manager is gone the listener drops the events.
  manager->RemoveWidget(&widget);
  // This gives up the test's own reference. The Feed after it has no expectation attached: it only
  // has to run to the end without a widget manager.
  manager.reset();
  Feed({{Kit::WM_KEYDOWN, 0, 65}, {Kit::WM_LBUTTONDOWN, MakeLParam(10, 10), 0}});
}

}  // namespace
