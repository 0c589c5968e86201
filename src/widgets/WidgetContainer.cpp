/*
 * Keeps a container's children in drawing order, lowest z-order first, and runs the recursive
 * update, draw and dirty-marking walks over them. A dirty mark climbs through mParent to the root,
 * and there the root's overlapping children are marked too, since they have to be painted again
 * together. Removal first detaches the subtree from the manager and only then cuts the links. The
 * update walks keep their position in mUpdateIter, which UnlinkChild moves on, so a child may be
 * removed while a walk stands on it.
 */
#include "widgets/WidgetContainer.h"

#include "widgets/IWidgetHost.h"
#include "widgets/Widget.h"
#include "widgets/WidgetManager.h"

#include "graphics/Graphics.h"

#include <algorithm>

namespace Kit {

namespace {

// Clips a rectangle to another: the larger left and top edges, the smaller
// right and bottom ones; a negative size gives the empty rectangle.
TRect<int> ClipRect(const TRect<int>& a, const TRect<int>& b) {
  const int left = std::max(a.x, b.x);
  const int top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.w, b.x + b.w);
  const int bottom = std::min(a.y + a.h, b.y + b.h);
  // Disjoint inputs end here: x 0, width 10 against x 20, width 10 gives left 20, right 10 and a
  // width of -10. Rectangles that merely touch give 0, which passes and keeps its position.
  if (right - left < 0 || bottom - top < 0) return TRect<int>{0, 0, 0, 0};
  return TRect<int>{left, top, right - left, bottom - top};
}

// Depth-first in drawing order: 1 when a is met first, 0 when b is, -1 when
// neither is in the subtree.
int FindFirstOf(const WidgetContainer* container, const Widget* a, const Widget* b) {
  for (const Widget* child : container->mWidgets) {
    if (child == a) return 1;
    if (child == b) return 0;
    const int found = FindFirstOf(child, a, b);
    // 0 is an answer as well (b came first), so only -1 lets the search go on to the next child.
    if (found >= 0) return found;
  }
  return -1;
}

}  // namespace

// UnlinkChild compares mUpdateIter even when no walk has run yet, so it needs a valid value from
// the start. mWidgets is declared earlier and therefore already constructed here.
WidgetContainer::WidgetContainer() : mUpdateIter(mWidgets.end()) {}

WidgetContainer::~WidgetContainer() {
  // The children outlive their parent: leave them no pointer to it.
  for (Widget* child : mWidgets) {
    if (child->mParent == this) child->mParent = nullptr;
  }
  mAddedElsewhere.clear();
  mWidgets.clear();
}

void WidgetContainer::GetRect(TRect<int>& rect) const {
  // The casts cut toward zero: a position of 12.7 becomes 12.
  rect = TRect<int>{static_cast<int>(mX), static_cast<int>(mY), mWidth, mHeight};
}

bool WidgetContainer::Intersects(const WidgetContainer* other) const {
  TRect<int> a;
  TRect<int> b;
  GetRect(a);
  other->GetRect(b);
  // Strict comparisons: rectangles that only share an edge, such as x 0, width 10 and x 10, do not
  // intersect.
  return a.x < b.x + b.w && a.y < b.y + b.h && a.x + a.w > b.x && a.y + a.h > b.y;
}

// The start position decides the place among children of equal z-order. With z-orders 0, 1, 1, 2
// and a new 1, starting at the end steps back over the 2 and inserts after both 1s; starting at
// the beginning stops at the first 1 and inserts before it. The list stays sorted wherever the
// scan starts.
void WidgetContainer::InsertByZOrder(WidgetList::iterator start, Widget* widget) {
  const int z = widget->mZOrder;
  auto it = start;
  while (it != mWidgets.end() && (*it)->mZOrder < z) ++it;
  if (it != mWidgets.end()) {
    if (it == mWidgets.begin() || (*it)->mZOrder == z) {
      mWidgets.insert(it, widget);
      return;
    }
  }
  // Backward from where the scan stopped: after the first child whose
  // z-order is not greater, else at the front.
  while (it != mWidgets.begin()) {
    auto prev = std::prev(it);
    if ((*prev)->mZOrder <= z) {
      mWidgets.insert(it, widget);
      return;
    }
    it = prev;
  }
  mWidgets.push_front(widget);
}

