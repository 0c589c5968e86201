#pragma once

#include <memory>
#include <vector>

#include "app/input/InputListenerInterface.h"
#include "app/core/KitVector2.h"

namespace Kit {

class Widget;

// Keeps the input state (held keys, buttons, the mouse in game and canvas
// coordinates) and broadcasts every event to all listeners in the order
// they were added. While the mouse is locked, mouse events change the state
// but are not broadcast.
class InputManager {
 public:
  virtual ~InputManager() = default;

  virtual void KeyDown(int key);
  virtual void KeyUp(int key);
  virtual void KeyChar(int ch);
  virtual void MouseMove(float x, float y, float canvasX, float canvasY);
  virtual void LeftButtonDown();
  virtual void LeftButtonUp();
  virtual void MiddleButtonDown();
  virtual void MiddleButtonUp();
  virtual void RightButtonDown();
  virtual void RightButtonUp();
  virtual void LeftDoubleClick();
  virtual void MiddleDoubleClick();
  virtual void RightDoubleClick();
  virtual void MouseWheel(float notches);
  virtual void MouseEnter();
  virtual void MouseLeave();
  virtual void PointerEvent(float x, float y, float width, float height, float dx, float dy);
  virtual void AuxEvent4(float a, float b, float c, float d);
  virtual void AuxEvent2(float a, float b);
  virtual void AuxValueA(float value);
  virtual void AuxValueB(float value);

  virtual void UpdateMouseInside() {}
  virtual void SetMousePosition(float x, float y);
  virtual KitVector2 GetMousePosition() const { return {mMouseX, mMouseY}; }
  virtual KitVector2 GetMouseCanvasPosition() const { return {mCanvasX, mCanvasY}; }
  virtual void LockMouse() { mMouseLocked = true; }
  virtual void UnlockMouse();
  virtual bool IsKeyDown(int key) const;
  virtual void Reset();
  virtual bool IsMouseInside() const { return mMouseInside; }
  virtual bool IsAltDown() const { return IsKeyDown(18); }
  virtual bool IsControlDown() const { return IsKeyDown(17); }
  virtual bool IsShiftDown() const { return IsKeyDown(16); }
  virtual void ReleaseAll();
  virtual bool IsAnyButtonDown() const { return mLeftDown || mMiddleDown || mRightDown; }
  // A text field took or released the keyboard focus; a platform with an
  // on-screen keyboard would show or hide it, the desktop ignores both.
  virtual void TextFieldFocused(Widget*) {}
  virtual void TextFieldReleased() {}

  void AddListener(const std::shared_ptr<InputListenerInterface>& listener);
  const std::vector<std::shared_ptr<InputListenerInterface>>& GetListeners() const {
    return mListeners;
  }

 protected:
  template <typename Event>
  void Broadcast(Event event) {
    for (const auto& listener : mListeners) event(*listener);
  }
  template <typename Event>
  void BroadcastMouse(Event event) {
    if (!mMouseLocked) Broadcast(event);
  }

  std::vector<std::shared_ptr<InputListenerInterface>> mListeners;
  float mMouseX = 0;
  float mMouseY = 0;
  float mCanvasX = 0;
  float mCanvasY = 0;
  bool mMouseLocked = false;
  bool mMouseInside = false;
  std::vector<int> mKeysDown;
  bool mLeftDown = false;
  bool mMiddleDown = false;
  bool mRightDown = false;
};

}  // namespace Kit
