#pragma once

#include "widgets/ButtonEx.h"

#include <memory>

struct TButton;

// The widget of a menu button; its clip content draws it inside the
// screen's clip tree, never the widget traversal.
class TButtonEx : public Kit::ButtonEx {
 public:
  using ButtonEx::ButtonEx;

  std::weak_ptr<TButton> mButton;
};
