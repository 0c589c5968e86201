/*
 * Drives a widget manager and small recording widgets through tree, ordering, dirty-marking,
 * input, lifetime and resource-loading cases. Most tests build widgets through the fixture, which
 * owns nothing itself: the test holds the smart pointers and hands raw pointers to the manager.
 * Update and draw passes append "name:action" entries to one shared trace, so a test clears it
 * before checking a second pass. Sibling order is read back from the container's own child list,
 * where later means nearer the front.
 */
#include "support/RecordingWidget.h"

#include "widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <memory>

using namespace WidgetTest;
using Kit::Widget;
using Kit::WidgetManager;

namespace {

// Joins the child names from back to front. The unchecked cast means the container may hold
// nothing but recording widgets.
std::string Order(const Kit::WidgetContainer& container) {
  std::string order;
  for (const Widget* w : container.GetWidgets())
    order += static_cast<const RecordingWidget*>(w)->mName;
  return order;
}

// The manager keeps company with the host it was given, so the host is declared first and
// destroyed last. Widgets are locals of the test body and therefore die before the trace and the
// manager.
struct TreeFixture : ::testing::Test {
  FakeHost host;
  Trace trace;
  WidgetManager manager{&host};

  // The z-order is set before the caller adds the widget, because adding is what picks its place
  // among the siblings.
  std::unique_ptr<RecordingWidget> Make(const std::string& name, const int z = 0, const float x = 0,
                                        const float y = 0, const int w = 10, const int h = 10) {
    auto widget = std::make_unique<RecordingWidget>(name, trace, x, y, w, h);
    widget->mZOrder = z;
    return widget;
  }
};

}  // namespace

// Children sort by z first and by adding order second: E (z 0) is added after B (z 5) but lands
// before it, next to A.
TEST_F(TreeFixture, ZOrderKeepsAddingOrderWithinEqualZ) {
  auto a = Make("A", 0), b = Make("B", 5), e = Make("E", 0);
  manager.AddWidget(a.get());
  manager.AddWidget(b.get());
  manager.AddWidget(e.get());
  EXPECT_EQ(Order(manager), "AEB");
  manager.AddWidget(a.get());
  EXPECT_EQ(Order(manager), "AEB") << "adding a child again changes nothing";

  // The moves work only inside a group of equal z. B stays last when sent to the back, and A sent
  // to the front stops just before B.
  manager.BringToBack(b.get());
  EXPECT_EQ(Order(manager), "AEB") << "z-order wins over BringToBack";
  manager.PutBehind(a.get(), b.get());
  EXPECT_EQ(Order(manager), "EAB");
  manager.BringToBack(a.get());
  EXPECT_EQ(Order(manager), "AEB");
  manager.BringToFront(a.get());
  EXPECT_EQ(Order(manager), "EAB");
  manager.PutInFront(e.get(), a.get());
  EXPECT_EQ(Order(manager), "AEB");
  manager.PutInFront(b.get(), a.get());
  EXPECT_EQ(Order(manager), "AEB") << "z 5 cannot go between two z 0 widgets";

  // Moving or removing a widget that was never added leaves the list and the widget's parent link
  // as they were.
  auto stranger = Make("S");
  manager.BringToFront(stranger.get());
  manager.RemoveWidget(stranger.get());
  EXPECT_EQ(Order(manager), "AEB");
  EXPECT_EQ(stranger->GetParent(), nullptr);
}

// Names follow adding order, so z values 3, 1, 2 belong to A, B, C and sort to "BCA". Negative
// values go behind zero, and equal values keep their adding order.
TEST_F(TreeFixture, InsertionTableOfZOrders) {
  struct Case {
    std::vector<int> zs;
    std::string order;
  };
  const Case cases[] = {
      {{3, 1, 2}, "BCA"},
      {{0, 0, 0}, "ABC"},
      {{5, 5, -1}, "CAB"},
      {{-2, 4, 4, 0}, "ADBC"},
  };
  for (const Case& c : cases) {
    WidgetManager root(&host);
    // Declared after the root, so the widgets are destroyed first, while the root they are still
    // listed in exists.
    std::vector<std::unique_ptr<RecordingWidget>> widgets;
    for (size_t i = 0; i < c.zs.size(); ++i) {
      widgets.push_back(Make(std::string(1, static_cast<char>('A' + i)), c.zs[i]));
      root.AddWidget(widgets.back().get());
    }
    EXPECT_EQ(Order(root), c.order);
  }
}

