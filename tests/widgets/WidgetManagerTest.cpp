/*
 * Feeds a WidgetManager raw mouse, key and focus calls and compares the exact sequence of events
 * its widgets write to a shared trace. Most tests use the same three overlapping widgets, first
 * discard the setup events with Take, then act and compare. They pin down who gets a press, a
 * release or a key when widgets are hidden, disabled or removed in between. Later tests cover
 * overlay order, updates and pointer events with managers of their own.
 */
#include "support/RecordingWidget.h"

#include "widgets/WidgetManager.h"

#include "support/MemoryServices.h"
#include "support/TestRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

using namespace WidgetTest;
using Kit::Widget;
using Kit::WidgetManager;

namespace {

// Two overlapping top-level widgets and a child:
//   back  (0,0 100x100) with child (10,10 20x20)
//   front (50,50 100x100), added later so it lies on top.
struct ManagerFixture : ::testing::Test {
  FakeHost host;
  Trace trace;
  // The manager takes the host's address and the widgets below refer to the trace, so both are
  // declared before their users.
  WidgetManager manager{&host};
  RecordingWidget back{"back", trace, 0, 0, 100, 100};
  RecordingWidget child{"child", trace, 10, 10, 20, 20};
  RecordingWidget front{"front", trace, 50, 50, 100, 100};

  void SetUp() override {
    manager.Resize({0, 0, 200, 200}, {0, 0, 200, 200});
    back.AddWidget(&child);
    manager.AddWidget(&back);
    manager.AddWidget(&front);
    // Adding widgets may log events of its own, and the tests start from an empty trace.
    trace.clear();
  }
  Trace Take() {
    Trace taken;
    taken.swap(trace);
    return taken;
  }
};

}  // namespace

TEST_F(ManagerFixture, HitTestPrefersTopMostAndChildren) {
  int wx = 0, wy = 0;
  EXPECT_EQ(manager.FindWidgetAt(60, 60, wx, wy), &front);
  // The found position is relative to the widget that was hit: 60 - 50 = 10 for front. For the
  // child at (10, 10), the point (15, 12) gives 5 and 2.
  EXPECT_EQ(wx, 10);
  EXPECT_EQ(wy, 10);
  EXPECT_EQ(manager.FindWidgetAt(15, 12, wx, wy), &child);
  EXPECT_EQ(wx, 5);
  EXPECT_EQ(wy, 2);
  EXPECT_EQ(manager.FindWidgetAt(40, 40, wx, wy), &back);
  EXPECT_EQ(manager.FindWidgetAt(180, 10, wx, wy), nullptr);

  front.mSeeThrough = true;
  EXPECT_EQ(manager.FindWidgetAt(60, 60, wx, wy), &back)
      << "a see-through part lets the press fall through";
  // Only a part of front is see-through. This point, at (70, 10) inside it, is still solid.
  EXPECT_EQ(manager.FindWidgetAt(120, 60, wx, wy), &front);

  child.mAcceptsMouse = false;
  EXPECT_EQ(manager.FindWidgetAt(15, 12, wx, wy), &back);
  back.SetDisabled(true);
  EXPECT_EQ(manager.FindWidgetAt(15, 12, wx, wy), nullptr) << "a disabled widget hides its subtree";
}

TEST_F(ManagerFixture, HiddenWidgetIsHitOnlyWhenAsked) {
  int wx = 0, wy = 0;
  front.SetVisible(false);
  EXPECT_EQ(manager.FindWidgetAt(60, 60, wx, wy), &back);
  front.SetHitTestWhenHidden(true);
  EXPECT_EQ(manager.FindWidgetAt(60, 60, wx, wy), &front);
  // Without the mouse flag, the request to be hit while hidden no longer counts.
  front.mFlagChange.mRemoveFlags = Kit::EWidgetFlag::ALLOW_MOUSE;
  EXPECT_EQ(manager.FindWidgetAt(60, 60, wx, wy), &back);
}

