/*
 * Keeps the list of profile summaries and the one selected game profile in step with the player
 * profiles stored on disk. LoadProfiles lists them all and then selects one; after that
 * SelectProfile, CreateProfile and DeleteCurrentProfile change the selection. Since profile values
 * go to whichever player profile is current, leaving a profile follows a fixed order: end its play
 * time, save, and only then clear the current player profile. mCurrentProfile is reset together
 * with the current player profile in EndCurrentProfile.
 */
#include "profile/TProfileManager.h"

#include "profile/CurrentPlayerProfile.h"
#include "profile/PlayerProfile.h"
#include "profile/PlayerProfileSave.h"
#include "profile/PlayerProfileSelection.h"
#include "profile/ProfileManager.h"

#include "app/core/System.h"

#include <algorithm>
#include <utility>

namespace {

void StoreCurrentProfilePath() {
  if (const std::shared_ptr<Kit::ProfileManager> manager = Kit::System::GetProfileManager())
    manager->StoreCurrentProfilePath();
}

// Compares names instead of relying on a load's result, since after a failed load another player
// profile, or none, may be current.
bool IsCurrentPlayerProfile(const std::wstring& name) {
  const std::shared_ptr<Kit::PlayerProfile> current = Kit::GetCurrentPlayerProfile();
  return current && current->m_Name == name;
}

}  // namespace

std::shared_ptr<TProfileManager> TProfileManager::Create(const std::weak_ptr<IProfileOwner>& owner,
                                                         ProfileFactory factory) {
  auto manager = std::make_shared<TProfileManager>();
  manager->Init(manager, owner, std::move(factory));
  return manager;
}

void TProfileManager::Init(const std::weak_ptr<TProfileManager>& self,
                           const std::weak_ptr<IProfileOwner>& owner, ProfileFactory factory) {
  mSelf = self;
  mOwner = owner;
  mProfileFactory = std::move(factory);
}

// Without a factory (the product that keeps no game progress) the profiles
// are plain ones: names and playing time only.
std::shared_ptr<TProfile> TProfileManager::MakeProfile(const std::wstring& name) const {
  if (mProfileFactory) {
    // A factory that answers null is treated like a missing one, so the caller always gets a
    // profile.
    if (std::shared_ptr<TProfile> profile = mProfileFactory(name, mOwner)) return profile;
  }
  auto profile = std::make_shared<TProfile>();
  profile->Init(profile, mOwner, name);
  return profile;
}

void TProfileManager::LoadProfiles() {
  std::wstring recorded;
  if (const std::shared_ptr<Kit::ProfileManager> manager = Kit::System::GetProfileManager()) {
    // Read before RebuildProfileList, which makes the stored profiles current one after another.
    if (!manager->ReadCurrentProfileName(recorded)) recorded.clear();
  }
  RebuildProfileList();
  // A recorded name that is no longer in the list falls back to the first entry; with an empty
  // list nothing is selected.
  if (!recorded.empty() && FindProfileInfo(recorded))
    SelectProfile(recorded);
  else if (!mProfileInfos.empty())
    SelectProfile(mProfileInfos.front()->GetName());
}

void TProfileManager::RebuildProfileList() {
  mProfileInfos.clear();
  mDamagedProfiles.clear();
  const std::shared_ptr<Kit::ProfileManager> manager = Kit::System::GetProfileManager();
  if (!manager) return;
  std::vector<std::wstring> names;
  // The names are copied out first, because loading a damaged profile moves its file aside and the
  // loop below should not depend on the manager's indexes meanwhile.
  for (int i = 0; i < manager->GetProfileCount(); ++i) {
    std::wstring name;
    if (manager->GetProfileName(i, name)) names.push_back(name);
  }
  for (const std::wstring& name : names) {
    Kit::LoadAndSelectPlayerProfile(name);
    const std::shared_ptr<TProfile> profile = MakeProfile(name);
    // HasKey, ResetTimes and TProfileInfo::Create all act on the current player profile. Without
    // this check a failed load would fill the entry with another profile's values.
    if (!IsCurrentPlayerProfile(name)) {
      mDamagedProfiles.push_back(name);
      continue;
    }
    if (!TProfile::HasKey("CreationTime")) profile->ResetTimes();
    profile->OnSelect();
    mProfileInfos.push_back(TProfileInfo::Create(mOwner, profile));
  }
  // A damaged file was moved aside by its failed load; listing again drops
  // it, and the player can still rescue the file.
  if (!mDamagedProfiles.empty()) manager->RefreshProfileList();
}

void TProfileManager::EndCurrentProfile() {
  Kit::SetCurrentPlayerProfile(nullptr);
  mCurrentProfile.reset();
}

