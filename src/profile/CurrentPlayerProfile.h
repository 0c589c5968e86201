#pragma once

#include <functional>
#include <memory>

namespace Kit {

class PlayerProfile;

// The process-wide current player profile: the one whose key store the
// game's progress accessors reach.
std::shared_ptr<PlayerProfile> GetCurrentPlayerProfile();

// Makes the profile (or none) current, then tells the application so that
// it applies the profile's volumes and cursor choice.
void SetCurrentPlayerProfile(const std::shared_ptr<PlayerProfile>& profile);

// Empties the current-profile slot; the main loop's shutdown calls it so
// that the profile is released before the services are.
void ResetGlobalProfileState();

// How the application hears of a change of the current profile (the
// application layer sits above this library, so it hands in its handler).
using PlayerProfileChangedHandler = std::function<void(const std::shared_ptr<PlayerProfile>&)>;
void SetPlayerProfileChangedHandler(PlayerProfileChangedHandler handler);

}  // namespace Kit
