/*
 * Finds the application's listener by its run-time type, so the answer follows the listeners
 * registered at the time of the call.
 */
#include "app/input/DebugMode.h"

#include <memory>

#include "app/input/InputManager.h"
#include "app/input/KitAppInputListener.h"
#include "app/core/System.h"

namespace Kit {

bool IsDebugModeEnabled() {
  const std::shared_ptr<InputManager> input = System::GetInputManager();
  if (!input) return false;
  for (const std::shared_ptr<InputListenerInterface>& listener : input->GetListeners()) {
    // The cast gives null for other listener types and for an empty pointer, so the search moves
    // on.
    if (const auto* app = dynamic_cast<const KitAppInputListener*>(listener.get()))
      return app->mDebugMode;
  }
  return false;
}

}  // namespace Kit
