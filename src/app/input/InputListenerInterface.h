#pragma once

namespace Kit {

class InputManager;

// Hears every input event; listeners never consume one. All events do
// nothing unless a listener overrides them.
class InputListenerInterface {
 public:
  virtual ~InputListenerInterface() = default;
  virtual void KeyDown(int) {}
  virtual void KeyUp(int) {}
  virtual void KeyChar(int) {}
  virtual void MouseMove(float, float, float, float) {}
  virtual void LeftButtonDown() {}
  virtual void LeftButtonUp() {}
  virtual void MiddleButtonDown() {}
  virtual void MiddleButtonUp() {}
  virtual void RightButtonDown() {}
  virtual void RightButtonUp() {}
  virtual void LeftDoubleClick() {}
  virtual void MiddleDoubleClick() {}
  virtual void RightDoubleClick() {}
  virtual void MouseWheel(float) {}
  virtual void MouseEnter() {}
  virtual void MouseLeave() {}
  virtual void PointerEvent(float, float, float, float, float, float) {}
  virtual void AuxEvent4(float, float, float, float) {}
  virtual void AuxEvent2(float, float) {}
  virtual void AuxValueA(float) {}
  virtual void AuxValueB(float) {}

  // Set when the listener is added.
  InputManager* mInputManager = nullptr;
};

}  // namespace Kit
