#pragma once

namespace Kit {

// The debug-mode flag of the application's own input listener: the first
// KitAppInputListener among the input manager's listeners. False without an
// input manager or without such a listener.
bool IsDebugModeEnabled();

}  // namespace Kit
