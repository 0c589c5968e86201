/*
 * Adapts the input manager's listener calls to the widget manager, folding the separate events of
 * three buttons into one press and one release call that carry a click code.
 */
#pragma once

#include <memory>
#include <utility>

#include "app/input/InputListenerInterface.h"

namespace Kit {

class WidgetManager;

// Hands every event to the widget manager, with game coordinates truncated
// toward zero; events are dropped once the widget manager is gone.
class WidgManInputListener : public InputListenerInterface {
 public:
  explicit WidgManInputListener(std::weak_ptr<WidgetManager> widgetManager)
      : mWidgetManager(std::move(widgetManager)) {}

  void KeyDown(int key) override;
  void KeyUp(int key) override;
  void KeyChar(int ch) override;
  void MouseMove(float x, float y, float canvasX, float canvasY) override;
  void LeftButtonDown() override { MouseDown(kLeftClick); }
  void LeftButtonUp() override { MouseUp(kLeftClick); }
  void MiddleButtonDown() override { MouseDown(kMiddleClick); }
  void MiddleButtonUp() override { MouseUp(kMiddleClick); }
  void RightButtonDown() override { MouseDown(kRightClick); }
  void RightButtonUp() override { MouseUp(kRightClick); }
  // A double click is a press with its own code, while the release after it has the plain one: the
  // manager gets down 1, up 1, down 2, up 1.
  void LeftDoubleClick() override { MouseDown(kLeftDoubleClick); }
  void RightDoubleClick() override { MouseDown(kRightDoubleClick); }
  void MouseWheel(float notches) override;
  void MouseLeave() override;
  void PointerEvent(float x, float y, float width, float height, float dx, float dy) override;

  // The widget manager's click codes.
  static constexpr int kLeftClick = 1;
  // The right button's codes are the left button's negated: 1 and -1, 2 and -2.
  static constexpr int kRightClick = -1;
  static constexpr int kMiddleClick = 3;
  static constexpr int kLeftDoubleClick = 2;
  static constexpr int kRightDoubleClick = -2;

  // Weak, so that this listener doesn't prolong the widget manager's life.
  std::weak_ptr<WidgetManager> mWidgetManager;
  // The point of the last MouseMove, zero before the first one.
  float mMouseX = 0;
  float mMouseY = 0;
  float mCanvasX = 0;
  float mCanvasY = 0;

 private:
  void MouseDown(int clickCode);
  void MouseUp(int clickCode);
};

}  // namespace Kit
