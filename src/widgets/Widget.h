/*
 * Declares the element type that containers hold and the manager feeds with input. The manager
 * hit-tests the tree, picks one widget and calls the virtual mouse, key and focus operations on
 * it; subclasses react by overriding them. The public flags steer the shared walks: visibility
 * decides about drawing, the disabled state about updating, and both count in hit tests. The
 * manager itself writes mIsOver and mIsDown around its calls.
 */
#pragma once

#include "widgets/WidgetContainer.h"

#include "app/core/Color.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Kit {

class IResourceGroup;
class Image;
struct ZoomView;

// One element of the widget tree: visibility, enabled state, focus, colours,
// hit rectangle, click callback, resource groups and the input operations
// that subclasses override. Coordinates handed to the mouse operations are
// relative to the widget's own position.
class Widget : public WidgetContainer, public std::enable_shared_from_this<Widget> {
 public:
  using ClickCallback = std::function<void(Widget*)>;

  Widget();
  ~Widget() override;

  void Draw(Graphics& g) override;

  virtual void ScreenPushedOver(Widget* newScreen);
  virtual void ScreenActivated();
  virtual void RightClickAnywhere();
  virtual void ZOrderChanged();
  virtual void SetVisible(bool visible);
  virtual void SetColors(const int colors[][4], int count);
  virtual void SetColors(const int colors[][3], int count);
  virtual void SetColor(int index, const Color& color);
  virtual Color GetColor(int index, const Color& fallback) const;
  virtual const Color& GetColor(int index) const;
  virtual void SetDisabled(bool disabled);
  virtual void ShowHandCursor(bool show);
  virtual void Resize(const TRect<int>& rect);
  virtual void Resize(float x, float y, int width, int height);
  virtual void Move(float x, float y);
  virtual bool WantsFocus();
  virtual void DrawOverlay(Graphics& g, int priority);
  virtual void DrawOverlay(Graphics& g);
  virtual void GotFocus();
  virtual void LostFocus();
  virtual void KeyChar(wchar_t ch);
  virtual void KeyDown(int key);
  virtual void KeyUp(int key);
  virtual void MouseEnter();
  virtual void MouseLeave();
  virtual void MouseMove(int x, int y);
  virtual void MouseDown(int x, int y, int button, int clicks);
  virtual void MouseDown(int x, int y, int clickCode);
  virtual void MouseUp(int x, int y, int button, int clicks);
  virtual void MouseUp(int x, int y, int clickCode);
  virtual void MouseUp(int x, int y);
  virtual void MouseDrag(int x, int y);
  virtual void MouseWheel(float delta);
  virtual bool IsPointVisible(int x, int y);
  virtual void SetShowHandCursor(bool show);
  virtual bool GetShowHandCursor();
  virtual void PointerMoved(int a, int b);
  virtual int CountDigits(int value);
  virtual void DrawNumberStrip(Graphics& g, int value, int x, int y, Image* strip, int spacing);
  virtual bool Contains(int x, int y);
  virtual void GetInsetRect(TRect<int>& rect);
  virtual bool InsetRectContains(int x, int y);
  // FindChildAt passes the point in the parent's coordinates and subtracts this widget's position
  // afterwards, so an override must leave the result in parent coordinates too.
  virtual void MapInputPoint(int& x, int& y);
  virtual void GetTransformMatrix(ZoomView& view);
  virtual bool UsesOwnView();
  virtual void GetResourceGroups(std::vector<std::string>& groups,
                                 std::vector<std::string>& atlases);
  virtual void GetFirstLoadResourceGroups(std::vector<std::string>& groups,
                                          std::vector<std::string>& atlases);

  void RemoveFromParent();
  void DeferOverlay(int priority);
  // Lets the hit walk find the widget and its children while mVisible is false; drawing still
  // leaves them out.
  void SetHitTestWhenHidden(bool hit) { mHitWhenHidden = hit; }
  void SetTransformInput(bool transform) { mTransformInput = transform; }
  void FireClickCallback();
  void LoadResourceGroups();
  void UnloadResourceGroups();
  bool ReleaseResourceGroups();

  // The click codes of the manager as (button, clicks): 3 is the middle
  // button, a negative code the right one, anything else the left one.
  static void TranslateClickCode(int clickCode, int& button, int& clicks);

  bool mShowHandCursor = false;
  std::weak_ptr<Widget> mSelf;
  // False skips the whole subtree when drawing, but updates go on.
  bool mVisible = true;
  // False excludes only the widget itself from hits; its children are tested first and can still
  // be found.
  bool mAcceptsMouse = true;
  // The update and hit walks skip a disabled widget with its subtree, while drawing does not look
  // at this flag.
  bool mDisabled = false;
  // Matters only when the parent has mOnlyMarkedChildren set; the hit walk then passes over
  // unmarked children.
  bool mMarkedForHits = false;
  bool mHasFocus = false;
  // Set before MouseDown and cleared before MouseUp is called, so a handler sees the new state.
  bool mIsDown = false;
  bool mIsOver = false;
  // Like mHasAlpha, it keeps the widget from counting as an opaque cover, so widgets beneath it
  // are marked for redrawing as well.
  bool mHasTransparentPixels = false;
  std::vector<Color> mColors;
  Insets mInsets;
  bool mWantsFocus = false;
  ClickCallback mClickCallback;
  Widget* mTabPrev = nullptr;
  Widget* mTabNext = nullptr;
  bool mHitWhenHidden = false;
  bool mTransformInput = false;
  std::map<std::string, std::shared_ptr<IResourceGroup>> mResGroups;
  bool mFirstLoad = true;
};

}  // namespace Kit