// Adding to a second container leaves the child listed in both, while its parent link names the
// later one.
TEST_F(TreeFixture, AddWidgetDoesNotDetachFromOldParent) {
  auto parent = Make("P"), child = Make("C");
  parent->AddWidget(child.get());
  manager.AddWidget(child.get());
  EXPECT_TRUE(parent->HasWidget(child.get()));
  EXPECT_TRUE(manager.HasWidget(child.get()));
  EXPECT_EQ(child->GetParent(), &manager);
  // One parent link cannot name two containers, so the child is taken out of both lists by hand
  // before it is destroyed.
  manager.RemoveWidget(child.get());
  parent->RemoveWidget(child.get());
}

// The walk visits A, then its child 1, then B. Child 1 is thus below B though they sit at
// different depths, and a parent is below its own child. A widget outside the tree is never found,
// so even comparing it with itself gives false.
TEST_F(TreeFixture, IsBelowWalksDepthFirstInDrawingOrder) {
  auto a = Make("A"), a1 = Make("1"), b = Make("B");
  a->AddWidget(a1.get());
  manager.AddWidget(a.get());
  manager.AddWidget(b.get());
  EXPECT_TRUE(manager.IsBelow(a1.get(), b.get()));
  EXPECT_FALSE(manager.IsBelow(b.get(), a1.get()));
  EXPECT_TRUE(manager.IsBelow(a.get(), a1.get()));
  auto stranger = Make("S");
  EXPECT_FALSE(manager.IsBelow(stranger.get(), stranger.get()));
}

// B removes itself while being visited and C removes A, which was already visited. Both shift the
// list under the walk, yet D must be neither skipped nor visited twice.
TEST_F(TreeFixture, UpdateWalkSurvivesRemovalsDuringTheWalk) {
  auto a = Make("A"), b = Make("B"), c = Make("C"), d = Make("D");
  for (auto* w : {a.get(), b.get(), c.get(), d.get()}) manager.AddWidget(w);
  b->mOnUpdate = [&] { manager.RemoveWidget(b.get()); };
  c->mOnUpdate = [&] { manager.RemoveWidget(a.get()); };
  manager.UpdateFrame();
  EXPECT_EQ(trace, (Trace{"A:update", "B:update", "C:update", "D:update"}));
  EXPECT_EQ(Order(manager), "CD");
}

// A moves itself behind C in the list during its own update. It must not be met again at its new
// place in that frame; the new order shows from the next frame on.
TEST_F(TreeFixture, ReorderedWidgetUpdatesOncePerFrame) {
  auto a = Make("A"), b = Make("B"), c = Make("C");
  for (auto* w : {a.get(), b.get(), c.get()}) manager.AddWidget(w);
  a->mOnUpdate = [&] { manager.BringToFront(a.get()); };
  manager.UpdateFrame();
  EXPECT_EQ(trace, (Trace{"A:update", "B:update", "C:update"}));
  trace.clear();
  manager.UpdateFrame();
  EXPECT_EQ(trace, (Trace{"B:update", "C:update", "A:update"}));
}

TEST_F(TreeFixture, DisabledChildIsDrawnButNotUpdated) {
  auto a = Make("A"), child = Make("K"), b = Make("B");
  a->AddWidget(child.get());
  manager.AddWidget(a.get());
  manager.AddWidget(b.get());
  // Disabling A also stops updates for its child K, while drawing ignores the disabled state.
  // Hiding, tested further down, is what stops drawing.
  a->SetDisabled(true);
  manager.UpdateFrame();
  EXPECT_EQ(trace, (Trace{"B:update"}));
  trace.clear();
  manager.MarkAllDirty();
  EXPECT_TRUE(manager.DrawScreen());
  EXPECT_EQ(trace, (Trace{"A:draw", "K:draw", "B:draw"}));

  trace.clear();
  b->SetVisible(false);
  manager.MarkAllDirty();
  manager.DrawScreen();
  EXPECT_EQ(trace, (Trace{"A:draw", "K:draw"}));
}

