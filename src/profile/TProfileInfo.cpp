/*
 * Copies a profile's summary values out of the current player profile, so that they can still be
 * shown after another one becomes current.
 */
#include "profile/TProfileInfo.h"

#include "profile/TProfile.h"

std::shared_ptr<TProfileInfo> TProfileInfo::Create(const std::weak_ptr<IProfileOwner>& owner,
                                                   const std::shared_ptr<TProfile>& profile) {
  auto info = std::make_shared<TProfileInfo>();
  info->mSelf = info;
  info->mOwner = owner;
  info->SetProfile(profile);
  return info;
}

void TProfileInfo::SetProfile(const std::shared_ptr<TProfile>& profile) {
  mProfile = profile;
  // A null profile leaves the earlier name and numbers in place.
  if (!profile) return;
  // Called to fill mName while the profile is surely alive; once the profile is destroyed, GetName
  // answers from that copy.
  GetName();
  mCreationTime = TProfile::GetInt64("CreationTime", 0);
  mLastSaveTime = TProfile::GetInt64("LastSaveTime", 0);
  mPlayingTime = TProfile::GetInt64("PlayingTime", 0);
  mCurrentLevel = TProfile::GetInt("CurrentLevel", -1);
  mCurrentStage = TProfile::GetInt("CurrentStage", -1);
  mPointCount = TProfile::GetInt("PointCount", 0);
  mProgress = TProfile::GetFloat("Progress", 0.0f);
}

const std::wstring& TProfileInfo::GetName() {
  if (const std::shared_ptr<TProfile> profile = mProfile.lock()) mName = profile->GetName();
  return mName;
}
