#pragma once

#include "profile/IProfileOwner.h"
#include "profile/TProfile.h"
#include "profile/TProfileInfo.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The game's profile manager: the summaries of the stored profiles for the
// profile screens, and the current game profile, through which the game
// reaches the player's progress. It works on the file-level profile manager
// of the service registry and the process-wide current player profile.
class TProfileManager {
 public:
  using ProfileFactory = std::function<std::shared_ptr<TProfile>(
      const std::wstring& name, const std::weak_ptr<IProfileOwner>& owner)>;

  // Reserved for the placeholder that a failed selection leaves behind.
  static constexpr const wchar_t* kDummyProfileName = L"________DUMMY_PROFILE______";

  static std::shared_ptr<TProfileManager> Create(const std::weak_ptr<IProfileOwner>& owner,
                                                 ProfileFactory factory);
  virtual ~TProfileManager() = default;
  virtual void Init(const std::weak_ptr<TProfileManager>& self,
                    const std::weak_ptr<IProfileOwner>& owner, ProfileFactory factory);

  // Start-up: lists the stored profiles and selects the last used one, else
  // the first listed.
  void LoadProfiles();
  void Shutdown();

  std::shared_ptr<TProfile> GetCurrentProfile() const { return mCurrentProfile; }
  std::shared_ptr<TProfileInfo> GetProfileInfo(int index) const;
  int GetProfileInfoCount() const { return static_cast<int>(mProfileInfos.size()); }
  std::shared_ptr<TProfileInfo> FindProfileByName(const std::wstring& name) const;
  // Profiles found damaged by the last list rebuild; their files were moved
  // aside.
  const std::vector<std::wstring>& GetDamagedProfiles() const { return mDamagedProfiles; }

  // Empty when the name is taken (the stored profile is kept), when no slot
  // is free or when the file cannot be written; the previous profile is then
  // current again.
  std::shared_ptr<TProfile> CreateProfile(const std::wstring& name);
  std::shared_ptr<TProfile> SelectProfile(const std::wstring& name);
  // False when the current profile's file could not be written; true also
  // when no profile is current (nothing to write).
  bool SaveCurrentProfile();
  // Deletes the current profile's files and leaves no profile current. The
  // summary goes from the list only when the file went from the disk; false
  // when it did not (or no profile was current).
  bool DeleteCurrentProfile();

  ProfileFactory GetProfileFactory() const { return mProfileFactory; }

 private:
  void RebuildProfileList();
  std::shared_ptr<TProfile> MakeProfile(const std::wstring& name) const;
  std::shared_ptr<TProfileInfo> FindProfileInfo(const std::wstring& name) const {
    return FindProfileByName(name);
  }
  void EndCurrentProfile();

  std::weak_ptr<TProfileManager> mSelf;
  std::weak_ptr<IProfileOwner> mOwner;
  ProfileFactory mProfileFactory;
  std::vector<std::shared_ptr<TProfileInfo>> mProfileInfos;
  std::shared_ptr<TProfile> mCurrentProfile;
  std::vector<std::wstring> mDamagedProfiles;
};
