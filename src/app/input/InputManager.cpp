/*
 * Records input state and passes each event on to the listeners. The event methods change the
 * stored state before they broadcast, so a listener that asks back, for instance through
 * IsKeyDown, gets the state after the event. Key events go through Broadcast, while button, wheel
 * and move events go through BroadcastMouse, which the mouse lock silences. Reset and ReleaseAll
 * bring the state back to rest and send the releases that listeners would otherwise miss.
 */
#include "app/input/InputManager.h"

#include <algorithm>

#include "app/core/IZoomManager.h"
#include "app/core/System.h"

namespace Kit {

void InputManager::KeyDown(int key) {
  // Auto-repeat sends the same key again: it's stored once but broadcast each time, so two presses
  // of 65 give one entry and two events.
  if (!IsKeyDown(key)) mKeysDown.push_back(key);
  Broadcast([key](InputListenerInterface& l) { l.KeyDown(key); });
}

void InputManager::KeyUp(int key) {
  // A key that isn't held leaves the list as it was, and its release is still broadcast.
  mKeysDown.erase(std::remove(mKeysDown.begin(), mKeysDown.end(), key), mKeysDown.end());
  Broadcast([key](InputListenerInterface& l) { l.KeyUp(key); });
}

void InputManager::KeyChar(int ch) {
  Broadcast([ch](InputListenerInterface& l) { l.KeyChar(ch); });
}

void InputManager::MouseMove(float x, float y, float cx, float cy) {
  BroadcastMouse([=](InputListenerInterface& l) { l.MouseMove(x, y, cx, cy); });
}

void InputManager::LeftButtonDown() {
  mLeftDown = true;
  BroadcastMouse([](InputListenerInterface& l) { l.LeftButtonDown(); });
}

void InputManager::LeftButtonUp() {
  mLeftDown = false;
  BroadcastMouse([](InputListenerInterface& l) { l.LeftButtonUp(); });
}

void InputManager::MiddleButtonDown() {
  mMiddleDown = true;
  BroadcastMouse([](InputListenerInterface& l) { l.MiddleButtonDown(); });
}

void InputManager::MiddleButtonUp() {
  mMiddleDown = false;
  BroadcastMouse([](InputListenerInterface& l) { l.MiddleButtonUp(); });
}

void InputManager::RightButtonDown() {
  mRightDown = true;
  BroadcastMouse([](InputListenerInterface& l) { l.RightButtonDown(); });
}

void InputManager::RightButtonUp() {
  mRightDown = false;
  BroadcastMouse([](InputListenerInterface& l) { l.RightButtonUp(); });
}

void InputManager::LeftDoubleClick() {
  // A double click arrives in place of the second press (down, up, double click, up), so it must
  // mark the button as held too.
  mLeftDown = true;
  BroadcastMouse([](InputListenerInterface& l) { l.LeftDoubleClick(); });
}

void InputManager::MiddleDoubleClick() {
  mMiddleDown = true;
  BroadcastMouse([](InputListenerInterface& l) { l.MiddleDoubleClick(); });
}

void InputManager::RightDoubleClick() {
  mRightDown = true;
  BroadcastMouse([](InputListenerInterface& l) { l.RightDoubleClick(); });
}

void InputManager::MouseWheel(float notches) {
  BroadcastMouse([notches](InputListenerInterface& l) { l.MouseWheel(notches); });
}

void InputManager::MouseEnter() {
  // Broadcast rather than BroadcastMouse: entering and leaving are reported even while the mouse
  // is locked.
  Broadcast([](InputListenerInterface& l) { l.MouseEnter(); });
}

void InputManager::MouseLeave() {
  Broadcast([](InputListenerInterface& l) { l.MouseLeave(); });
}

void InputManager::PointerEvent(float x, float y, float width, float height, float dx, float dy) {
  Broadcast([=](InputListenerInterface& l) { l.PointerEvent(x, y, width, height, dx, dy); });
}

void InputManager::AuxEvent4(float a, float b, float c, float d) {
  Broadcast([=](InputListenerInterface& l) { l.AuxEvent4(a, b, c, d); });
}

void InputManager::AuxEvent2(float a, float b) {
  Broadcast([=](InputListenerInterface& l) { l.AuxEvent2(a, b); });
}

void InputManager::AuxValueA(float value) {
  Broadcast([value](InputListenerInterface& l) { l.AuxValueA(value); });
}

void InputManager::AuxValueB(float value) {
  Broadcast([value](InputListenerInterface& l) { l.AuxValueB(value); });
}

void InputManager::SetMousePosition(float x, float y) {
  // An unchanged position ends here, so a resting mouse causes no move events.
  if (x == mMouseX && y == mMouseY) return;
  mMouseX = x;
  mMouseY = y;
  // Without a zoom manager the canvas coordinates keep their last values.
  if (const auto zoom = System::GetZoomManager()) {
    zoom->SetMouseWorldPos(x, y);
    const KitVector2 canvas = zoom->GetMouseCanvasPos();
    mCanvasX = canvas.x;
    mCanvasY = canvas.y;
  }
  MouseMove(mMouseX, mMouseY, mCanvasX, mCanvasY);
}

void InputManager::UnlockMouse() {
  mMouseLocked = false;
  SetMousePosition(mMouseX, mMouseY);
}

bool InputManager::IsKeyDown(int key) const {
  return std::find(mKeysDown.begin(), mKeysDown.end(), key) != mKeysDown.end();
}

void InputManager::Reset() {
  // Unlocking comes first because the button releases in ReleaseAll go through BroadcastMouse,
  // which would drop them under the lock.
  if (mMouseLocked) UnlockMouse();
  ReleaseAll();
}

void InputManager::ReleaseAll() {
  // The list is copied and emptied before the first broadcast, so listeners see no key held during
  // any of these events. With 16 and 65 held, IsShiftDown is already false when KeyUp(16) arrives.
  const std::vector<int> held = mKeysDown;
  mKeysDown.clear();
  for (const int key : held) Broadcast([key](InputListenerInterface& l) { l.KeyUp(key); });
  if (mLeftDown) LeftButtonUp();
  if (mMiddleDown) MiddleButtonUp();
  if (mRightDown) RightButtonUp();
}

void InputManager::AddListener(const std::shared_ptr<InputListenerInterface>& listener) {
  // Null is turned away here because Broadcast dereferences each entry unchecked. Duplicates
  // aren't filtered: a listener added twice gets each event twice.
  if (!listener) return;
  listener->mInputManager = this;
  mListeners.push_back(listener);
}

}  // namespace Kit
