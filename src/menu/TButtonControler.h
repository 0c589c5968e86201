#pragma once

#include "animation/TWidgetControler.h"

#include <memory>

// The clip content that keeps a menu button's widget centred on its clip
// and draws it there, inside the screen's clip tree.
class TButtonControler : public Kit::TWidgetControler {
 public:
  explicit TButtonControler(const std::shared_ptr<Kit::Widget>& widget)
      : TWidgetControler(widget) {}

  // A button without a rest picture shows only its label clips.
  void Draw(Kit::Graphics* g, const Kit::KitTransform2D& world) override;
};
