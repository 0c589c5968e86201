/*
 * Turns key presses into application commands by testing the key together with the modifiers held.
 */
#include "app/input/KitAppInputListener.h"

#include "app/input/InputManager.h"
#include "app/application/KitAppBase.h"

namespace Kit {
namespace {

constexpr int kKeyReturn = 13;
constexpr int kKeyS = 83;

}  // namespace

void KitAppInputListener::KeyDown(int key) {
  if (mApp == nullptr || mInputManager == nullptr) return;
  // The manager records keys before broadcasting, so modifiers pressed earlier count here.
  if (mInputManager->IsAltDown() && key == kKeyReturn) mApp->ToggleFullscreen();
  if (mInputManager->IsControlDown() && mInputManager->IsShiftDown() && key == kKeyS)
    mApp->SaveScreenshot();
}

}  // namespace Kit