TEST_F(ManagerFixture, HoverPressDragRelease) {
  manager.MouseMove(40, 40);
  manager.MouseMove(41, 40);
  manager.MouseMove(60, 60);
  EXPECT_EQ(Take(), (Trace{"back:enter", "back:move 40,40", "back:move 41,40", "back:leave",
                           "front:enter", "front:move 10,10"}));

  // From the press on, front gets every move as a drag, with negative positions once the mouse is
  // outside: 30 - 50 = -20. Back is not entered while the button is held. The drag comes before
  // the leave or enter that the same move causes.
  manager.MouseDown(60, 60, 1);
  manager.MouseMove(70, 75);
  manager.MouseMove(30, 30);
  manager.MouseMove(65, 65);
  // Released at (30, 30) without a move there first. Front gets its release, then the hover is
  // worked out again. The point is just past the child, which covers 10 to 29, so back is entered.
  manager.MouseUp(30, 30, 1);
  EXPECT_EQ(Take(),
            (Trace{"front:down 10,10 b0 c1", "front:drag 20,25", "front:drag -20,-20",
                   "front:leave", "front:drag 15,15", "front:enter", "front:up -20,-20 b0 c1",
                   "front:leave", "back:enter", "back:move 30,30"}));
  EXPECT_FALSE(front.mIsDown);
  EXPECT_EQ(manager.GetLastDownWidget(), nullptr);
}

TEST_F(ManagerFixture, DoubleClickAndOtherButtons) {
  manager.MouseMove(60, 60);
  Take();
  // The code tells both button and click count: 1 and 2 are button 0 clicked once and twice, 3 is
  // button 2, and -1 and -2 are button 1 clicked once and twice. A release is passed as 1 or -1
  // even after a double click.
  manager.MouseDown(60, 60, 1);
  manager.MouseUp(60, 60, 1);
  manager.MouseDown(60, 60, 2);
  manager.MouseUp(60, 60, 1);
  manager.MouseDown(60, 60, 3);
  manager.MouseUp(60, 60, 3);
  manager.MouseDown(60, 60, -2);
  manager.MouseUp(60, 60, -1);
  EXPECT_EQ(Take(),
            (Trace{"front:down 10,10 b0 c1", "front:up 10,10 b0 c1", "front:down 10,10 b0 c2",
                   "front:up 10,10 b0 c1", "front:down 10,10 b2 c1", "front:up 10,10 b2 c1",
                   "front:down 10,10 b1 c2", "front:up 10,10 b1 c1"}));
}

TEST_F(ManagerFixture, RightPressReachesEveryTopLevelWidget) {
  manager.MouseMove(60, 60);
  Take();
  // The top-level widgets are told from back to front, before the press itself goes to front. The
  // child is not told, and the double right press further down sends no such notice.
  manager.MouseDown(60, 60, -1);
  EXPECT_TRUE(manager.IsRightButtonDown());
  manager.MouseUp(60, 60, -1);
  EXPECT_FALSE(manager.IsRightButtonDown());
  manager.MouseDown(60, 60, -2);
  manager.MouseUp(60, 60, -1);
  EXPECT_EQ(Take(),
            (Trace{"back:rightclickanywhere", "front:rightclickanywhere", "front:down 10,10 b1 c1",
                   "front:up 10,10 b1 c1", "front:down 10,10 b1 c2", "front:up 10,10 b1 c1"}));
}

TEST_F(ManagerFixture, PressOnAnotherWidgetReleasesTheFirst) {
  manager.MouseMove(60, 60);
  manager.MouseDown(60, 60, 1);
  manager.MouseDown(60, 60, -1);
  Take();
  // The hover moves to back first. Front then gets a release for each of its two held buttons, at
  // 40 - 50 = -10, and only after that does back see the press.
  manager.MouseDown(40, 40, 3);
  EXPECT_EQ(Take(), (Trace{"front:leave", "back:enter", "back:move 40,40", "front:up -10,-10 b0 c1",
                           "front:up -10,-10 b1 c1", "back:down 40,40 b2 c1"}));
  manager.MouseUp(40, 40, 1);
  manager.MouseUp(40, 40, -1);
  EXPECT_TRUE(Take().empty()) << "the old buttons were already released";
  manager.MouseUp(40, 40, 3);
  EXPECT_EQ(Take(), (Trace{"back:up 40,40 b2 c1"}));
}

TEST_F(ManagerFixture, PressOnEmptySpaceHoversNothingWhileHeld) {
  // (180, 10) lies outside both top-level widgets, so the press belongs to nobody. The hover stays
  // empty until the release, which then enters front without a further move.
  manager.MouseMove(180, 10);
  manager.MouseDown(180, 10, 1);
  manager.MouseMove(60, 60);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(manager.GetOverWidget(), nullptr);
  manager.MouseUp(60, 60, 1);
  EXPECT_EQ(Take(), (Trace{"front:enter", "front:move 10,10"}));
}