void WidgetContainer::AddWidget(Widget* widget) {
  if (widget == nullptr || HasWidget(widget)) return;
  // Starting at the end puts the newcomer in front of existing children with the same z-order.
  InsertByZOrder(mWidgets.end(), widget);
  widget->mWidgetManager = mWidgetManager;
  widget->mParent = this;
  if (mWidgetManager != nullptr) {
    // Manager and parent are set by now, so an override can use both; the base version hands the
    // manager on to the descendants.
    widget->AddedToManager(mWidgetManager);
    widget->MarkDirtyFull();
    // The new widget may lie under a pointer that is not moving.
    mWidgetManager->RecheckMouse();
  }
  MarkDirty();
}

bool WidgetContainer::UnlinkChild(Widget* widget) {
  const auto it = std::find(mWidgets.begin(), mWidgets.end(), widget);
  if (it == mWidgets.end()) return false;
  // Must happen before the erase, which invalidates the iterator. The flag tells the running walk
  // that it already stands on the next child; stepping again would skip one.
  if (mUpdateIter == it) {
    ++mUpdateIter;
    mIterModified = true;
  }
  mWidgets.erase(it);
  return true;
}

void WidgetContainer::DetachFromManager(Widget* widget) {
  WidgetManager* const manager = widget->mWidgetManager;
  if (manager == nullptr) return;
  for (Widget* child : widget->mWidgets) DetachFromManager(child);
  // The manager pointer is still set here, so the leave, mouse-up and focus hooks this triggers
  // can still reach the manager. It is cleared last.
  manager->DisableWidget(widget);
  widget->RemovedFromManager(manager);
  // Passing the widget as its own child sends the mark up through its parent to the root, which
  // marks what the widget overlapped.
  widget->MarkChildDirtyFull(widget);
  widget->mWidgetManager = nullptr;
}

void WidgetContainer::RemoveWidget(Widget* widget) {
  if (widget == nullptr || !HasWidget(widget)) return;
  // Detaching comes first because its dirty marking climbs through mParent and looks the widget up
  // in the child list; with either link cut, the area it leaves would not be repainted.
  DetachFromManager(widget);
  widget->mParent = nullptr;
  UnlinkChild(widget);
}

bool WidgetContainer::HasWidget(const Widget* widget) const {
  return std::find(mWidgets.begin(), mWidgets.end(), widget) != mWidgets.end();
}

void WidgetContainer::DisableWidget(Widget*) {}

void WidgetContainer::RemoveAllWidgets(const bool doDelete, const bool recursive) {
  while (!mWidgets.empty()) {
    Widget* const widget = mWidgets.front();
    RemoveWidget(widget);
    if (recursive) widget->RemoveAllWidgets(doDelete, recursive);
    // A widget that a shared pointer holds is its owner's (see the header).
    if (doDelete && widget->weak_from_this().expired()) delete widget;
  }
}

void WidgetContainer::SetFocus(Widget*) {}

bool WidgetContainer::IsBelow(const Widget* a, const Widget* b) const {
  // A parent is met before its descendants and so counts as below them. If neither widget is found
  // the answer is false.
  return FindFirstOf(this, a, b) == 1;
}

void WidgetContainer::MarkAllDirty() {
  MarkDirty();
  for (Widget* child : mWidgets) {
    // Set first so that the child's own MarkDirty ends at the early return in MarkChildDirty
    // instead of starting an overlap search.
    child->mDirty = true;
    child->MarkAllDirty();
  }
}

void WidgetContainer::BringToFront(Widget* widget) {
  if (!UnlinkChild(widget)) return;
  // Front means last among equal z-orders; a child with a higher z-order still covers it.
  InsertByZOrder(mWidgets.end(), widget);
  widget->ZOrderChanged();
}

void WidgetContainer::BringToBack(Widget* widget) {
  if (!UnlinkChild(widget)) return;
  InsertByZOrder(mWidgets.begin(), widget);
  widget->ZOrderChanged();
}