TEST_F(TreeFixture, FlagChangeHoldsForTheSubtree) {
  auto a = Make("A"), child = Make("K");
  a->AddWidget(child.get());
  manager.AddWidget(a.get());
  // The flags are removed from A alone, but K inherits the reduced set, so neither pass reaches
  // either widget.
  a->mFlagChange.mRemoveFlags = Kit::EWidgetFlag::UPDATE | Kit::EWidgetFlag::DRAW;
  manager.UpdateFrame();
  manager.MarkAllDirty();
  manager.DrawScreen();
  EXPECT_TRUE(trace.empty());
}

// Rectangles include their left and top edges and exclude the right and bottom ones. With x 10, y
// 20, width 30 and height 40, the last point inside is (39, 59). Sharing the edge at x 40 is
// therefore no overlap, while moving to 39 overlaps by one column.
TEST_F(TreeFixture, GeometryEdges) {
  auto a = Make("A", 0, 10, 20, 30, 40);
  EXPECT_TRUE(a->Contains(10, 20));
  EXPECT_FALSE(a->Contains(40, 20));
  EXPECT_FALSE(a->Contains(10, 60));
  EXPECT_TRUE(a->Contains(39, 59));
  auto touching = Make("T", 0, 40, 20, 10, 10);
  EXPECT_FALSE(a->Intersects(touching.get()));
  touching->Move(39, 20);
  EXPECT_TRUE(a->Intersects(touching.get()));

  // Insets run left, top, right, bottom. The inner rectangle starts at 10+2=12 and 20+3=23, and
  // ends before 40-4=36 and 60-5=55.
  a->mInsets = {2, 3, 4, 5};
  EXPECT_TRUE(a->InsetRectContains(12, 23));
  EXPECT_FALSE(a->InsetRectContains(11, 23));
  EXPECT_FALSE(a->InsetRectContains(36, 30));
  EXPECT_TRUE(a->InsetRectContains(35, 54));
  EXPECT_FALSE(a->InsetRectContains(35, 55));

  // Zero counts as one digit, and the largest 32-bit int has ten.
  const std::pair<int, int> digits[] = {{0, 1},  {9, 1},   {10, 2},
                                        {99, 2}, {100, 3}, {2147483647, 10}};
  for (const auto& [value, count] : digits) EXPECT_EQ(a->CountDigits(value), count) << value;
}

// The sign picks button 0 or 1 and the magnitude is the click count, so -5 is five clicks of
// button 1. Code 3 is the exception: one click of button 2, not three of button 0.
TEST(WidgetClickCode, TranslatesToButtonAndClicks) {
  const struct {
    int code, button, clicks;
  } cases[] = {{1, 0, 1}, {2, 0, 2}, {-1, 1, 1}, {-2, 1, 2}, {3, 2, 1}, {0, 0, 0}, {-5, 1, 5}};
  for (const auto& c : cases) {
    // Values no case expects, so an output left unwritten fails the test.
    int button = -9, clicks = -9;
    Widget::TranslateClickCode(c.code, button, clicks);
    EXPECT_EQ(button, c.button) << c.code;
    EXPECT_EQ(clicks, c.clicks) << c.code;
  }
}

TEST_F(TreeFixture, ColoursGrowWithOpaqueBlack) {
  auto a = Make("A");
  // Setting index 2 grows the list to three entries and fills the gap with opaque black. Reading
  // past the end gives the caller's fallback, or opaque black without one.
  a->SetColor(2, Kit::Color(1, 2, 3, 4));
  ASSERT_EQ(a->mColors.size(), 3u);
  EXPECT_EQ(a->GetColor(0), Kit::Color(0, 0, 0, 255));
  EXPECT_EQ(a->GetColor(2), Kit::Color(1, 2, 3, 4));
  EXPECT_EQ(a->GetColor(7), Kit::Color(0, 0, 0, 255));
  EXPECT_EQ(a->GetColor(7, Kit::Color(9, 9, 9)), Kit::Color(9, 9, 9, 255));
  const int rgb[][3] = {{10, 20, 30}};
  // Replaces the whole list, shrinking it from three entries to one. The triples carry no alpha,
  // so it becomes 255.
  a->SetColors(rgb, 1);
  ASSERT_EQ(a->mColors.size(), 1u);
  EXPECT_EQ(a->GetColor(0), Kit::Color(10, 20, 30, 255));
}

