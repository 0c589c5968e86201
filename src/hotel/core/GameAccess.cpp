/*
 * Walks from the game core to its screen, application and profile, checking each link so that a
 * missing one gives an empty pointer or false instead of a crash.
 */
#include "hotel/core/GameAccess.h"

#include "hotel/core/IGame.h"
#include "menu/TGameBase.h"
#include "profile/TGameProfile.h"
#include "profile/TProfileManager.h"

std::shared_ptr<Kit::Scene> GetGameScene(const std::shared_ptr<IGame>& game) {
  const std::shared_ptr<TGameBase> owner = game ? game->GetOwner() : nullptr;
  return owner ? owner->GetScene() : nullptr;
}

std::shared_ptr<IMenuHost> GetMenuHost(const std::shared_ptr<IGame>& game) {
  const std::shared_ptr<TGameBase> owner = game ? game->GetOwner() : nullptr;
  return owner ? owner->GetApplication() : nullptr;
}

bool IsExpertMode(const std::shared_ptr<IMenuHost>& app) {
  const std::shared_ptr<TProfileManager> profiles = app ? app->GetProfileManager() : nullptr;
  const std::shared_ptr<TGameProfile> profile =
      profiles ? GetGameProfile(profiles->GetCurrentProfile()) : nullptr;
  // A profile that is missing, or that GetGameProfile does not accept, counts as not expert.
  return profile && profile->GetExpertMode();
}
