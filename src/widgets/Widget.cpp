/*
 * Gives widgets their shared base behaviour: position and size, colours, disabling, focus moves by
 * Tab, hit tests and the loading of resource groups. Many input methods are empty hooks for
 * derived classes; the mouse forms that take a click code decode it and pass the result on to the
 * four-argument ones. Changes to geometry or colours end in a dirty mark, and changes of state may
 * also be reported to mWidgetManager, which can be null. Application services come through
 * GetWidgetHost, checked for null before use. mResGroups holds resource groups from
 * LoadResourceGroups until they are given up.
 */
#include "widgets/Widget.h"

#include "widgets/IWidgetHost.h"
#include "widgets/WidgetManager.h"

#include "app/core/IZoomManager.h"
#include "app/core/System.h"
#include "app/core/ZoomView.h"
#include "graphics/Graphics.h"
#include "Renderer/Image.h"

#include <algorithm>

namespace Kit {

namespace {

// A static object, so that the reference GetColor returns for a missing colour stays valid after
// the call.
const Color& OpaqueBlack() {
  static const Color black(0, 0, 0, 255);
  return black;
}

}  // namespace

Widget::Widget() = default;

Widget::~Widget() {
  // Comes first, so the parent gets a pointer to a widget whose base members still exist. The
  // derived parts are already gone here, so a virtual call made in reply reaches the versions of
  // this class.
  RemoveFromParent();
  mColors.clear();
  mResGroups.clear();
  mClickCallback = nullptr;
  mSelf.reset();
}

void Widget::Draw(Graphics& g) {
  g.SetColor(Color(255, 255, 255, 255));
  g.SetDrawMode(0);
  g.SetImageColorFlag(true);
  g.SetBlending(true);
  g.SetLinearFilter(true);
  g.SetPixelSnap(false);
  g.SetTextureWrapMode(1);
  if (IWidgetHost* const host = GetWidgetHost()) g.SetFont(host->GetDefaultFont());
}

void Widget::ScreenPushedOver(Widget*) {}

void Widget::ScreenActivated() {}

void Widget::RightClickAnywhere() {}

void Widget::ZOrderChanged() {}

void Widget::SetVisible(const bool visible) {
  if (mVisible == visible) return;
  mVisible = visible;
  if (visible) {
    MarkDirty();
  } else {
    MarkDirtyFull();
  }
  // A widget that appears or vanishes under a resting cursor changes what is hovered without any
  // mouse movement.
  if (mWidgetManager != nullptr) mWidgetManager->RecheckMouse();
}

void Widget::SetColors(const int colors[][4], const int count) {
  mColors.clear();
  for (int i = 0; i < count; ++i) {
    SetColor(i, Color(colors[i][0], colors[i][1], colors[i][2], colors[i][3]));
  }
  MarkDirty();
}

void Widget::SetColors(const int colors[][3], const int count) {
  mColors.clear();
  for (int i = 0; i < count; ++i) SetColor(i, Color(colors[i][0], colors[i][1], colors[i][2], 255));
  MarkDirty();
}

void Widget::SetColor(const int index, const Color& color) {
  if (index < 0) return;
  // Gaps are filled with opaque black: setting index 3 on an empty list also creates 0 to 2.
  if (static_cast<size_t>(index) >= mColors.size()) mColors.resize(index + 1, OpaqueBlack());
  mColors[index] = color;
  MarkDirty();
}

Color Widget::GetColor(const int index, const Color& fallback) const {
  if (index < 0 || static_cast<size_t>(index) >= mColors.size()) return fallback;
  return mColors[index];
}

const Color& Widget::GetColor(const int index) const {
  if (index < 0 || static_cast<size_t>(index) >= mColors.size()) return OpaqueBlack();
  return mColors[index];
}

void Widget::SetDisabled(const bool disabled) {
  if (disabled != mDisabled) {
    mDisabled = disabled;
    if (disabled && mWidgetManager != nullptr) mWidgetManager->DisableWidget(this);
    MarkDirty();
  }
  // Enabling a widget under a resting cursor hovers it at once.
  if (!disabled && mWidgetManager != nullptr &&
      Contains(mWidgetManager->GetLastMouseX(), mWidgetManager->GetLastMouseY())) {
    mWidgetManager->TrackMouse(mWidgetManager->GetLastMouseX(), mWidgetManager->GetLastMouseY());
  }
}

void Widget::ShowHandCursor(const bool show) {
  if (mWidgetManager == nullptr) return;
  if (IWidgetHost* const host = GetWidgetHost()) host->SetCursor(show ? 1 : 0);
}

void Widget::Resize(const TRect<int>& rect) {
  Resize(static_cast<float>(rect.x), static_cast<float>(rect.y), rect.w, rect.h);
}

void Widget::Resize(const float x, const float y, const int width, const int height) {
  if (x == mX && y == mY && width == mWidth && height == mHeight) return;
  mX = x;
  mY = y;
  mWidth = width;
  mHeight = height;
  MarkDirty();
}

void Widget::Move(const float x, const float y) { Resize(x, y, mWidth, mHeight); }

bool Widget::WantsFocus() { return mWantsFocus; }

void Widget::DrawOverlay(Graphics& g, int) { DrawOverlay(g); }

void Widget::DrawOverlay(Graphics&) {}

void Widget::GotFocus() { mHasFocus = true; }

void Widget::LostFocus() { mHasFocus = false; }

void Widget::KeyChar(wchar_t) {}

void Widget::KeyDown(const int key) {
  if (key != 9) return;
  IWidgetHost* const host = GetWidgetHost();
  const bool shift = host != nullptr && host->IsShiftDown();
  Widget* const target = shift ? mTabPrev : mTabNext;
  if (target != nullptr && mWidgetManager != nullptr) mWidgetManager->SetFocus(target);
}

void Widget::KeyUp(int) {}

void Widget::MouseEnter() {}

void Widget::MouseLeave() {}

void Widget::MouseMove(int, int) {}

void Widget::MouseDown(int, int, const int button, int) {
  // The callback fires on the press, not the release, and for button 0 alone.
  if (mClickCallback && button == 0) mClickCallback(this);
}

void Widget::TranslateClickCode(const int clickCode, int& button, int& clicks) {
  // Tested first because 3 is a code of its own, not three clicks: it gives button 2 with one
  // click. A negative code counts clicks of button 1, so -2 is a double click there, while 2 is a
  // double click of button 0.
  if (clickCode == 3) {
    button = 2;
    clicks = 1;
  } else if (clickCode < 0) {
    button = 1;
    clicks = -clickCode;
  } else {
    button = 0;
    clicks = clickCode;
  }
}

void Widget::MouseDown(const int x, const int y, const int clickCode) {
  int button = 0;
  int clicks = 0;
  TranslateClickCode(clickCode, button, clicks);
  MouseDown(x, y, button, clicks);
}

void Widget::MouseUp(int, int, int, int) {}

void Widget::MouseUp(const int x, const int y, const int clickCode) {
  int button = 0;
  int clicks = 0;
  TranslateClickCode(clickCode, button, clicks);
  // Both forms are called, the short one first, so a class that overrides both is notified twice
  // for one release.
  MouseUp(x, y);
  MouseUp(x, y, button, clicks);
}

void Widget::MouseUp(int, int) {}

void Widget::MouseDrag(int, int) {}

void Widget::MouseWheel(float) {}

bool Widget::IsPointVisible(int, int) { return true; }

void Widget::SetShowHandCursor(const bool show) { mShowHandCursor = show; }

bool Widget::GetShowHandCursor() { return mShowHandCursor; }

void Widget::PointerMoved(int, int) {}

int Widget::CountDigits(int value) {
  int digits = 1;
  while (value >= 10) {
    value /= 10;
    ++digits;
  }
  return digits;
}

void Widget::DrawNumberStrip(Graphics& g, const int value, const int x, const int y, Image* strip,
                             const int spacing) {
  if (strip == nullptr) return;
  const int cellWidth = strip->GetWidthInt() / 10;
  const float cellHeight = strip->GetHeight();
  const int digits = CountDigits(value);
  // Starts at ten to the power of digits and is divided before use, so the digits come out from
  // the left: 205 starts at 1000 and gives 205 / 100 % 10 = 2, then 0, then 5. A ten-digit value
  // needs 10000000000 here, more than a 32-bit int holds. value must not be negative.
  long long divisor = 1;
  for (int i = 0; i < digits; ++i) divisor *= 10;
  int offset = 0;
  for (int i = 0; i < digits; ++i) {
    Graphics clipped(g);
    clipped.ClipRect(static_cast<float>(x + offset), static_cast<float>(y),
                     static_cast<float>(cellWidth), cellHeight);
    divisor /= 10;
    const int digit = static_cast<int>((value / divisor) % 10);
    // The strip holds ten cells side by side; moving it left by digit cells brings the wanted one
    // into the clip. With cells 12 wide, digit 2 is drawn 24 to the left.
    clipped.DrawImage(strip, static_cast<float>(x + offset - cellWidth * digit),
                      static_cast<float>(y));
    offset += cellWidth + spacing;
  }
}

bool Widget::Contains(const int x, const int y) {
  const float fx = static_cast<float>(x);
  const float fy = static_cast<float>(y);
  // Left and top edges count as inside, right and bottom do not, so widgets side by side do not
  // both claim the shared edge. With mX 10 and a width of 20, x from 10 to 29 is inside.
  return mX <= fx && fx < mX + static_cast<float>(mWidth) && mY <= fy &&
         fy < mY + static_cast<float>(mHeight);
}

void Widget::GetInsetRect(TRect<int>& rect) {
  rect =
      TRect<int>{static_cast<int>(mX) + mInsets.mLeft, static_cast<int>(mY) + mInsets.mTop,
                 mWidth - mInsets.mLeft - mInsets.mRight, mHeight - mInsets.mTop - mInsets.mBottom};
}

bool Widget::InsetRectContains(const int x, const int y) {
  TRect<int> rect;
  GetInsetRect(rect);
  return x >= rect.x && x < rect.x + rect.w && y >= rect.y && y < rect.y + rect.h;
}

// Changes the point in place, and leaves it as it is when the widget does not transform input or
// no zoom manager exists; the casts cut fractions towards zero.
void Widget::MapInputPoint(int& x, int& y) {
  if (!mTransformInput) return;
  const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
  if (!zoom) return;
  const KitVector2 game = zoom->WindowToWorld(static_cast<float>(x), static_cast<float>(y));
  x = static_cast<int>(game.x);
  y = static_cast<int>(game.y);
}

void Widget::GetTransformMatrix(ZoomView& view) {
  if (const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager())
    view = zoom->GetDefaultView();
}

bool Widget::UsesOwnView() { return false; }

void Widget::GetResourceGroups(std::vector<std::string>&, std::vector<std::string>&) {}

void Widget::GetFirstLoadResourceGroups(std::vector<std::string>&, std::vector<std::string>&) {}

void Widget::RemoveFromParent() {
  if (mParent != nullptr) mParent->RemoveWidget(this);
  mParent = nullptr;
}

void Widget::DeferOverlay(const int priority) {
  if (mWidgetManager != nullptr) mWidgetManager->DeferOverlay(this, priority);
}

void Widget::FireClickCallback() {
  if (mClickCallback) mClickCallback(this);
}

void Widget::LoadResourceGroups() {
  IWidgetHost* const host = GetWidgetHost();
  if (host == nullptr) return;
  std::vector<std::string> groups;
  std::vector<std::string> atlases;
  if (mFirstLoad && !host->SkipsFirstLoadGroups()) {
    GetFirstLoadResourceGroups(groups, atlases);
  } else {
    mFirstLoad = false;
  }
  GetResourceGroups(groups, atlases);

  bool queued = false;
  for (const std::string& name : groups) {
    std::shared_ptr<IResourceGroup> group;
    const auto held = mResGroups.find(name);
    // An empty entry left by an earlier failed lookup does not count as held, so the group is
    // looked up again.
    if (held != mResGroups.end() && held->second) {
      group = held->second;
    } else {
      group = host->GetResGroup(name);
      mResGroups[name] = group;
      // A group the resource manager does not know ends the loading
      // here: later groups and the meta-atlases are left alone.
      if (!group) return;
    }
    if (!group->IsReady()) {
      host->QueueResGroup(group);
      queued = true;
    }
  }
  if (!queued) return;
  for (const std::string& atlas : atlases) host->LoadMetaAtlas(atlas);
  host->StartResourceLoader();
}

void Widget::UnloadResourceGroups() {
  mFirstLoad = false;
  std::vector<std::string> groups;
  std::vector<std::string> atlases;
  GetFirstLoadResourceGroups(groups, atlases);
  // Just the first-load groups are let go; the others stay in mResGroups. Clearing mFirstLoad
  // keeps a later load from asking for them again.
  for (const std::string& name : groups) mResGroups.erase(name);
}

bool Widget::ReleaseResourceGroups() {
  // Has to be worked out before the map is cleared. Clearing drops this widget's share, and a
  // group lives on while another shared_ptr holds it.
  const bool anyLoaded = std::any_of(mResGroups.begin(), mResGroups.end(), [](const auto& entry) {
    return entry.second && entry.second->IsReady();
  });
  mResGroups.clear();
  return anyLoaded;
}

}  // namespace Kit