void WidgetContainer::PutBehind(Widget* widget, const Widget* reference) {
  if (!UnlinkChild(widget)) return;
  const auto ref = std::find(mWidgets.begin(), mWidgets.end(), reference);
  // The z-order wins over the reference: the widget goes directly before it only if their z-orders
  // allow that. With an unknown reference the search starts at the end, as in BringToFront.
  InsertByZOrder(ref, widget);
  widget->ZOrderChanged();
}

void WidgetContainer::PutInFront(Widget* widget, const Widget* reference) {
  if (!UnlinkChild(widget)) return;
  auto ref = std::find(mWidgets.begin(), mWidgets.end(), reference);
  if (ref != mWidgets.end()) ++ref;
  InsertByZOrder(ref, widget);
  widget->ZOrderChanged();
}

void WidgetContainer::GetAbsPos(TPoint<int>& point) const {
  // Each level is cut to whole pixels before adding: 1.6 inside 1.6 gives 2, not 3.
  point.x = static_cast<int>(mX);
  point.y = static_cast<int>(mY);
  if (mParent == nullptr) return;
  TPoint<int> parent{};
  mParent->GetAbsPos(parent);
  point.x += parent.x;
  point.y += parent.y;
}

void WidgetContainer::MarkChildDirty(WidgetContainer* child) {
  // Besides saving work, this ends the recursion between overlapping siblings, which would
  // otherwise keep marking each other.
  if (child->mDirty) return;
  MarkDirty();
  child->mDirty = true;
  if (mParent != nullptr) return;
  // What lies beneath a translucent child shows through, so the widgets below it need repainting
  // as well.
  if (child->mHasAlpha) {
    MarkChildDirtyFull(child);
    return;
  }
  MarkOverlappingAtRoot(child);
}

void WidgetContainer::MarkOverlappingAtRoot(WidgetContainer* child) {
  auto it = std::find(mWidgets.begin(), mWidgets.end(), child);
  if (it == mWidgets.end()) return;
  // Only later siblings are painted over the child, so the search starts just after it.
  for (++it; it != mWidgets.end(); ++it) {
    Widget* const above = *it;
    if (above->mVisible && above->Intersects(child)) MarkChildDirty(above);
  }
}

void WidgetContainer::MarkDirty() {
  // The parent sets this container's flag; only a root sets its own.
  if (mParent != nullptr) {
    mParent->MarkChildDirty(this);
    return;
  }
  mDirty = true;
}

void WidgetContainer::MarkChildDirtyFull(WidgetContainer* child) {
  // Unlike MarkChildDirty there is no early return, so the overlap search runs even for a child
  // that is already dirty.
  MarkDirtyFull();
  child->mDirty = true;
  if (mParent != nullptr) return;
  MarkOverlappingAtRootFull(child);
}

void WidgetContainer::MarkOverlappingAtRootFull(WidgetContainer* child) {
  const auto at = std::find(mWidgets.begin(), mWidgets.end(), child);
  if (at == mWidgets.end()) return;

  TRect<int> own;
  child->GetRect(own);
  // Parts outside the root must not spoil the cover test below. A child at x -10, y 0, size 50 by
  // 20 is clipped to 0, 0, 40, 20, and the corners tested are (0, 0) and (39, 19).
  const TRect<int> clipped = ClipRect(own, TRect<int>{0, 0, mWidth, mHeight});
  for (auto it = std::make_reverse_iterator(at); it != mWidgets.rend(); ++it) {
    Widget* const below = *it;
    if (!below->mVisible) continue;
    if (!below->mHasAlpha && !below->mHasTransparentPixels &&
        below->Contains(clipped.x, clipped.y) &&
        below->Contains(clipped.x + clipped.w - 1, clipped.y + clipped.h - 1)) {
      // An opaque widget that covers the child hides all below it.
      below->MarkDirty();
      break;
    }
    if (below->Intersects(child)) MarkChildDirty(below);
  }
  // Starts at the child itself, which is harmless: its dirty flag is set, so MarkChildDirty
  // returns at once.
  for (auto it = at; it != mWidgets.end(); ++it) {
    Widget* const above = *it;
    if (above->mVisible && above->Intersects(child)) MarkChildDirty(above);
  }
}