std::shared_ptr<TProfile> TProfileManager::SelectProfile(const std::wstring& name) {
  if (mCurrentProfile) {
    // Selecting the profile that is already current neither saves nor restarts its play time.
    if (mCurrentProfile->GetName() == name) return mCurrentProfile;
    SaveCurrentProfile();
    // EndPlayTime changes "PlayingTime" after the save above, so a second save is needed to keep
    // the session's time. Both must come before EndCurrentProfile, after which the setters change
    // nothing.
    mCurrentProfile->EndPlayTime();
    Kit::SyncAndSaveCurrentPlayerProfile();
    EndCurrentProfile();
  }
  if (!name.empty() && Kit::LoadAndSelectPlayerProfile(name)) {
    StoreCurrentProfilePath();
    const std::shared_ptr<TProfile> profile = MakeProfile(name);
    if (!TProfile::HasKey("CreationTime")) profile->ResetTimes();
    profile->OnSelect();
    // A profile already listed gets its existing entry refreshed, so pointers to that entry stay
    // valid and the list has no duplicate.
    if (const std::shared_ptr<TProfileInfo> info = FindProfileInfo(name))
      info->SetProfile(profile);
    else
      mProfileInfos.push_back(TProfileInfo::Create(mOwner, profile));
    mCurrentProfile = profile;
    mCurrentProfile->StartPlayTime();
    Kit::SyncAndSaveCurrentPlayerProfile();
    return mCurrentProfile;
  }
  // Reached with an empty name or after a failed load. The placeholder is current just long enough
  // for StoreCurrentProfilePath to run, then it is deleted and nothing stays selected.
  Kit::CreateAndSelectPlayerProfile(kDummyProfileName);
  StoreCurrentProfilePath();
  Kit::DeletePlayerProfile(kDummyProfileName);
  EndCurrentProfile();
  return nullptr;
}

std::shared_ptr<TProfile> TProfileManager::CreateProfile(const std::wstring& name) {
  const std::shared_ptr<Kit::ProfileManager> manager = Kit::System::GetProfileManager();
  // Creating over a stored name would leave two profiles of one name, the
  // older one unreachable; the placeholder's name is never a player's.
  if (!manager || name.empty() || name == kDummyProfileName || manager->HasProfileName(name) ||
      FindProfileInfo(name))
    return nullptr;
  // Copied now because EndCurrentProfile drops the profile, and the name is needed to go back if
  // creation fails.
  const std::wstring previous = mCurrentProfile ? mCurrentProfile->GetName() : std::wstring();
  if (mCurrentProfile) {
    mCurrentProfile->EndPlayTime();
    Kit::SyncAndSaveCurrentPlayerProfile();
    EndCurrentProfile();
  }
  if (Kit::CreateAndSelectPlayerProfile(name)) {
    StoreCurrentProfilePath();
    const std::shared_ptr<TProfile> profile = MakeProfile(name);
    // Runs before TProfileInfo::Create so that the new entry picks up the creation time just
    // written.
    profile->ResetTimes();
    mProfileInfos.push_back(TProfileInfo::Create(mOwner, profile));
    mCurrentProfile = profile;
    mCurrentProfile->StartPlayTime();
    Kit::SyncAndSaveCurrentPlayerProfile();
    return mCurrentProfile;
  }
  // Reloads the profile that was just closed. If there was none, the name is empty and
  // SelectProfile takes its placeholder branch.
  SelectProfile(previous);
  return nullptr;
}

// Having nothing to save counts as success. OnSave runs first so that what it stores is part of
// this save, and the path is recorded only once the save has succeeded.
bool TProfileManager::SaveCurrentProfile() {
  if (!mCurrentProfile) return true;
  mCurrentProfile->OnSave();
  if (!Kit::SyncAndSaveCurrentPlayerProfile()) return false;
  StoreCurrentProfilePath();
  return true;
}

bool TProfileManager::DeleteCurrentProfile() {
  if (!mCurrentProfile) return false;
  // A copy, since the name is still needed after the player profile is deleted.
  const std::wstring name = mCurrentProfile->GetName();
  mCurrentProfile->EndPlayTime();
  mCurrentProfile->OnDelete();
  const bool deleted = Kit::DeletePlayerProfile(name);
  const std::shared_ptr<Kit::ProfileManager> files = Kit::System::GetProfileManager();
  // The list follows what is stored, not the result of the delete: if the name is still there, its
  // entry stays so that the player can select it again. Without a manager the entry is removed.
  const bool stillStored = files && files->HasProfileName(name);
  if (!stillStored) {
    const auto found = std::find_if(
        mProfileInfos.begin(), mProfileInfos.end(),
        [&](const std::shared_ptr<TProfileInfo>& info) { return info->GetName() == name; });
    if (found != mProfileInfos.end()) mProfileInfos.erase(found);
  }
  // Runs even when the delete failed, so nothing is selected afterwards and the caller has to
  // choose the next profile.
  EndCurrentProfile();
  return deleted;
}

void TProfileManager::Shutdown() {
  // Makes a second call harmless, as EndCurrentProfile has cleared the selection by then.
  if (!mCurrentProfile) return;
  SaveCurrentProfile();
  mCurrentProfile->EndPlayTime();
  // Saves again because EndPlayTime has just added the session's time to the store.
  Kit::SyncAndSaveCurrentPlayerProfile();
  EndCurrentProfile();
}

std::shared_ptr<TProfileInfo> TProfileManager::GetProfileInfo(int index) const {
  // With three entries, 0 to 2 are valid; -1 and 3 give null.
  if (index < 0 || index >= static_cast<int>(mProfileInfos.size())) return nullptr;
  return mProfileInfos[static_cast<std::size_t>(index)];
}

// Needs an exact match, including case, and answers with the first entry that has the name.
std::shared_ptr<TProfileInfo> TProfileManager::FindProfileByName(const std::wstring& name) const {
  for (const std::shared_ptr<TProfileInfo>& info : mProfileInfos) {
    if (info->GetName() == name) return info;
  }
  return nullptr;
}
