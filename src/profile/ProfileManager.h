#pragma once

#include "profile/IConfiguration.h"

#include <memory>
#include <string>
#include <vector>

namespace Kit {

class PlayerProfile;

// One stored player profile: its display name and its slot (0..9); the
// file is named after slot + 1.
struct ProfileEntry {
  std::wstring name;
  int slot = 0;
};

// Owns the profile files in the application-data folder: the ten player
// profile slots ("Profile_01.xml" to "Profile_10.xml") and the global
// configuration profile ("globalcfg.xml"), whose key store holds the
// program's settings and is offered as IConfiguration.
//
// Files are written to a temporary file in the same folder and renamed over
// the old one, so a failed write leaves the old file as it was. A file that
// opens but does not load is moved aside (renamed with ".bad"), never
// deleted, so a player can still rescue it.
class ProfileManager final : public IConfiguration {
 public:
  static constexpr int kSlotCount = 10;

  explicit ProfileManager(int keyScope);

  bool Save() override;
  bool GetString(const std::string& key, std::string& value,
                 const std::string& defaultValue) override;
  bool GetInt(const std::string& key, int& value, int defaultValue) override;
  bool GetBool(const std::string& key, bool& value, bool defaultValue) override;
  void SetString(const std::string& key, const std::string& value) override;
  void SetInt(const std::string& key, int value) override;
  void SetBool(const std::string& key, bool value) override;

  // "1.ScreenMode" for "ScreenMode" with scope 1; scope 0 leaves keys as
  // they are.
  std::string MakeScopedKey(const std::string& key) const;

  // Lists the stored profiles and loads "globalcfg", or starts a new,
  // unsaved "Global Configuration Profile" when that fails.
  void CreateGlobalConfiguration();

  int GetProfileCount() const { return static_cast<int>(mProfiles.size()); }
  bool GetProfileName(int index, std::wstring& name) const;
  bool HasProfileName(const std::wstring& name) const;
  bool FindProfileEntry(const std::wstring& name, ProfileEntry& entry) const;
  bool FindFreeSlot(int& slot) const;
  static std::string MakeProfileBaseName(int slot);
  static std::string MakeProfileFileName(int slot);

  void RefreshProfileList();
  // Reads only the name item. A file whose header cannot be read answers
  // true with its own file name as the name, so it is still listed.
  bool ReadProfileName(const std::string& fileName, std::wstring& name) const;
  bool LoadProfile(std::shared_ptr<PlayerProfile>& profile, const std::string& baseName) const;
  bool LoadProfileByName(std::shared_ptr<PlayerProfile>& profile, const std::wstring& name) const;
  // A save that fails is reported: a line on standard error each time, and
  // the first time in the manager's life a message box naming the file.
  bool SaveProfile(const std::shared_ptr<PlayerProfile>& profile,
                   const std::string& baseName) const;
  bool SaveProfile(const std::shared_ptr<PlayerProfile>& profile) const;
  bool CreateProfile(const std::wstring& name);
  // Removes the profile's file and its companion (base name plus the
  // extension); true only when both are gone from the folder. The list is
  // read again either way, so it shows what is on the disk.
  bool DeleteProfile(const std::wstring& name, const std::string& companionExtension);

  // Records the current player profile's file in the settings (in memory;
  // the next Save writes it).
  void StoreCurrentProfilePath();
  bool ReadCurrentProfileName(std::wstring& name) const;

 private:
  std::string PathOf(const std::string& fileName) const;
  void MoveAside(const std::string& fileName) const;
  void ReportSaveFailure(const std::string& path) const;

  std::vector<ProfileEntry> mProfiles;
  std::shared_ptr<PlayerProfile> mGlobalConfiguration;
  int mKeyScope;
  mutable bool mSaveFailureShown = false;
};

}  // namespace Kit