TEST_F(ManagerFixture, WidgetRemovedDuringItsOwnClickGetsNoMouseUp) {
  // The callback takes the widget out of the manager while its own press is still being handled,
  // so the manager cannot count on that widget once the call returns.
  front.mClickCallback = [&](Widget* w) { manager.RemoveWidget(w); };
  manager.MouseMove(60, 60);
  Take();
  manager.MouseDown(60, 60, 1);
  EXPECT_EQ(Take(), (Trace{"front:down 10,10 b0 c1", "front:leave"}));
  EXPECT_EQ(manager.GetLastDownWidget(), nullptr);
  EXPECT_FALSE(manager.HasWidget(&front));
  // The button was still down after the removal, so back, now under the mouse, is entered only on
  // this release.
  manager.MouseUp(60, 60, 1);
  EXPECT_EQ(Take(), (Trace{"back:enter", "back:move 60,60"}));
}

TEST_F(ManagerFixture, DisablingThePressedWidgetSendsItsMouseUps) {
  manager.MouseMove(60, 60);
  manager.MouseDown(60, 60, 1);
  Take();
  // Unlike removal, disabling does give the pressed widget its release, so it isn't left in the
  // down state. The real release later only refreshes the hover.
  front.SetDisabled(true);
  EXPECT_EQ(Take(), (Trace{"front:leave", "front:up 10,10 b0 c1"}));
  manager.MouseUp(60, 60, 1);
  EXPECT_EQ(Take(), (Trace{"back:enter", "back:move 60,60"}));
}

TEST_F(ManagerFixture, EnablingUnderRestingMouseEnters) {
  // Here front has nothing beneath it, so disabling it gives a leave and no enter elsewhere.
  // Enabling it enters again from the remembered mouse position, (120 - 50, 120 - 50).
  manager.MouseMove(120, 120);
  Take();
  front.SetDisabled(true);
  EXPECT_EQ(Take(), (Trace{"front:leave"}));
  front.SetDisabled(false);
  EXPECT_EQ(Take(), (Trace{"front:enter", "front:move 70,70"}));
  front.SetDisabled(false);
  EXPECT_TRUE(Take().empty()) << "an unchanged position gives no move";
}

TEST_F(ManagerFixture, ShowingAndHidingRechecksTheMouse) {
  manager.MouseMove(60, 60);
  Take();
  front.SetVisible(false);
  EXPECT_EQ(Take(), (Trace{"front:leave", "back:enter", "back:move 60,60"}));
  front.SetVisible(true);
  EXPECT_EQ(Take(), (Trace{"back:leave", "front:enter", "front:move 10,10"}));
  // After the mouse has left the window there is no position to recheck, so a change of visibility
  // has no hover effect.
  manager.MouseExit(0, 0);
  EXPECT_EQ(Take(), (Trace{"front:leave"}));
  front.SetVisible(false);
  EXPECT_TRUE(Take().empty()) << "the mouse is outside the window";
}

TEST_F(ManagerFixture, HandCursorFollowsHover) {
  front.SetShowHandCursor(true);
  manager.MouseMove(60, 60);
  manager.MouseMove(40, 40);
  EXPECT_EQ(host.mCalls, (std::vector<std::string>{"cursor 1", "cursor 0"}));
}

