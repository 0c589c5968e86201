/*
 * Finds the debug flag by walking the input manager's listeners and taking it from the first
 * KitAppInputListener; without a manager or such a listener the answer is false.
 */
#include "app/DebugMode.h"

#include <memory>

#include "app/InputManager.h"
#include "app/KitAppInputListener.h"
#include "app/core/System.h"

namespace Kit {

bool IsDebugModeEnabled() {
  const std::shared_ptr<InputManager> input = System::GetInputManager();
  if (!input) return false;
  for (const std::shared_ptr<InputListenerInterface>& listener : input->GetListeners()) {
    if (const auto* app = dynamic_cast<const KitAppInputListener*>(listener.get()))
      return app->mDebugMode;
  }
  return false;
}

}  // namespace Kit
