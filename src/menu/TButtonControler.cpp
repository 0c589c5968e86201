/*
 * Draws a menu button's widget when its clip content is drawn, lifting the no-draw flag for that
 * one call; any other widget gets the base class's drawing.
 */
#include "menu/TButtonControler.h"

#include "widgets/ButtonEx.h"

void TButtonControler::Draw(Kit::Graphics* g, const Kit::KitTransform2D& world) {
  const std::shared_ptr<Kit::Widget> widget = GetWidget();
  if (!widget) return;
  auto* const button = dynamic_cast<Kit::ButtonEx*>(widget.get());
  if (button == nullptr) {
    TWidgetControler::Draw(g, world);
    return;
  }
  if (button->mNormalImage.empty() || g == nullptr) return;
  // The widget traversal never draws a menu button; this draw does.
  const bool noDraw = button->mBtnNoDraw;
  button->mBtnNoDraw = false;
  button->Draw(*g);
  button->mBtnNoDraw = noDraw;
}
