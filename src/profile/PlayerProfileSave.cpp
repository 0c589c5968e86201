/*
 * Copies the player's live settings into the current profile and saves it through the profile
 * manager, and deletes stored profiles. Both operations fetch the manager and the current profile
 * on each call and carry on when either is null.
 */
#include "profile/PlayerProfileSave.h"

#include "profile/CurrentPlayerProfile.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileManager.h"

#include "app/core/System.h"

#include <memory>
#include <utility>

namespace Kit {

namespace {

LivePlayerSettingsSource& Source() {
  // Built on first use, so a source set during another file's static initialization still finds a
  // constructed object.
  static LivePlayerSettingsSource source;
  return source;
}

}  // namespace

void SetLivePlayerSettingsSource(LivePlayerSettingsSource source) { Source() = std::move(source); }

bool SyncAndSaveCurrentPlayerProfile() {
  const std::shared_ptr<ProfileManager> manager = System::GetProfileManager();
  const std::shared_ptr<PlayerProfile> current = GetCurrentPlayerProfile();
  if (manager) {
    manager->StoreCurrentProfilePath();
    manager->Save();
  }
  // The settings are already saved here, so a false return does not mean that nothing was written.
  if (!current) return false;
  if (Source()) {
    if (const std::optional<LivePlayerSettings> live = Source()()) {
      current->SetMusicVolume(live->musicVolume);
      current->SetSoundVolume(live->soundVolume);
      current->SetCustomCursor(live->customCursor);
    }
  }
  return manager && manager->SaveProfile(current);
}

bool DeletePlayerProfile(const std::wstring& name) {
  const std::shared_ptr<ProfileManager> manager = System::GetProfileManager();
  const bool deleted = manager && manager->DeleteProfile(name, ".locsave");
  const std::shared_ptr<PlayerProfile> current = GetCurrentPlayerProfile();
  if (current && current->m_Name == name) ResetGlobalProfileState();
  return deleted;
}

}  // namespace Kit
