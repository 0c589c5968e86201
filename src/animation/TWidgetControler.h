#pragma once

#include <memory>

#include "clip/transform/TClipContent.h"

namespace Kit {

class Widget;

// Keeps a widget centred on the clip that holds this content and draws it
// with the clip; the widget belongs to its creator.
class TWidgetControler : public TUpdatable {
 public:
  explicit TWidgetControler(std::weak_ptr<Widget> widget) : mWidget(std::move(widget)) {}

  TClipContent* Clone() override { return nullptr; }
  void Draw(Graphics* g, const KitTransform2D& world) override;
  void SetWorldTransform(const KitTransform2D& world) override;

  std::shared_ptr<Widget> GetWidget() const { return mWidget.lock(); }

 private:
  std::weak_ptr<Widget> mWidget;
};

// Keeps its own widget centred on the clip; it draws nothing.
class TWidgetUpdatable : public TUpdatable {
 public:
  explicit TWidgetUpdatable(std::shared_ptr<Widget> widget) : mWidget(std::move(widget)) {}

  TClipContent* Clone() override { return new TWidgetUpdatable(*this); }
  void SetWorldTransform(const KitTransform2D& world) override;

  const std::shared_ptr<Widget>& GetWidget() const { return mWidget; }

 private:
  std::shared_ptr<Widget> mWidget;
};

// Puts the widget's centre on the transform's origin, then hands it the
// whole transform.
void PlaceWidgetAt(Widget& widget, const KitTransform2D& world);

}  // namespace Kit