// Hiding M uncovers L, so L must be redrawn along with M and with U on top. Showing M again
// uncovers nothing, so L stays clean. X shares no area with M and is left alone both times.
TEST_F(TreeFixture, HidingDirtiesWhatLayBeneathShowingOnlyWhatLiesOver) {
  manager.Resize({0, 0, 100, 100}, {0, 0, 100, 100});
  auto below = Make("L", 0, 0, 0, 50, 50), mid = Make("M", 0, 10, 10, 20, 20),
       above = Make("U", 0, 15, 15, 5, 5), apart = Make("X", 0, 80, 80, 5, 5);
  for (auto* w : {below.get(), mid.get(), above.get(), apart.get()}) manager.AddWidget(w);
  // Resets the flags before each change, so that what is dirty afterwards comes from that change
  // alone.
  auto clean = [&] {
    for (Widget* w : manager.GetWidgets()) w->mDirty = false;
  };
  clean();
  mid->SetVisible(false);
  EXPECT_TRUE(below->mDirty);
  EXPECT_TRUE(mid->mDirty);
  EXPECT_TRUE(above->mDirty);
  EXPECT_FALSE(apart->mDirty);

  clean();
  mid->SetVisible(true);
  EXPECT_FALSE(below->mDirty);
  EXPECT_TRUE(mid->mDirty);
  EXPECT_TRUE(above->mDirty);
  EXPECT_FALSE(apart->mDirty);
}

// T spans 10 to 30 and lies wholly inside the cover's 0 to 60, so redrawing the cover is enough
// when T goes. Once the cover has transparent pixels, the walk has to continue down to the bottom
// widget.
TEST_F(TreeFixture, OpaqueCoverStopsTheDownwardDirtyWalk) {
  manager.Resize({0, 0, 100, 100}, {0, 0, 100, 100});
  auto bottom = Make("B", 0, 0, 0, 100, 100), cover = Make("C", 0, 0, 0, 60, 60),
       top = Make("T", 0, 10, 10, 20, 20);
  for (auto* w : {bottom.get(), cover.get(), top.get()}) manager.AddWidget(w);
  for (Widget* w : manager.GetWidgets()) w->mDirty = false;
  top->SetVisible(false);
  EXPECT_TRUE(cover->mDirty);
  EXPECT_FALSE(bottom->mDirty) << "the opaque cover hides what lies below it";

  for (Widget* w : manager.GetWidgets()) w->mDirty = false;
  top->SetVisible(true);
  cover->mHasTransparentPixels = true;
  top->SetVisible(false);
  EXPECT_TRUE(cover->mDirty);
  EXPECT_TRUE(bottom->mDirty);
}

namespace {
// Counts destructions in the caller's variable, which must outlive the widget.
struct Counted : RecordingWidget {
  Counted(const std::string& name, Trace& trace, int& deaths)
      : RecordingWidget(name, trace, 0, 0, 1, 1), mDeaths(deaths) {}
  ~Counted() override { ++mDeaths; }
  int& mDeaths;
};
}  // namespace

TEST_F(TreeFixture, RemoveAllWidgetsDeletesOnlyUnownedWidgets) {
  int deaths = 0;
  auto owned = std::make_shared<Counted>("O", trace, deaths);
  // Held by no smart pointer, so the removal itself has to delete this widget and its child. That
  // gives two deaths; the shared one is merely detached and dies at its own reset.
  auto* loose = new Counted("L", trace, deaths);
  auto* looseChild = new Counted("K", trace, deaths);
  loose->AddWidget(looseChild);
  manager.AddWidget(owned.get());
  manager.AddWidget(loose);
  manager.RemoveAllWidgets(true, true);
  EXPECT_EQ(deaths, 2);
  EXPECT_TRUE(manager.GetWidgets().empty());
  EXPECT_EQ(owned->GetWidgetManager(), nullptr);
  owned.reset();
  EXPECT_EQ(deaths, 3);
}

