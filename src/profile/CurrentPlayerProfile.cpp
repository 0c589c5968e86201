/*
 * Keeps one shared profile and one change handler for the whole process; the slot shares ownership
 * of its profile.
 */
#include "profile/CurrentPlayerProfile.h"

#include "profile/PlayerProfile.h"

#include <utility>

namespace Kit {

namespace {

std::shared_ptr<PlayerProfile>& CurrentSlot() {
  static std::shared_ptr<PlayerProfile> slot;
  return slot;
}

PlayerProfileChangedHandler& ChangedHandler() {
  static PlayerProfileChangedHandler handler;
  return handler;
}

}  // namespace

std::shared_ptr<PlayerProfile> GetCurrentPlayerProfile() { return CurrentSlot(); }

void SetCurrentPlayerProfile(const std::shared_ptr<PlayerProfile>& profile) {
  CurrentSlot() = profile;
  // Runs after the slot is filled, so a handler that asks for the current profile gets the new
  // one.
  if (ChangedHandler()) ChangedHandler()(profile);
}

// Doesn't call the handler.
void ResetGlobalProfileState() { CurrentSlot().reset(); }

void SetPlayerProfileChangedHandler(PlayerProfileChangedHandler handler) {
  ChangedHandler() = std::move(handler);
}

}  // namespace Kit
