/*
 * Passes input on to the widget manager. Button and leave events carry no position of their own,
 * so MouseMove stores the latest point and the later calls send it along. Each method locks the
 * weak reference for the length of its call, which keeps the manager alive while it handles the
 * event.
 */
#include "app/input/WidgManInputListener.h"

#include "app/core/IZoomManager.h"
#include "app/core/System.h"
#include "widgets/WidgetManager.h"

namespace Kit {

void WidgManInputListener::KeyDown(int key) {
  if (const auto manager = mWidgetManager.lock()) manager->KeyDown(key);
}

void WidgManInputListener::KeyUp(int key) {
  if (const auto manager = mWidgetManager.lock()) manager->KeyUp(key);
}

void WidgManInputListener::KeyChar(int ch) {
  if (const auto manager = mWidgetManager.lock()) manager->KeyChar(static_cast<wchar_t>(ch));
}

void WidgManInputListener::MouseMove(float x, float y, float canvasX, float canvasY) {
  const auto manager = mWidgetManager.lock();
  if (!manager) return;
  mMouseX = x;
  mMouseY = y;
  mCanvasX = canvasX;
  mCanvasY = canvasY;
  // The members keep the fractions and only the arguments are cut: 10.9 goes out as 10, and -0.5
  // as 0.
  manager->MouseMove(static_cast<int>(x), static_cast<int>(y));
}

void WidgManInputListener::MouseDown(int clickCode) {
  if (const auto manager = mWidgetManager.lock()) {
    manager->MouseDown(static_cast<int>(mMouseX), static_cast<int>(mMouseY), clickCode);
  }
}

void WidgManInputListener::MouseUp(int clickCode) {
  if (const auto manager = mWidgetManager.lock()) {
    manager->MouseUp(static_cast<int>(mMouseX), static_cast<int>(mMouseY), clickCode);
  }
}

void WidgManInputListener::MouseWheel(float notches) {
  if (const auto manager = mWidgetManager.lock()) manager->MouseWheel(notches);
}

void WidgManInputListener::MouseLeave() {
  if (const auto manager = mWidgetManager.lock()) {
    manager->MouseExit(static_cast<int>(mMouseX), static_cast<int>(mMouseY));
  }
}

// The rectangle and offset arrive in window pixels; the widgets work in
// game coordinates.
void WidgManInputListener::PointerEvent(float x, float y, float width, float height, float dx,
                                        float dy) {
  const auto manager = mWidgetManager.lock();
  const auto zoom = System::GetZoomManager();
  if (!manager || !zoom) return;
  const KitVector2 p0 = zoom->WindowToWorld(x, y);
  const KitVector2 p1 = zoom->WindowToWorld(x + width, y + height);
  // p2 is the far corner moved back by the offset, so p1 - p2 is that offset in game units, with
  // the view's origin cancelled out. If two window pixels make one game unit, a dx of 10 becomes
  // 5.
  const KitVector2 p2 = zoom->WindowToWorld(x + width - dx, y + height - dy);
  manager->PointerEvent(p0.x, p0.y, p1.x - p0.x, p1.y - p0.y, static_cast<int>(p1.x - p2.x),
                        static_cast<int>(p1.y - p2.y));
}

}  // namespace Kit