TEST_F(ManagerFixture, FocusFollowsPressesAndTheApplication) {
  // With this set, the press alone gives front the focus. Keys, characters and the wheel then go
  // to it regardless of where the mouse is.
  front.mWantsFocus = true;
  manager.MouseDown(60, 60, 1);
  manager.MouseUp(60, 60, 1);
  Take();
  EXPECT_EQ(manager.GetFocusWidget(), &front);

  manager.KeyDown(65);
  manager.KeyUp(65);
  manager.KeyChar(L'a');
  manager.MouseWheel(2);
  EXPECT_EQ(Take(),
            (Trace{"front:keydown 65", "front:keyup 65", "front:char 97", "front:wheel 2"}));

  // A repeated loss is passed on again, whereas a repeated gain further down is passed on once.
  // Changing the focus widget in between is only remembered, and back hears of it when the
  // application becomes active.
  manager.LostFocus();
  manager.LostFocus();
  manager.SetFocus(&back);
  EXPECT_EQ(Take(), (Trace{"front:lostfocus", "front:lostfocus"}));
  EXPECT_EQ(manager.GetFocusWidget(), &back);
  EXPECT_FALSE(back.mHasFocus) << "no got-focus while the application is inactive";
  manager.GotFocus();
  manager.GotFocus();
  EXPECT_EQ(Take(), (Trace{"back:gotfocus"}));

  // Never added to the manager, so it can't take the focus. The request still takes the focus from
  // back, and keys then go nowhere.
  RecordingWidget stray("stray", trace, 0, 0, 10, 10);
  manager.SetFocus(&stray);
  EXPECT_EQ(Take(), (Trace{"back:lostfocus"}));
  EXPECT_EQ(manager.GetFocusWidget(), nullptr);
  manager.KeyDown(65);
  EXPECT_TRUE(Take().empty());
}

TEST_F(ManagerFixture, RemovingTheFocusWidgetDropsTheFocus) {
  manager.SetFocus(&child);
  Take();
  // Removing a parent detaches its whole subtree from the manager, including the focused child,
  // but the child stays attached to its parent.
  manager.RemoveWidget(&back);
  EXPECT_EQ(Take(), (Trace{"child:lostfocus"}));
  EXPECT_EQ(manager.GetFocusWidget(), nullptr);
  EXPECT_EQ(child.GetWidgetManager(), nullptr);
  EXPECT_EQ(child.GetParent(), &back);
}

TEST_F(ManagerFixture, CtrlTabIsSwallowedInKeyUpAndKeyCharOnly) {
  manager.SetFocus(&front);
  Take();
  host.mControl = true;
  // Code 9 is Tab. With Ctrl held its key-down still arrives while its key-up and character are
  // swallowed; another key's release passes.
  manager.KeyDown(9);
  manager.KeyUp(9);
  manager.KeyChar(9);
  manager.KeyUp(10);
  host.mControl = false;
  manager.KeyUp(9);
  manager.KeyChar(9);
  EXPECT_EQ(Take(), (Trace{"front:keydown 9", "front:keyup 10", "front:keyup 9", "front:char 9"}));
}

TEST_F(ManagerFixture, TabFollowsTabLinks) {
  front.mTabNext = &back;
  front.mTabPrev = &child;
  manager.SetFocus(&front);
  manager.KeyDown(9);
  EXPECT_EQ(manager.GetFocusWidget(), &back);
  manager.SetFocus(&front);
  host.mShift = true;
  manager.KeyDown(9);
  EXPECT_EQ(manager.GetFocusWidget(), &child);
  // Shift is still held, and child has no previous link.
  manager.KeyDown(9);
  EXPECT_EQ(manager.GetFocusWidget(), &child) << "no link, no move";
}

