#pragma once

#include "profile/IProfileOwner.h"

#include <cstdint>
#include <memory>
#include <string>

class TGameProfile;

// The game's view of one player profile: its name and its playing time.
// Every value lives in the key store of the process-wide current player
// profile under "1." + key; the static accessors act on that profile, so a
// profile's accessors are only meaningful while its player profile is
// current. Without a current player profile getters answer their default
// and setters change nothing.
class TProfile {
 public:
  TProfile() = default;
  TProfile(const TProfile&) = delete;
  TProfile& operator=(const TProfile&) = delete;
  virtual ~TProfile() = default;

  virtual void Init(const std::weak_ptr<TProfile>& self, const std::weak_ptr<IProfileOwner>& owner,
                    const std::wstring& name);
  virtual void StartPlayTime();
  // Adds the time since StartPlayTime to "PlayingTime".
  virtual void EndPlayTime();
  virtual void ResetTimes();
  virtual void OnDelete() {}
  virtual void OnSelect() {}
  virtual void OnSave() {}

  const std::wstring& GetName() const { return mName; }
  std::shared_ptr<IProfileOwner> GetOwner() const { return mOwner.lock(); }
  std::shared_ptr<TGameProfile> GetGameProfile() const;

  static std::string MakeKey(const std::string& key);
  static bool HasKey(const std::string& key);
  static void SetString(const std::string& key, const std::wstring& value);
  static bool GetString(const std::string& key, std::wstring& value);
  static void SetBool(const std::string& key, bool value);
  static bool GetBool(const std::string& key, bool defaultValue);
  static void SetInt(const std::string& key, int value);
  static int GetInt(const std::string& key, int defaultValue);
  static void SetFloat(const std::string& key, float value);
  static float GetFloat(const std::string& key, float defaultValue);
  // A small value (a flag or a choice of a few) kept as its decimal digits,
  // one for 0..9, so that it reads back as a bool too.
  static void SetChar(const std::string& key, char value);
  static char GetChar(const std::string& key, char defaultValue);
  static void SetInt64(const std::string& key, std::int64_t value);
  static std::int64_t GetInt64(const std::string& key, std::int64_t defaultValue);

  // Seconds since 1970-01-01 UTC.
  static std::int64_t Now();

 protected:
  std::weak_ptr<TProfile> mSelf;
  std::weak_ptr<IProfileOwner> mOwner;
  std::wstring mName;
  std::int64_t mPlayStart = 0;
};
