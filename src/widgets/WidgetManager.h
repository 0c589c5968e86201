#pragma once

#include "widgets/WidgetContainer.h"

#include <climits>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace Kit {

class IWidgetHost;

// The root of the widget tree and the one door through which mouse and
// keyboard input reach widgets: it knows the widget under the mouse, the
// widget that took a press and keeps the mouse until release, and the widget
// with the keyboard focus. It owns none of the widgets.
class WidgetManager : public WidgetContainer {
 public:
  explicit WidgetManager(IWidgetHost* app);
  ~WidgetManager() override;

  void RemoveWidget(Widget* widget) override;
  void DisableWidget(Widget* widget) override;
  void SetFocus(Widget* widget) override;

  bool UpdateFrame();
  bool UpdateFrameF(float seconds);
  bool DrawScreen();
  void Resize(const TRect<int>& destination, const TRect<int>& source);
  void GotFocus();
  void LostFocus();
  bool KeyDown(int key);
  bool KeyUp(int key);
  bool KeyChar(wchar_t ch);
  bool MouseMove(int x, int y);
  bool MouseDown(int x, int y, int clickCode);
  bool MouseUp(int x, int y, int clickCode);
  void MouseWheel(float delta);
  bool MouseExit(int x, int y);
  void PointerEvent(float x, float y, float width, float height, int a, int b);

  void DeferOverlay(Widget* widget, int priority);
  void DoMouseUps();
  bool IsRightButtonDown() const { return (mActualDownButtons & 2) != 0; }
  void TrackMouse(int x, int y);
  void RecheckMouse();
  Widget* FindWidgetAt(int x, int y, int& widgetX, int& widgetY);

  unsigned int GetUpdateCount() const { return mUpdateCnt; }
  IWidgetHost* GetApp() const { return mApp; }
  Widget* GetFocusWidget() const { return mFocusWidget; }
  Widget* GetOverWidget() const { return mOverWidget; }
  Widget* GetLastDownWidget() const { return mLastDownWidget; }
  int GetLastMouseX() const { return mLastMouseX; }
  int GetLastMouseY() const { return mLastMouseY; }
  int GetMinOverlayPriority() const { return mMinOverlayPriority; }
  // Draws the deferred overlays whose priority is below the given one.
  void DrawOverlays(int priority);

  Graphics* mCurrentGraphics = nullptr;
  IWidgetHost* mApp = nullptr;
  std::vector<std::pair<Widget*, int>> mDeferredOverlays;
  int mMinOverlayPriority = INT_MAX;
  bool mAppHasFocus = true;
  Widget* mFocusWidget = nullptr;
  Widget* mLastDownWidget = nullptr;
  Widget* mOverWidget = nullptr;
  TRect<int> mMouseDestRect{};
  TRect<int> mMouseSourceRect{};
  bool mMouseIn = false;
  int mLastMouseX = 0;
  int mLastMouseY = 0;
  int mDownButtons = 0;
  int mActualDownButtons = 0;
  int mWidgetFlags = EWidgetFlag::UPDATE | EWidgetFlag::DRAW | EWidgetFlag::CLIP |
                     EWidgetFlag::ALLOW_MOUSE | EWidgetFlag::ALLOW_FOCUS;
  Widget* mPointerWidget = nullptr;
  float mLastPointerX = -1.0f;
  float mLastPointerY = -1.0f;

 private:
  // The button bit of a click code: 2 right, 4 middle, 1 left.
  static int ButtonBit(int clickCode);
  Widget* FindChildAt(WidgetContainer* container, int flags, int x, int y, int& widgetX,
                      int& widgetY);
  void EnterWidget(Widget* widget);
  void LeaveWidget(Widget* widget);
  void DoMouseUps(Widget* widget, int buttons);
  void MouseDrag(int x, int y);
  void ForgetSubtree(WidgetContainer* container);
  // The screen a widget belongs to: its ancestor that is a child of this
  // manager (none for none).
  const WidgetContainer* ScreenOf(const Widget* widget) const;
  const WidgetContainer* FocusScreen() const { return ScreenOf(mFocusWidget); }
  // Input belongs to the screen that took its first press: a dialog that a
  // click or a key closed takes the rest of that input with it (the second
  // press of a double click, a held key's repeats, characters and release),
  // and the screen it revealed gets nothing of it.
  bool IsSecondPressOfGoneScreen(int clickCode, int bit);
  void ForgetScreen(const Widget* screen);

  unsigned int mUpdateCnt = 0;
  // The screen of the last mouse press (the manager itself once that screen
  // has gone), its time and button, and the buttons whose release is
  // swallowed with a press that was.
  const WidgetContainer* mPressScreen = nullptr;
  std::uint32_t mLastPressTime = 0;
  int mLastPressBit = 0;
  int mSwallowedButtons = 0;
  // The held keys by the screen that took their key-down, and the screen
  // of the last key-down while one is held: the characters it makes are
  // its screen's too.
  std::map<int, const WidgetContainer*> mKeyScreens;
  const WidgetContainer* mCharScreen = nullptr;
  bool mCharOwned = false;
};

}  // namespace Kit
