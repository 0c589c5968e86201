/*
 * Keeps widgets centred on a clip through PlaceWidgetAt, which both content types call whenever
 * their world transform is set.
 */
#include "animation/TWidgetControler.h"

#include "graphics/Graphics.h"
#include "widgets/Widget.h"

namespace Kit {

void PlaceWidgetAt(Widget& widget, const KitTransform2D& world) {
  float tx = 0.0f;
  float ty = 0.0f;
  world.GetTranslation(tx, ty);
  // A widget 100 by 40 at origin (200, 100) moves to (150, 80).
  widget.Move(tx - static_cast<float>(widget.mWidth) * 0.5f,
              ty - static_cast<float>(widget.mHeight) * 0.5f);
  widget.SetTransform(world);
}

void TWidgetControler::Draw(Graphics* g, const KitTransform2D&) {
  // The lock keeps the widget alive during the call; an expired one is skipped.
  if (const std::shared_ptr<Widget> widget = mWidget.lock()) widget->Draw(*g);
}

void TWidgetControler::SetWorldTransform(const KitTransform2D& world) {
  if (const std::shared_ptr<Widget> widget = mWidget.lock()) PlaceWidgetAt(*widget, world);
}

void TWidgetUpdatable::SetWorldTransform(const KitTransform2D& world) {
  if (mWidget) PlaceWidgetAt(*mWidget, world);
}

}  // namespace Kit
