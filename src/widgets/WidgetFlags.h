#pragma once

namespace Kit {

// Flag word carried down the tree by the update, draw and hit-test walks.
struct EWidgetFlag {
  enum TYPE {
    UPDATE = 1,
    MARK_DIRTY = 2,
    DRAW = 4,
    CLIP = 8,
    ALLOW_MOUSE = 16,
    ALLOW_FOCUS = 32,
  };
};

// A change a container makes to the flag word for itself and its subtree.
struct FlagChange {
  int mAddFlags = 0;
  int mRemoveFlags = 0;

  int Apply(const int flags) const { return (flags | mAddFlags) & ~mRemoveFlags; }
};

struct Insets {
  int mLeft = 0;
  int mTop = 0;
  int mRight = 0;
  int mBottom = 0;
};

}  // namespace Kit
