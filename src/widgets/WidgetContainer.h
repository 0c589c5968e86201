#pragma once

#include "widgets/WidgetFlags.h"
#include "app/core/TPoint.h"
#include "app/core/TRect.h"

#include "clip/transform/KitTransform2D.h"

#include <list>
#include <vector>

namespace Kit {

class Graphics;
class Widget;
class WidgetManager;

// The ordering of children, dirty marking and the update and draw walks that
// every widget and the widget manager share.
//
// Ownership: children are plain pointers and a container does not own them;
// whoever made a widget keeps it alive (the menu manager holds its screens
// in shared pointers, a screen its buttons). The one exception is
// RemoveAllWidgets with delete, which lets go of a tree whose widgets were
// made with new and handed over: it destroys each removed child that no
// shared pointer holds. Widgets that live inside another object are never
// in a tree removed that way.
class WidgetContainer {
 public:
  using WidgetList = std::list<Widget*>;

  WidgetContainer();
  WidgetContainer(const WidgetContainer&) = delete;
  WidgetContainer& operator=(const WidgetContainer&) = delete;
  virtual ~WidgetContainer();

  virtual void GetRect(TRect<int>& rect) const;
  virtual bool Intersects(const WidgetContainer* other) const;
  virtual void AddWidget(Widget* widget);
  virtual void RemoveWidget(Widget* widget);
  virtual bool HasWidget(const Widget* widget) const;
  virtual void DisableWidget(Widget* widget);
  virtual void RemoveAllWidgets(bool doDelete, bool recursive);
  virtual void SetFocus(Widget* widget);
  virtual bool IsBelow(const Widget* a, const Widget* b) const;
  virtual void MarkAllDirty();
  virtual void BringToFront(Widget* widget);
  virtual void BringToBack(Widget* widget);
  virtual void PutBehind(Widget* widget, const Widget* reference);
  virtual void PutInFront(Widget* widget, const Widget* reference);
  virtual void GetAbsPos(TPoint<int>& point) const;
  virtual void MarkChildDirty(WidgetContainer* child);
  virtual void MarkDirty();
  virtual void MarkChildDirtyFull(WidgetContainer* child);
  virtual void MarkDirtyFull();
  virtual void AddedToManager(WidgetManager* manager);
  virtual void RemovedFromManager(WidgetManager* manager);
  virtual void Update();
  virtual void UpdateAll(int flags);
  virtual void UpdateF(float seconds);
  virtual void UpdateFAll(int flags, float seconds);
  virtual void Draw(Graphics& g);
  virtual void DrawAll(int flags, Graphics& g);
  virtual void SystemColorsChangedAll();
  virtual void SystemColorsChanged();
  virtual void SetTransform(const KitTransform2D& transform);

  const WidgetList& GetWidgets() const { return mWidgets; }
  WidgetManager* GetWidgetManager() const { return mWidgetManager; }
  WidgetContainer* GetParent() const { return mParent; }

  std::vector<Widget*> mAddedElsewhere;
  WidgetList mWidgets;
  WidgetManager* mWidgetManager = nullptr;
  WidgetContainer* mParent = nullptr;
  bool mIterModified = false;
  bool mOnlyMarkedChildren = false;
  WidgetList::iterator mUpdateIter;
  unsigned int mLastManagerUpdate = 0;
  int mUpdateCount = 0;
  bool mDirty = false;
  float mX = 0.0f;
  float mY = 0.0f;
  KitTransform2D mTransform;
  int mWidth = 0;
  int mHeight = 0;
  bool mHasAlpha = false;
  bool mClip = true;
  FlagChange mFlagChange;
  int mPriority = 0;
  int mZOrder = 0;

 protected:
  // Takes the widget out of the child list, moving a running child walk on
  // to the next child when it stands on it. False when it is no child.
  bool UnlinkChild(Widget* widget);
  // The one z-ordered insertion every addition and reordering goes through.
  void InsertByZOrder(WidgetList::iterator start, Widget* widget);
  // Detaches the widget and its subtree from the manager, children first.
  void DetachFromManager(Widget* widget);
  void MarkOverlappingAtRoot(WidgetContainer* child);
  void MarkOverlappingAtRootFull(WidgetContainer* child);
};

}  // namespace Kit