// A dialog (front) closed by the first click of a double click: the second
// press, and its release, belonged to the dialog; the screen it revealed
// (back, under the same point) gets nothing of them, but the next click.
// This game's window asks for no double-click messages, so the second
// press comes as a plain one, as soon after the first as a double click.
TEST_F(ManagerFixture, ADoubleClickThatClosedItsScreenDoesNotReachTheScreenBeneath) {
  // Supplies the clock: mNow is the time in milliseconds, and it moves only when the test advances
  // it.
  KitTest::TestRegistry registry;
  const auto services = std::make_shared<KitTest::MemoryServices>();
  registry.SetServices(services);
  struct Case {
    int secondCode;
    std::uint32_t after;
    bool reaches;
  };
  // The limit is 500 ms and exclusive: a second left press after 499 is swallowed and one after
  // 500 counts. A press of the other button is delivered even after 120.
  const Case cases[] = {
      {2, 120, false},                  // a double-click message
      {1, 120, false},                  // a second press as quick as a double click
      {1, 499, false}, {1, 500, true},  // a click of its own
      {-1, 120, true},                  // another button
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.secondCode << " after " << c.after << " ms");
    // A round takes front out again, so the next one has to put it back on top.
    manager.AddWidget(&front);
    manager.MouseMove(60, 60);
    // Keeps this round's first press well clear of the last click of the round before.
    services->mNow += 1000;
    manager.MouseDown(60, 60, 1);
    manager.MouseUp(60, 60, 1);
    manager.RemoveWidget(&front);
    Take();
    services->mNow += c.after;
    manager.MouseDown(60, 60, c.secondCode);
    manager.MouseUp(60, 60, c.secondCode == -1 ? -1 : 1);
    const Trace trace = Take();
    // Looks only for the release on back, because enter and move events may stand in the trace as
    // well.
    const bool reached = std::find(trace.begin(), trace.end(),
                                   "back:up 60,60 b" + std::string(c.secondCode == -1 ? "1" : "0") +
                                       " c1") != trace.end();
    EXPECT_EQ(reached, c.reaches) << testing::PrintToString(trace);
    // The click after it is the revealed screen's, however soon.
    services->mNow += 50;
    // With a second press after 120 ms this one comes 170 ms after the first, still inside the
    // limit, yet it is delivered: only one click is swallowed per closed screen.
    manager.MouseDown(60, 60, 1);
    manager.MouseUp(60, 60, 1);
    EXPECT_EQ(Take(), (Trace{"back:down 60,60 b0 c1", "back:up 60,60 b0 c1"}));
  }

  // Quick presses on two screens that both stay (a field and its dialog's
  // button) are two clicks.
  manager.AddWidget(&front);
  manager.MouseMove(40, 40);
  manager.MouseDown(40, 40, 1);
  manager.MouseUp(40, 40, 1);
  manager.MouseMove(60, 60);
  Take();
  // Well inside the double-click time, but back was not removed, so the press on front counts as a
  // first click.
  services->mNow += 100;
  manager.MouseDown(60, 60, 1);
  EXPECT_EQ(Take(), (Trace{"front:down 10,10 b0 c1"}));
}

// Escape closes the focused dialog on its key-down; the key's repeats, its
// character and its release belong to the dialog, not to the screen that
// takes the focus; the next press of the key is the new screen's.
TEST_F(ManagerFixture, AKeyHeldWhileItsScreenClosesDoesNotReachTheNextScreen) {
  manager.SetFocus(&front);
  manager.KeyDown(27);
  manager.RemoveWidget(&front);
  manager.SetFocus(&back);
  Take();
  // The key went down while front had the focus, so the character, the repeated key-down and the
  // key-up are all dropped, although back has the focus by now. The key-up ends this, and the next
  // key-down starts over.
  manager.KeyChar(27);
  manager.KeyDown(27);
  manager.KeyChar(27);
  manager.KeyUp(27);
  EXPECT_EQ(Take(), Trace{});
  manager.KeyDown(27);
  manager.KeyChar(27);
  manager.KeyUp(27);
  EXPECT_EQ(Take(), (Trace{"back:keydown 27", "back:char 27", "back:keyup 27"}));

  // Another key held meanwhile types into the screen that took its press;
  // composed text with no key held goes to the focus.
  manager.KeyDown(16);
  manager.KeyDown(65);
  // Arrives with both 16 and 65 held, each pressed while back had the focus, so it is delivered.
  manager.KeyChar(L'A');
  manager.KeyUp(65);
  manager.KeyUp(16);
  manager.KeyChar(L'\u00e9');
  EXPECT_EQ(Take(), (Trace{"back:keydown 16", "back:keydown 65", "back:char 65", "back:keyup 65",
                           "back:keyup 16", "back:char 233"}));

  // A key whose release was lost with the window's focus starts afresh.
  manager.AddWidget(&front);
  manager.SetFocus(&front);
  manager.KeyDown(13);
  // The release of 13 never comes. Losing the application's focus has to forget held keys, or the
  // later press would be taken for a repeat meant for front and dropped.
  manager.LostFocus();
  manager.GotFocus();
  manager.SetFocus(&back);
  Take();
  manager.KeyDown(13);
  EXPECT_EQ(Take(), (Trace{"back:keydown 13"}));
}

TEST_F(ManagerFixture, LostFocusThenDoMouseUpsReleasesHeldButtons) {
  manager.MouseMove(60, 60);
  manager.MouseDown(60, 60, 1);
  Take();
  manager.LostFocus();
  // The release uses the last mouse position, (60, 60), which is (10, 10) in front. A second call
  // finds no held button and sends nothing.
  manager.DoMouseUps();
  EXPECT_EQ(Take(), (Trace{"front:up 10,10 b0 c1"}));
  EXPECT_EQ(manager.GetLastDownWidget(), nullptr);
  manager.DoMouseUps();
  EXPECT_TRUE(Take().empty());
}

