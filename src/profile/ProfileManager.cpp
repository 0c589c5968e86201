/*
 * Keeps the player profiles in numbered slot files and the program's settings in one more profile
 * of the same format. A save goes from record to archive text to bytes to an atomic write, and a
 * load runs the reverse way into a fresh object. The name list mirrors the disk and is rebuilt
 * after a create or delete. CreateGlobalConfiguration must run before the settings getters and
 * setters or the current-path methods, because they dereference a pointer that is null until then.
 */
#include "profile/ProfileManager.h"

#include "profile/CurrentPlayerProfile.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileArchive.h"
#include "profile/ProfileFileText.h"
#include "profile/ProfileValueText.h"

#include "app/core/AppDataFolder.h"
#include "app/core/PakFile.h"

#include "platform/files/AtomicFileWriter.h"
#include "platform/files/DiskPath.h"
#include "platform/files/FileOpen.h"
#include "platform/system/MessageBox.h"
#include "platform/log/Log.h"

#include <cstdio>
#include <filesystem>
#include <optional>

namespace Kit {

namespace {

constexpr char kGlobalConfigurationBaseName[] = "globalcfg";
constexpr wchar_t kGlobalConfigurationName[] = L"Global Configuration Profile";
constexpr char kCurrentProfilePathKey[] = "CurrentProfilePath";
constexpr char kProfileExtension[] = ".xml";
constexpr char kMovedAsideExtension[] = ".bad";
// Enough numbered ".bad" names for every damaged copy a player could pile
// up; past that the file simply stays where it is.
constexpr int kMovedAsideLimit = 1000;

// An empty folder counts too, since the search finds no other character in it.
bool IsOnlySeparators(const std::string& folder) {
  return folder.find_first_not_of("/\\") == std::string::npos;
}

}  // namespace

ProfileManager::ProfileManager(int keyScope) : mKeyScope(keyScope) {}

bool ProfileManager::Save() { return SaveProfile(mGlobalConfiguration); }

bool ProfileManager::GetString(const std::string& key, std::string& value,
                               const std::string& defaultValue) {
  return mGlobalConfiguration->TryGetVar(key, value, defaultValue);
}

bool ProfileManager::GetInt(const std::string& key, int& value, int defaultValue) {
  return mGlobalConfiguration->TryGetVarInt(key, value, defaultValue);
}

bool ProfileManager::GetBool(const std::string& key, bool& value, bool defaultValue) {
  return mGlobalConfiguration->TryGetVarBool(key, value, defaultValue);
}

void ProfileManager::SetString(const std::string& key, const std::string& value) {
  mGlobalConfiguration->SetVar(key, value);
}

void ProfileManager::SetInt(const std::string& key, int value) {
  mGlobalConfiguration->SetVarInt(key, value);
}

void ProfileManager::SetBool(const std::string& key, bool value) {
  mGlobalConfiguration->SetVarBool(key, value);
}

std::string ProfileManager::MakeScopedKey(const std::string& key) const {
  if (mKeyScope == 0) return key;
  return std::to_string(mKeyScope) + "." + key;
}

void ProfileManager::CreateGlobalConfiguration() {
  RefreshProfileList();
  // A failed load leaves the pointer unset, and a damaged file has by then been moved aside, so
  // the next Save can write a new one under the same name.
  if (LoadProfile(mGlobalConfiguration, kGlobalConfigurationBaseName)) return;
  const std::shared_ptr<PlayerProfile> profile = std::make_shared<PlayerProfile>();
  profile->m_Name = kGlobalConfigurationName;
  // The one-argument SaveProfile takes its file name from this field; left empty, every Save would
  // return false.
  profile->msProfilePath = kGlobalConfigurationBaseName;
  mGlobalConfiguration = profile;
}

bool ProfileManager::GetProfileName(int index, std::wstring& name) const {
  if (index < 0 || index >= GetProfileCount()) return false;
  name = mProfiles[static_cast<size_t>(index)].name;
  return true;
}

bool ProfileManager::HasProfileName(const std::wstring& name) const {
  ProfileEntry entry;
  return FindProfileEntry(name, entry);
}

bool ProfileManager::FindProfileEntry(const std::wstring& name, ProfileEntry& entry) const {
  // RefreshProfileList keeps names unique, so the first match is the only one.
  for (const ProfileEntry& candidate : mProfiles) {
    if (candidate.name == name) {
      entry = candidate;
      return true;
    }
  }
  return false;
}

// A slot is free only when no file holds it: a file that is not listed (a
// second one of a listed name) would be overwritten by the next player.
bool ProfileManager::FindFreeSlot(int& slot) const {
  for (int candidate = 0; candidate < kSlotCount; ++candidate) {
    bool used = false;
    for (const ProfileEntry& entry : mProfiles) used = used || entry.slot == candidate;
    std::error_code error;
    // An error while looking counts as used, so a slot whose state is unknown is not handed out.
    used = used || std::filesystem::exists(PathOf(MakeProfileFileName(candidate)), error) || error;
    if (!used) {
      slot = candidate;
      return true;
    }
  }
  return false;
}

std::string ProfileManager::MakeProfileBaseName(int slot) {
  char name[32];
  // Slots count from 0 and file names from 1: slot 0 gives "Profile_01" and slot 9 gives
  // "Profile_10".
  std::snprintf(name, sizeof name, "Profile_%02d", slot + 1);
  return name;
}

std::string ProfileManager::MakeProfileFileName(int slot) {
  return MakeProfileBaseName(slot) + kProfileExtension;
}

void ProfileManager::RefreshProfileList() {
  mProfiles.clear();
  for (int slot = 0; slot < kSlotCount; ++slot) {
    std::wstring name;
    if (!ReadProfileName(MakeProfileFileName(slot), name)) continue;
    // Of two files with the same name, the one in the lower slot is listed. The other stays on
    // disk, where FindFreeSlot still sees it.
    if (HasProfileName(name)) continue;
    mProfiles.push_back(ProfileEntry{name, slot});
  }
}

bool ProfileManager::ReadProfileName(const std::string& fileName, std::wstring& name) const {
  std::string bytes;
  // False means there is no file to list; a file that opens but can't be understood still answers
  // true below.
  if (!ReadWholeFile(PathOf(fileName), bytes)) return false;
  const std::optional<std::wstring> text = DecodeProfileFileText(bytes);
  std::wstring read;
  const ArchiveNameResult result =
      text ? ReadProfileArchiveName(*text, read) : ArchiveNameResult::BadHeader;
  switch (result) {
    case ArchiveNameResult::Read:
      name = read;
      return true;
    // A file whose name can't be read is listed under its file name, as
    // one with a broken header is: its load then fails, moves it aside and
    // reports it, where skipping it would hide it from the player.
    case ArchiveNameResult::BadHeader:
    case ArchiveNameResult::BadName:
      name = WidenProfileText(fileName);
      return true;
  }
  return false;
}

bool ProfileManager::LoadProfile(std::shared_ptr<PlayerProfile>& profile,
                                 const std::string& baseName) const {
  const std::string fileName = baseName + kProfileExtension;
  std::string bytes;
  if (!ReadWholeFile(PathOf(fileName), bytes)) return false;
  // A failing read can leave the record partly filled, so it goes into a new object and the
  // caller's pointer changes only on success.
  const std::shared_ptr<PlayerProfile> loaded = std::make_shared<PlayerProfile>();
  const std::optional<std::wstring> text = DecodeProfileFileText(bytes);
  if (!text || !ReadProfileArchive(*text, *loaded, *this)) {
    MoveAside(fileName);
    return false;
  }
  // The path comes from the file actually opened, so a later save goes back to that same file.
  loaded->msProfilePath = baseName;
  profile = loaded;
  return true;
}

bool ProfileManager::LoadProfileByName(std::shared_ptr<PlayerProfile>& profile,
                                       const std::wstring& name) const {
  ProfileEntry entry;
  if (!FindProfileEntry(name, entry)) return false;
  const std::string baseName = MakeProfileBaseName(entry.slot);
  // Held locally until the name check below has passed, so a mismatch leaves the caller's profile
  // untouched.
  std::shared_ptr<PlayerProfile> loaded;
  if (!LoadProfile(loaded, baseName)) return false;
  // A file whose record names another player than its name item is damaged
  // like any other: left in place it would load, and be found damaged, at
  // every start.
  if (loaded->m_Name != name) {
    MoveAside(baseName + kProfileExtension);
    return false;
  }
  profile = loaded;
  return true;
}

bool ProfileManager::SaveProfile(const std::shared_ptr<PlayerProfile>& profile,
                                 const std::string& baseName) const {
  // These refusals are not reported as save failures; an empty base name would otherwise write a
  // file called just ".xml".
  if (!profile || baseName.empty()) return false;
  const std::string path = PathOf(baseName + kProfileExtension);
  const std::optional<std::wstring> text = WriteProfileArchive(*profile, *this);
  const std::optional<std::string> bytes =
      text ? EncodeProfileFileText(*text) : std::optional<std::string>();
  // A failed archive, encoding or write all end in the same report, and the first two leave the
  // disk untouched.
  if (bytes && WriteFileAtomically(path, *bytes)) return true;
  ReportSaveFailure(path);
  return false;
}

void ProfileManager::ReportSaveFailure(const std::string& path) const {
  Log(LogLevel::Error, "Saving the profile failed: " + path);
  if (mSaveFailureShown) return;
  // Set before the box is shown, so a save that fails while it is open adds only a log line.
  mSaveFailureShown = true;
  ShowMessageBox("The game could not save \"" + path +
                     "\". Progress and settings changed from now on may be lost.",
                 "Save failed", true);
}

bool ProfileManager::SaveProfile(const std::shared_ptr<PlayerProfile>& profile) const {
  return profile && SaveProfile(profile, profile->msProfilePath);
}

bool ProfileManager::CreateProfile(const std::wstring& name) {
  int slot = 0;
  if (!FindFreeSlot(slot)) return false;
  const std::shared_ptr<PlayerProfile> profile = std::make_shared<PlayerProfile>();
  profile->m_Name = name;
  // The slot's base name must be set before saving, as SaveProfile builds the path from it.
  profile->msProfilePath = MakeProfileBaseName(slot);
  if (!SaveProfile(profile)) {
    Log(LogLevel::Error, "Saving new profile failed. Filename: " + profile->msProfilePath);
    return false;
  }
  // Without this the new name could not be found, since lookups use the list and not the disk.
  RefreshProfileList();
  return true;
}

bool ProfileManager::DeleteProfile(const std::wstring& name,
                                   const std::string& companionExtension) {
  ProfileEntry entry;
  if (!FindProfileEntry(name, entry)) return false;
  // Deleted means gone from the disk: a file that is already missing counts,
  // one that stays (a folder without write rights, say) does not.
  const auto removeFile = [this](const std::string& fileName) {
    const std::string path = PathOf(fileName);
    std::error_code error;
    // The error is ignored because the check that follows decides the result: a missing file is a
    // success here.
    std::filesystem::remove(path, error);
    std::error_code probe;
    // symlink_status looks at the link itself, so a link whose target is missing still counts as
    // present.
    const bool gone = !std::filesystem::exists(std::filesystem::symlink_status(path, probe));
    if (!gone) Log(LogLevel::Error, "Deleting the profile file failed: " + path);
    return gone;
  };
  const bool profileGone = removeFile(MakeProfileFileName(entry.slot));
  // Both removals run before the results are combined, so a failure on the first does not skip the
  // second. Slot 2 with ".locsave" removes "Profile_03.xml" and "Profile_03.locsave".
  const bool companionGone = removeFile(MakeProfileBaseName(entry.slot) + companionExtension);
  RefreshProfileList();
  return profileGone && companionGone;
}

void ProfileManager::StoreCurrentProfilePath() {
  const std::shared_ptr<PlayerProfile> current = GetCurrentPlayerProfile();
  // With no current profile the path stored earlier is kept, so the last selection is not
  // forgotten.
  if (!current) return;
  mGlobalConfiguration->SetVar(kCurrentProfilePathKey, current->msProfilePath);
}

bool ProfileManager::ReadCurrentProfileName(std::wstring& name) const {
  const std::string baseName = mGlobalConfiguration->GetVar(kCurrentProfilePathKey, "");
  // The setting may have been edited: only a profile slot's own file name
  // is followed, never a path elsewhere.
  for (int slot = 0; slot < kSlotCount; ++slot) {
    // A setting that is absent reads as "", which matches no slot, so the method returns false and
    // leaves the name alone.
    if (baseName == MakeProfileBaseName(slot))
      return ReadProfileName(baseName + kProfileExtension, name);
  }
  return false;
}

std::string ProfileManager::PathOf(const std::string& fileName) const {
  const std::string folder = WidePathToNarrow(GetAppDataFolder());
  // Without a folder the files live in the working folder, never in the
  // file-system root.
  if (IsOnlySeparators(folder)) return ResolveDiskPath(fileName);
  // No separator is added, so the folder text has to end with its own.
  return ResolveDiskPath(folder + fileName);
}

void ProfileManager::MoveAside(const std::string& fileName) const {
  const std::string path = PathOf(fileName);
  for (int attempt = 1; attempt <= kMovedAsideLimit; ++attempt) {
    // The first copy of "Profile_01.xml" becomes "Profile_01.xml.bad", the next
    // "Profile_01.xml.bad2", then "Profile_01.xml.bad3".
    const std::string aside =
        path + kMovedAsideExtension + (attempt == 1 ? std::string() : std::to_string(attempt));
    std::error_code error;
    // A name that is taken or can't be checked is skipped, so an earlier rescued copy is not
    // overwritten.
    if (std::filesystem::exists(aside, error) || error) continue;
    // The rename is tried once; if it fails, the error is dropped and the file keeps its old name.
    std::filesystem::rename(path, aside, error);
    return;
  }
}

}  // namespace Kit