TEST_F(TreeFixture, DestroyedWidgetLeavesTreeAndManager) {
  auto a = Make("A", 0, 0, 0, 10, 10);
  a->mWantsFocus = true;
  manager.AddWidget(a.get());
  // Moving and pressing make A the over, last-down and focus widget, so its destruction has three
  // stored pointers to clear besides the child list.
  manager.MouseMove(5, 5);
  manager.MouseDown(5, 5, 1);
  ASSERT_EQ(manager.GetFocusWidget(), a.get());
  a.reset();
  EXPECT_TRUE(manager.GetWidgets().empty());
  EXPECT_EQ(manager.GetFocusWidget(), nullptr);
  EXPECT_EQ(manager.GetOverWidget(), nullptr);
  EXPECT_EQ(manager.GetLastDownWidget(), nullptr);
  // The release arrives after the pressed widget is gone and must find no target.
  manager.MouseUp(5, 5, 1);
}

TEST_F(TreeFixture, WidgetsOutliveTheirManagerSafely) {
  auto a = Make("A"), child = Make("K");
  a->AddWidget(child.get());
  {
    WidgetManager shortLived(&host);
    shortLived.AddWidget(a.get());
    // The child was attached before A joined the manager, so joining passes the manager down the
    // subtree. The manager's destruction has to undo this just as deeply.
    EXPECT_EQ(child->GetWidgetManager(), &shortLived);
  }
  EXPECT_EQ(a->GetParent(), nullptr);
  EXPECT_EQ(child->GetWidgetManager(), nullptr);
}

TEST_F(TreeFixture, EmptyClickCallbackDoesNothing) {
  auto a = Make("A");
  EXPECT_NO_THROW(a->FireClickCallback());
  int clicks = 0;
  a->mClickCallback = [&](Widget* w) {
    EXPECT_EQ(w, a.get());
    ++clicks;
  };
  a->FireClickCallback();
  // The third argument is a click code: -1 is the right button and does not fire, 1 does. With the
  // direct call before, that makes two.
  a->MouseDown(0, 0, -1);
  a->MouseDown(0, 0, 1);
  EXPECT_EQ(clicks, 2) << "the right button does not click";
}

TEST_F(TreeFixture, ResourceGroupsQueueWhatIsNotLoaded) {
  host.mGroups["ready"] = std::make_shared<FakeGroup>(true);
  host.mGroups["cold"] = std::make_shared<FakeGroup>(false);
  host.mGroups["first"] = std::make_shared<FakeGroup>(false);
  auto screen = Make("S");
  screen->mFirstGroups = {"first"};
  screen->mGroups = {"ready", "cold"};
  screen->mAtlases = {"meta"};

  // First groups are handled before the others. Each is looked up, and queued only if not ready;
  // "ready" therefore has no queue entry. The atlases follow, and loading starts once at the end.
  screen->LoadResourceGroups();
  EXPECT_EQ(host.mCalls,
            (std::vector<std::string>{"group first", "queue first", "group ready", "group cold",
                                      "queue cold", "atlas meta", "start"}));
  host.mCalls.clear();
  host.mGroups["cold"]->mReady = true;
  host.mGroups["first"]->mReady = true;
  screen->LoadResourceGroups();
  EXPECT_TRUE(host.mCalls.empty()) << "held groups are not looked up again";

  // Unloading drops the first groups but keeps "cold". Releasing drops the rest and reports
  // whether anything was held, hence false the second time.
  screen->UnloadResourceGroups();
  EXPECT_EQ(screen->mResGroups.count("first"), 0u);
  EXPECT_EQ(screen->mResGroups.count("cold"), 1u);
  EXPECT_TRUE(screen->ReleaseResourceGroups());
  EXPECT_TRUE(screen->mResGroups.empty());
  EXPECT_FALSE(screen->ReleaseResourceGroups());
}

TEST_F(TreeFixture, UnknownResourceGroupEndsTheLoading) {
  host.mGroups["cold"] = std::make_shared<FakeGroup>(false);
  host.mGroups["later"] = std::make_shared<FakeGroup>(false);
  // With this set, the first groups are passed over, so "first" is not looked up. The failed
  // lookup of "missing" then stops the run before "later", the atlas and the start call, but the
  // first-load flag is still cleared.
  host.mSkipFirstLoad = true;
  auto screen = Make("S");
  screen->mFirstGroups = {"first"};
  screen->mGroups = {"cold", "missing", "later"};
  screen->mAtlases = {"meta"};
  screen->LoadResourceGroups();
  EXPECT_EQ(host.mCalls, (std::vector<std::string>{"group cold", "queue cold", "group missing"}));
  EXPECT_FALSE(screen->mFirstLoad);
}
