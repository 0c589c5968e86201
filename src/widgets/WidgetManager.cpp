/*
 * Sits at the root of the widget tree, turns window input into calls on single widgets and drives
 * each frame. Mouse positions are hit-tested to keep mOverWidget current, while a press captures
 * its widget in mLastDownWidget, which then gets the drags and the release. Keys go to
 * mFocusWidget, but only if the screen, a direct child of the manager, is still the one that took
 * the first key-down. Hooks may change the tree, so state is often copied or cleared before they
 * run. Drawing repaints dirty screens and fits deferred overlays in by priority.
 */
#include "widgets/WidgetManager.h"

#include "widgets/IWidgetHost.h"
#include "widgets/Widget.h"

#include "graphics/Graphics.h"
#include "app/core/OSServices.h"
#include "app/core/System.h"

namespace Kit {

// Being its own manager lets the inherited AddWidget hand the pointer on to children and keeps
// UpdateAll from stopping at a null manager.
WidgetManager::WidgetManager(IWidgetHost* app) : mApp(app) { mWidgetManager = this; }

WidgetManager::~WidgetManager() {
  mDeferredOverlays.clear();
  // The widgets outlive the manager: leave none of them pointing at it.
  ForgetSubtree(this);
  mWidgetManager = nullptr;
}

void WidgetManager::ForgetSubtree(WidgetContainer* container) {
  for (Widget* child : container->mWidgets) {
    if (child->mWidgetManager == this) child->mWidgetManager = nullptr;
    ForgetSubtree(child);
  }
}

// Null gives null, and a widget outside the tree gives its topmost ancestor.
const WidgetContainer* WidgetManager::ScreenOf(const Widget* widget) const {
  const WidgetContainer* screen = widget;
  while (screen != nullptr && screen->GetParent() != nullptr && screen->GetParent() != this)
    screen = screen->GetParent();
  return screen;
}

// A screen that leaves is marked by the manager itself, which is no screen:
// input that belonged to it then matches no screen, and a new screen made
// at the same address is not taken for it.
void WidgetManager::ForgetScreen(const Widget* screen) {
  // Null already stands for a press that hit no widget, so a screen that has gone needs a
  // different mark.
  if (mPressScreen == screen) mPressScreen = this;
  if (mCharScreen == screen) mCharScreen = this;
  for (auto& [key, owner] : mKeyScreens)
    if (owner == screen) owner = this;
}

namespace {

// The desktop's double-click time: a second press this soon after the
// first is, to the player, one double click with it.
constexpr std::uint32_t kDoubleClickMs = 500;

bool ReadClock(std::uint32_t& now) {
  const std::shared_ptr<OSServices> services = System::GetServices();
  if (!services) return false;
  now = services->GetMilliseconds();
  return true;
}

}  // namespace

// The second press of a double click (as the desktop reports one, or as
// quick as one when the window asks for no double-click messages) whose
// first press went to a screen that has gone since: it was aimed at that
// screen, and the screen revealed in its place gets nothing of it.
bool WidgetManager::IsSecondPressOfGoneScreen(const int clickCode, const int bit) {
  std::uint32_t now = 0;
  const bool clock = ReadClock(now);
  // The same button must be pressed again in under 500 ms: after a press at 1000, one at 1499 is
  // quick and one at 1500 is not. Without a clock, only the click code can tell.
  const bool quick = clock && mLastPressBit == bit && now - mLastPressTime < kDoubleClickMs;
  // Recorded for every press, whatever the result, so that the next one is measured against it.
  mLastPressTime = now;
  mLastPressBit = bit;
  const bool secondPress = clickCode == 2 || clickCode == -2 || quick;
  return secondPress && mPressScreen == this;
}

// Double clicks share the bit of their button: codes 1 and 2 give 1, -1 and -2 give 2, and 3 gives
// 4. The bits combine in the button masks.
int WidgetManager::ButtonBit(const int clickCode) {
  if (clickCode < 0) return 2;
  if (clickCode == 3) return 4;
  return 1;
}

Widget* WidgetManager::FindChildAt(WidgetContainer* container, const int flags, const int x,
                                   const int y, int& widgetX, int& widgetY) {
  const int containerFlags = container->mFlagChange.Apply(flags);
  // Backward through the drawing order, so the widget painted last, on top, is found first.
  for (auto it = container->mWidgets.rbegin(); it != container->mWidgets.rend(); ++it) {
    Widget* const child = *it;
    // Used only for the test below. The recursion gets containerFlags, because the inner call
    // applies the child's change itself.
    const int childFlags = child->mFlagChange.Apply(containerFlags);
    if (!(childFlags & EWidgetFlag::ALLOW_MOUSE)) continue;
    if (!child->mVisible && !child->mHitWhenHidden) continue;
    if (child->mDisabled) continue;
    if (container->mOnlyMarkedChildren && !child->mMarkedForHits) continue;

    const int childX = static_cast<int>(child->mX);
    const int childY = static_cast<int>(child->mY);
    // Descendants come before the child itself, and its rectangle is not checked first, so one
    // that sticks out of its parent can still be hit. A point at (130, 80) with the child at (100,
    // 50) is searched as (30, 30).
    if (Widget* const inner =
            FindChildAt(child, containerFlags, x - childX, y - childY, widgetX, widgetY)) {
      return inner;
    }
    int mappedX = x;
    int mappedY = y;
    // The mapping serves only the child's own test; the search through its children above used the
    // unmapped point.
    child->MapInputPoint(mappedX, mappedY);
    if (child->mAcceptsMouse && child->InsetRectContains(mappedX, mappedY) &&
        child->IsPointVisible(mappedX - childX, mappedY - childY)) {
      widgetX = mappedX - childX;
      widgetY = mappedY - childY;
      return child;
    }
  }
  return nullptr;
}

Widget* WidgetManager::FindWidgetAt(const int x, const int y, int& widgetX, int& widgetY) {
  Widget* const found = FindChildAt(this, mWidgetFlags, x, y, widgetX, widgetY);
  if (found != nullptr && found->mDisabled) return nullptr;
  return found;
}

void WidgetManager::EnterWidget(Widget* widget) {
  widget->mIsOver = true;
  widget->MouseEnter();
  if (widget->GetShowHandCursor()) widget->ShowHandCursor(true);
}

void WidgetManager::LeaveWidget(Widget* widget) {
  widget->mIsOver = false;
  widget->MouseLeave();
  if (widget->GetShowHandCursor()) widget->ShowHandCursor(false);
}

void WidgetManager::TrackMouse(const int x, const int y) {
  // A recheck at the old position may change the hovered widget, but must not send a further
  // MouseMove to the same one.
  const bool moved = x != mLastMouseX || y != mLastMouseY;
  mLastMouseX = x;
  mLastMouseY = y;
  int widgetX = 0;
  int widgetY = 0;
  Widget* const widget = FindWidgetAt(x, y, widgetX, widgetY);
  if (widget != mOverWidget) {
    Widget* const old = mOverWidget;
    // Cleared before the hook runs: if it removes the old widget, DisableWidget does not send a
    // second leave.
    mOverWidget = nullptr;
    if (old != nullptr) LeaveWidget(old);
    mOverWidget = widget;
    if (widget != nullptr) {
      EnterWidget(widget);
      // A widget that has just been entered gets its first position even if the pointer stood
      // still.
      widget->MouseMove(widgetX, widgetY);
    }
  } else if (moved && widget != nullptr) {
    widget->MouseMove(widgetX, widgetY);
  }
}

void WidgetManager::RecheckMouse() {
  // While a widget is pressed, a recheck can only end the hover state; it gives it to no other
  // widget.
  if (mLastDownWidget != nullptr) {
    if (mOverWidget == nullptr) return;
    int widgetX = 0;
    int widgetY = 0;
    if (FindWidgetAt(mLastMouseX, mLastMouseY, widgetX, widgetY) != mLastDownWidget) {
      Widget* const old = mOverWidget;
      LeaveWidget(old);
      mOverWidget = nullptr;
    }
    return;
  }
  if (mMouseIn) TrackMouse(mLastMouseX, mLastMouseY);
}

bool WidgetManager::MouseMove(const int x, const int y) {
  // With a button down, movement is a drag even if the press hit nothing, so no other widget is
  // entered.
  if (mDownButtons != 0) {
    MouseDrag(x, y);
    return true;
  }
  mMouseIn = true;
  TrackMouse(x, y);
  return true;
}

void WidgetManager::MouseDrag(const int x, const int y) {
  mMouseIn = true;
  mLastMouseX = x;
  mLastMouseY = y;
  if (mOverWidget != nullptr && mOverWidget != mLastDownWidget) {
    Widget* const old = mOverWidget;
    LeaveWidget(old);
    mOverWidget = nullptr;
  }
  Widget* const pressed = mLastDownWidget;
  if (pressed == nullptr) return;

  TPoint<int> abs{};
  // The absolute position includes all ancestors, so the drag reaches a nested widget in its own
  // coordinates.
  pressed->GetAbsPos(abs);
  pressed->MouseDrag(x - abs.x, y - abs.y);
  // The drag may have released or removed the widget.
  if (mLastDownWidget != pressed) return;

  int widgetX = 0;
  int widgetY = 0;
  Widget* const under = FindWidgetAt(x, y, widgetX, widgetY);
  // During a drag only the pressed widget is entered and left again as the pointer crosses its
  // edge.
  if (under == pressed) {
    if (mOverWidget == nullptr) {
      mOverWidget = pressed;
      EnterWidget(pressed);
    }
  } else if (mOverWidget != nullptr) {
    Widget* const old = mOverWidget;
    LeaveWidget(old);
    mOverWidget = nullptr;
  }
}

bool WidgetManager::MouseDown(const int x, const int y, const int clickCode) {
  const int bit = ButtonBit(clickCode);
  // Tracks the buttons as the window reports them; mDownButtons holds only presses that were not
  // swallowed.
  mActualDownButtons |= bit;
  if (clickCode == -1) {
    // A hook may remove widgets: walk a copy and skip those that left.
    const WidgetList children = mWidgets;
    for (Widget* child : children) {
      if (HasWidget(child)) child->RightClickAnywhere();
    }
  }
  TrackMouse(x, y);

  int widgetX = 0;
  int widgetY = 0;
  // Searched again because the enter and leave hooks just run by TrackMouse may have changed the
  // tree.
  Widget* const widget = FindWidgetAt(x, y, widgetX, widgetY);
  // Must come before mPressScreen is overwritten, since it asks where the previous press went.
  const bool swallowed = IsSecondPressOfGoneScreen(clickCode, bit);
  // From here on presses belong to the screen under the point.
  mPressScreen = ScreenOf(widget);
  if (swallowed) {
    // Remembered so that MouseUp withholds the matching release as well; otherwise a release would
    // arrive for a press nobody saw.
    mSwallowedButtons |= bit;
    return true;
  }
  // A second button pressed over another widget ends the first capture. With left held on one
  // widget and right pressed on another, the first gets a left mouse-up, and the mask goes from 1
  // through 0 to 2.
  if (mLastDownWidget != nullptr && mLastDownWidget != widget) {
    DoMouseUps(mLastDownWidget, mDownButtons);
    mDownButtons = 0;
  }
  mDownButtons |= bit;
  mLastDownWidget = widget;
  if (widget == nullptr) return true;
  if (widget->WantsFocus()) SetFocus(widget);
  widget->mIsDown = true;
  widget->MouseDown(widgetX, widgetY, clickCode);
  return true;
}

bool WidgetManager::MouseUp(const int x, const int y, const int clickCode) {
  const int bit = ButtonBit(clickCode);
  mActualDownButtons &= ~bit;
  if ((mSwallowedButtons & bit) != 0) {
    mSwallowedButtons &= ~bit;
    TrackMouse(x, y);
    return true;
  }
  Widget* const pressed = mLastDownWidget;
  if (pressed != nullptr && (mDownButtons & bit) != 0) {
    mDownButtons &= ~bit;
    // The capture lasts until the last button is up: with left and right held (3), releasing left
    // leaves 2 and the widget stays captured.
    if (mDownButtons == 0) mLastDownWidget = nullptr;
    pressed->mIsDown = false;
    pressed->MouseUp(x - static_cast<int>(pressed->mX), y - static_cast<int>(pressed->mY),
                     clickCode);
  } else {
    mDownButtons &= ~bit;
  }
  // Hovering was limited to the pressed widget during the drag, so the widget now under the
  // pointer is entered here.
  TrackMouse(x, y);
  return true;
}

void WidgetManager::DoMouseUps(Widget* widget, const int buttons) {
  // Pairs with kCodes by index and reverses ButtonBit: a mask of 5 sends codes 1 and 3. Double
  // clicks are released with the single-click code.
  static constexpr int kBits[] = {1, 2, 4};
  static constexpr int kCodes[] = {1, -1, 3};
  for (int i = 0; i < 3; ++i) {
    if ((buttons & kBits[i]) == 0) continue;
    widget->mIsDown = false;
    widget->MouseUp(mLastMouseX - static_cast<int>(widget->mX),
                    mLastMouseY - static_cast<int>(widget->mY), kCodes[i]);
  }
}

void WidgetManager::DoMouseUps() {
  if (mLastDownWidget != nullptr && mDownButtons != 0) {
    Widget* const pressed = mLastDownWidget;
    const int buttons = mDownButtons;
    // Cleared before the calls so that a handler that gets back here finds nothing pressed and no
    // release is sent twice.
    mDownButtons = 0;
    mLastDownWidget = nullptr;
    DoMouseUps(pressed, buttons);
  }
}

bool WidgetManager::MouseExit(int, int) {
  // Stops RecheckMouse from hovering at the old position until the pointer moves again. A captured
  // press stays in place.
  mMouseIn = false;
  if (mOverWidget != nullptr) {
    Widget* const old = mOverWidget;
    LeaveWidget(old);
    mOverWidget = nullptr;
  }
  return true;
}

void WidgetManager::MouseWheel(const float delta) {
  if (mFocusWidget != nullptr) mFocusWidget->MouseWheel(delta);
}

// A key held down repeats as further key-downs; those, its release and the
// characters it types go to the screen that took its first key-down, or
// nowhere once that screen has gone.
bool WidgetManager::KeyDown(const int key) {
  const WidgetContainer* const screen = FocusScreen();
  const auto held = mKeyScreens.find(key);
  const bool belongs = held == mKeyScreens.end() || held->second == screen;
  // Only the first key-down records a screen. Repeats keep the entry, so a key held while the
  // screen changes does not pass to the new one.
  if (held == mKeyScreens.end()) mKeyScreens.emplace(key, screen);
  // Characters follow their key-down, so KeyChar checks this screen; the manager's own address
  // matches no screen and drops them.
  mCharScreen = belongs ? screen : this;
  mCharOwned = true;
  if (belongs && mFocusWidget != nullptr) mFocusWidget->KeyDown(key);
  return true;
}

bool WidgetManager::KeyUp(const int key) {
  const auto held = mKeyScreens.find(key);
  const bool belongs = held == mKeyScreens.end() || held->second == FocusScreen();
  // Erased even when the release is withheld, so the next press of this key starts afresh with the
  // screen focused then.
  if (held != mKeyScreens.end()) mKeyScreens.erase(held);
  // Characters that come with no key held (composed text) go to the focus.
  if (mKeyScreens.empty()) mCharOwned = false;
  if (!belongs) return true;
  if (key == 9 && mApp != nullptr && mApp->IsControlDown()) return true;
  if (mFocusWidget != nullptr) mFocusWidget->KeyUp(key);
  return true;
}

bool WidgetManager::KeyChar(const wchar_t ch) {
  if (mCharOwned && mCharScreen != FocusScreen()) return true;
  if (ch == 9 && mApp != nullptr && mApp->IsControlDown()) return true;
  if (mFocusWidget != nullptr) mFocusWidget->KeyChar(ch);
  return true;
}

void WidgetManager::SetFocus(Widget* widget) {
  if (widget == mFocusWidget) return;
  Widget* const old = mFocusWidget;
  mFocusWidget = nullptr;
  if (old != nullptr) old->LostFocus();
  // Tested after LostFocus, which may have removed the widget. A widget that does not belong to
  // this manager leaves the focus empty.
  if (widget != nullptr && widget->mWidgetManager == this) {
    mFocusWidget = widget;
    // Without application focus the widget is only remembered; GotFocus informs it later.
    if (mAppHasFocus) widget->GotFocus();
  }
}

void WidgetManager::GotFocus() {
  if (mAppHasFocus) return;
  mAppHasFocus = true;
  if (mFocusWidget != nullptr) mFocusWidget->GotFocus();
}

void WidgetManager::LostFocus() {
  if (!mAppHasFocus) return;
  mActualDownButtons = 0;
  // Releases made while another window has the keyboard and mouse never
  // arrive.
  mSwallowedButtons = 0;
  mKeyScreens.clear();
  mCharOwned = false;
  mAppHasFocus = false;
  // The widget stays in mFocusWidget, so it gets the focus back when the application does.
  if (mFocusWidget != nullptr) mFocusWidget->LostFocus();
}

// Takes hover, press and focus from a widget, normally as it is being detached. Each field is
// cleared before its hook runs, so a hook that comes back here finds nothing left to undo.
void WidgetManager::DisableWidget(Widget* widget) {
  if (widget == nullptr) return;
  if (widget == mOverWidget) {
    mOverWidget = nullptr;
    LeaveWidget(widget);
  }
  if (widget == mLastDownWidget) {
    mLastDownWidget = nullptr;
    const int buttons = mDownButtons;
    mDownButtons = 0;
    DoMouseUps(widget, buttons);
  }
  if (widget == mFocusWidget) {
    mFocusWidget = nullptr;
    widget->LostFocus();
  }
}

void WidgetManager::RemoveWidget(Widget* widget) {
  // A removed widget gets no mouse-ups.
  if (widget == mLastDownWidget) mLastDownWidget = nullptr;
  // Has to precede the base call, which clears the parent this test reads.
  if (widget != nullptr && widget->GetParent() == this) ForgetScreen(widget);
  WidgetContainer::RemoveWidget(widget);
}

bool WidgetManager::UpdateFrame() {
  ++mUpdateCnt;
  // UpdateAll calls Update only when this differs from the frame count, so the manager's walk goes
  // straight to its children.
  mLastManagerUpdate = mUpdateCnt;
  UpdateAll(mWidgetFlags);
  return mDirty;
}

bool WidgetManager::UpdateFrameF(const float seconds) {
  UpdateFAll(mWidgetFlags, seconds);
  return mDirty;
}

bool WidgetManager::DrawScreen() {
  int dirtyCount = 0;
  for (const Widget* child : mWidgets) {
    if (child->mDirty) ++dirtyCount;
  }
  // INT_MAX stands for no pending overlay, so the priority test in DrawAll then fails for any
  // container.
  mMinOverlayPriority = INT_MAX;
  mDeferredOverlays.clear();

  Graphics root;
  // Set only while drawing; DrawOverlays does nothing without it.
  mCurrentGraphics = &root;
  bool drew = false;
  if (dirtyCount > 0) {
    Graphics screen(root);
    screen.Translate(static_cast<float>(-mMouseDestRect.x), static_cast<float>(-mMouseDestRect.y));
    // The walk uses the shared iterator so that a screen removed by a draw hook does not break it.
    mUpdateIter = mWidgets.begin();
    while (mUpdateIter != mWidgets.end()) {
      mIterModified = false;
      Widget* const child = *mUpdateIter;
      // Clean screens are not repainted. This relies on the marking in WidgetContainer having
      // reached those that overlap a dirty one.
      if (child->mDirty && child->mVisible) {
        Graphics g(screen);
        g.Translate(child->mX, child->mY);
        child->DrawAll(mWidgetFlags, g);
        child->mDirty = false;
        drew = true;
      }
      if (!mIterModified) ++mUpdateIter;
    }
    mIterModified = true;
  }
  // Draws the overlays still waiting because no container of higher priority called for them.
  DrawOverlays(INT_MAX);
  mCurrentGraphics = nullptr;
  return drew;
}

void WidgetManager::DeferOverlay(Widget* widget, const int priority) {
  mDeferredOverlays.emplace_back(widget, priority);
  if (priority < mMinOverlayPriority) mMinOverlayPriority = priority;
}

void WidgetManager::DrawOverlays(const int priority) {
  if (mCurrentGraphics == nullptr) return;
  // Each pass draws the entries of the lowest priority and finds the next one. With priorities 5,
  // 2, 5 and a limit of 5, the first pass draws the 2 and returns, as 5 is not below the limit; a
  // limit of INT_MAX draws both 5s in a second pass and empties the list.
  while (true) {
    int nextMin = INT_MAX;
    // An overlay may ask for further overlays: index, never iterate.
    for (size_t i = 0; i < mDeferredOverlays.size(); ++i) {
      Widget* const widget = mDeferredOverlays[i].first;
      const int entryPriority = mDeferredOverlays[i].second;
      if (widget == nullptr) continue;
      if (entryPriority == mMinOverlayPriority) {
        Graphics g(*mCurrentGraphics);
        g.Translate(static_cast<float>(-mMouseDestRect.x), static_cast<float>(-mMouseDestRect.y));
        g.Translate(widget->mX, widget->mY);
        // Emptied before the call so that a nested DrawOverlays does not draw it again. Widget and
        // priority were copied because new overlays may reallocate the vector.
        mDeferredOverlays[i].first = nullptr;
        widget->DrawOverlay(g, entryPriority);
      } else if (entryPriority < nextMin) {
        nextMin = entryPriority;
      }
    }
    mMinOverlayPriority = nextMin;
    if (mMinOverlayPriority == INT_MAX) {
      mDeferredOverlays.clear();
      return;
    }
    if (mMinOverlayPriority >= priority) return;
  }
}

void WidgetManager::Resize(const TRect<int>& destination, const TRect<int>& source) {
  // The offset counts on both sides: a destination at x 100 with width 800 gives a width of 1000.
  mWidth = destination.w + 2 * destination.x;
  mHeight = destination.h + 2 * destination.y;
  mMouseDestRect = destination;
  mMouseSourceRect = source;
}

void WidgetManager::PointerEvent(const float x, const float y, float, float, const int a,
                                 const int b) {
  if (x != mLastPointerX || y != mLastPointerY) {
    mLastPointerX = x;
    mLastPointerY = y;
    // Only slider widgets take pointer events, and this framework has no
    // slider widget class, so no widget is found under the pointer.
    mPointerWidget = nullptr;
    return;
  }
  if (mPointerWidget != nullptr) mPointerWidget->PointerMoved(a, b);
}

}  // namespace Kit
