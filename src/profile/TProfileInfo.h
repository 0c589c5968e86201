#pragma once

#include "profile/IProfileOwner.h"

#include <cstdint>
#include <memory>
#include <string>

class TProfile;

// The summary of one stored profile that the profile screens show. It is
// read from the current player profile, so SetProfile must run while the
// summarised profile's player profile is current.
class TProfileInfo {
 public:
  static std::shared_ptr<TProfileInfo> Create(const std::weak_ptr<IProfileOwner>& owner,
                                              const std::shared_ptr<TProfile>& profile);
  virtual ~TProfileInfo() = default;

  void SetProfile(const std::shared_ptr<TProfile>& profile);
  const std::wstring& GetName();

  std::int64_t GetCreationTime() const { return mCreationTime; }
  std::int64_t GetLastSaveTime() const { return mLastSaveTime; }
  std::int64_t GetPlayingTime() const { return mPlayingTime; }
  int GetCurrentLevel() const { return mCurrentLevel; }
  int GetCurrentStage() const { return mCurrentStage; }
  int GetPointCount() const { return mPointCount; }
  float GetProgress() const { return mProgress; }

 private:
  std::weak_ptr<TProfileInfo> mSelf;
  std::weak_ptr<IProfileOwner> mOwner;
  std::weak_ptr<TProfile> mProfile;
  std::wstring mName;
  std::int64_t mCreationTime = 0;
  std::int64_t mLastSaveTime = 0;
  std::int64_t mPlayingTime = 0;
  int mCurrentLevel = -1;
  int mCurrentStage = -1;
  int mPointCount = 0;
  float mProgress = 0.0f;
};