void WidgetContainer::MarkDirtyFull() {
  if (mParent != nullptr) {
    mParent->MarkChildDirtyFull(this);
    return;
  }
  mDirty = true;
}

void WidgetContainer::AddedToManager(WidgetManager* manager) {
  for (Widget* child : mWidgets) {
    child->mWidgetManager = manager;
    child->AddedToManager(manager);
  }
  MarkDirty();
}

void WidgetContainer::RemovedFromManager(WidgetManager* manager) {
  for (Widget* child : mWidgets) {
    // The removal walk detaches children before their parent; a child it
    // has already detached is not detached twice.
    if (child->mWidgetManager == nullptr) continue;
    manager->DisableWidget(child);
    child->RemovedFromManager(manager);
    child->mWidgetManager = nullptr;
  }
  // The widgets listed here leave the manager's own child list together with this container.
  for (Widget* widget : mAddedElsewhere) manager->RemoveWidget(widget);
}

void WidgetContainer::Update() { ++mUpdateCount; }

void WidgetContainer::UpdateAll(int flags) {
  flags = mFlagChange.Apply(flags);
  if (flags & EWidgetFlag::MARK_DIRTY) MarkDirty();
  if (mWidgetManager == nullptr) return;

  const unsigned int frame = mWidgetManager->GetUpdateCount();
  // The frame number limits Update to one call per manager frame, even if the walk comes by again.
  if ((flags & EWidgetFlag::UPDATE) && frame != mLastManagerUpdate) {
    mLastManagerUpdate = frame;
    Update();
  }
  mUpdateIter = mWidgets.begin();
  while (mUpdateIter != mWidgets.end()) {
    mIterModified = false;
    Widget* const child = *mUpdateIter;
    if (!child->mDisabled) child->UpdateAll(flags);
    if (!mIterModified) ++mUpdateIter;
  }
  mIterModified = true;
}

void WidgetContainer::UpdateF(float) {}

void WidgetContainer::UpdateFAll(int flags, const float seconds) {
  flags = mFlagChange.Apply(flags);
  // No frame check here: each walk that carries the flag calls UpdateF.
  if (flags & EWidgetFlag::UPDATE) UpdateF(seconds);
  mUpdateIter = mWidgets.begin();
  while (mUpdateIter != mWidgets.end()) {
    mIterModified = false;
    Widget* const child = *mUpdateIter;
    if (!child->mDisabled) child->UpdateFAll(flags, seconds);
    if (!mIterModified) ++mUpdateIter;
  }
  mIterModified = true;
}

void WidgetContainer::Draw(Graphics&) {}

void WidgetContainer::DrawAll(int flags, Graphics& g) {
  if (auto* const self = dynamic_cast<Widget*>(this); self != nullptr && self->UsesOwnView() &&
                                                      mWidgetManager != nullptr &&
                                                      mWidgetManager->GetApp() != nullptr) {
    mWidgetManager->GetApp()->ApplyWidgetView(*self);
  }
  // Pending overlays with a priority below this container's must be on screen before it paints
  // over them.
  if (mWidgetManager != nullptr && mPriority > mWidgetManager->GetMinOverlayPriority()) {
    mWidgetManager->DrawOverlays(mPriority);
  }
  flags = mFlagChange.Apply(flags);
  if (flags & EWidgetFlag::DRAW) Draw(g);
  for (Widget* child : mWidgets) {
    if (!child->mVisible) continue;
    // A copy for each child keeps its translation from shifting the siblings that follow.
    Graphics copy(g);
    copy.Translate(child->mX, child->mY);
    child->DrawAll(flags, copy);
    child->mDirty = false;
  }
}

void WidgetContainer::SystemColorsChangedAll() {
  SystemColorsChanged();
  for (Widget* child : mWidgets) child->SystemColorsChangedAll();
}

void WidgetContainer::SystemColorsChanged() {}

void WidgetContainer::SetTransform(const KitTransform2D& transform) { mTransform = transform; }

}  // namespace Kit