namespace {
// Asks for overlays while it is being drawn, one for each priority in mRequests, after its own
// draw is logged.
struct OverlayWidget : RecordingWidget {
  using RecordingWidget::RecordingWidget;
  void Draw(Kit::Graphics& g) override {
    RecordingWidget::Draw(g);
    for (const int p : mRequests) DeferOverlay(p);
  }
  std::vector<int> mRequests;
};
}  // namespace

TEST(WidgetManagerOverlays, DrawnInAscendingPriorityAndBeforeHigherWidgets) {
  FakeHost host;
  Trace trace;
  WidgetManager manager(&host);
  OverlayWidget a("a", trace, 0, 0, 10, 10);
  RecordingWidget b("b", trace, 0, 0, 10, 10);
  OverlayWidget c("c", trace, 0, 0, 10, 10);
  a.mRequests = {5, 2};
  // Before b is drawn, only waiting overlays below its priority of 5 are drawn, so a's 2 comes
  // first and a's 5 stays behind. The ones left after c is drawn follow in ascending order: 2, 5,
  // 9.
  b.mPriority = 5;
  c.mRequests = {2, 9};
  // The list type is spelled out because the three pointers have different types.
  for (Widget* w : std::initializer_list<Widget*>{&a, &b, &c}) manager.AddWidget(w);

  // Asked for outside a draw, so no "b:overlay 0" appears in the trace.
  manager.DeferOverlay(&b, 0);
  manager.MarkAllDirty();
  EXPECT_TRUE(manager.DrawScreen());
  EXPECT_EQ(trace, (Trace{"a:draw", "a:overlay 2", "b:draw", "c:draw", "c:overlay 2", "a:overlay 5",
                          "c:overlay 9"}))
      << "an overlay asked for before the draw is dropped";
  EXPECT_TRUE(manager.mDeferredOverlays.empty());

  trace.clear();
  EXPECT_FALSE(manager.DrawScreen()) << "nothing dirty, nothing drawn";
  EXPECT_TRUE(trace.empty());
}

TEST(WidgetManagerUpdate, FrameUpdatesOnceAndPassesTheTime) {
  FakeHost host;
  Trace trace;
  WidgetManager manager(&host);
  struct Timed : RecordingWidget {
    using RecordingWidget::RecordingWidget;
    void UpdateF(const float seconds) override { Log("updatef " + std::to_string(seconds)); }
  } a("a", trace, 0, 0, 1, 1);
  manager.AddWidget(&a);
  manager.UpdateFrame();
  // A second update within the same frame does nothing, so the count stays at 1.
  a.UpdateAll(manager.mWidgetFlags);
  manager.UpdateFrameF(0.5f);
  EXPECT_EQ(trace, (Trace{"a:update", "a:updatef 0.500000"}));
  EXPECT_EQ(a.mUpdateCount, 1);
  EXPECT_EQ(manager.mUpdateCount, 0) << "the manager's own update does not run";
}

TEST(WidgetManagerUpdate, DetachedWidgetDoesNotUpdate) {
  Trace trace;
  RecordingWidget a("a", trace, 0, 0, 1, 1);
  // The update flag alone is not enough: the widget belongs to no manager.
  a.UpdateAll(Kit::EWidgetFlag::UPDATE);
  EXPECT_TRUE(trace.empty());
}

TEST(WidgetManagerPointer, PointerEventsReachNoWidget) {
  FakeHost host;
  Trace trace;
  WidgetManager manager(&host);
  RecordingWidget a("a", trace, 0, 0, 100, 100);
  manager.AddWidget(&a);
  manager.PointerEvent(5, 5, 1, 1, 3, 4);
  // The point lies inside a, yet neither the first event nor the repeat reaches it. The manager
  // only remembers the position.
  manager.PointerEvent(5, 5, 1, 1, 3, 4);
  EXPECT_EQ(manager.mPointerWidget, nullptr);
  EXPECT_EQ(manager.mLastPointerX, 5.0f);
  EXPECT_TRUE(trace.empty());
}
