/*
 * Makes a stored profile the current one, found by its name. Creation takes the same load path, so
 * the selected object is always one read back from disk.
 */
#include "profile/PlayerProfileSelection.h"

#include "profile/CurrentPlayerProfile.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileManager.h"

#include "app/core/System.h"

#include <memory>

namespace Kit {

bool LoadAndSelectPlayerProfile(const std::wstring& name) {
  const std::shared_ptr<ProfileManager> manager = System::GetProfileManager();
  if (!manager) return false;
  std::shared_ptr<PlayerProfile> profile;
  if (!manager->LoadProfileByName(profile, name)) return false;
  SetCurrentPlayerProfile(profile);
  return true;
}

bool CreateAndSelectPlayerProfile(const std::wstring& name) {
  const std::shared_ptr<ProfileManager> manager = System::GetProfileManager();
  if (!manager) return false;
  if (!manager->CreateProfile(name)) return false;
  // CreateProfile has refreshed the manager's list by now, and the load looks the name up there.
  return LoadAndSelectPlayerProfile(name);
}

}  // namespace Kit
