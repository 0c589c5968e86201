// A player's profile as the hotel and the boarding house use it: the file
// is loaded and made current, the progress keys the game reads are read,
// a night is played on it (points banked, stars paid, the stage won, a
// purchase in each shop), and the profile is saved and read back. What was
// written must come back as written, and the file must hold exactly what
// the profile held.
#include "FuzzInput.h"

#include "app/core/AppDataFolder.h"
#include "profile/CurrentPlayerProfile.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileManager.h"
#include "profile/TGameProfile.h"
#include "profile/TProfile.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kLevels = 5;
constexpr int kStages = 10;
// The upgrade levels the shops keep in the profile.
constexpr const char* kUpgradeKeys[] = {"Common.ItemPiano", "Common.ItemFountain",
                                        "Common.ItemPortrait", "Level_00.CharacterPlayer",
                                        "Level_00.ItemChest"};

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// A sum that stays a 32-bit int, as the game's counts do.
int Add(const int value, const int more) {
  const std::int64_t sum = static_cast<std::int64_t>(value) + more;
  return static_cast<int>(std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX));
}

std::shared_ptr<TGameProfile> MakeCurrent(const std::shared_ptr<Kit::PlayerProfile>& stored) {
  Kit::SetCurrentPlayerProfile(stored);
  return GetGameProfile(TGameProfile::Create(stored->m_Name, {}));
}

// What the night wrote, to be found again after the save.
struct Night {
  int points = 0;
  int stars = 0;
  int stage = 0;
  int level = 0;
  int upgrade = 0;
};

// Every key the map, the shift and the shops read.
void ReadHotelKeys(TGameProfile& profile) {
  profile.GetLevel();
  for (int level = 0; level < kLevels; ++level) {
    profile.GetLevelStage(level);
    profile.GetLevelPointCount(level);
    for (int stage = 0; stage < kStages; ++stage) profile.IsStageExpert(level, stage);
  }
  profile.GetPointCount();
  profile.GetSpecialPointCount();
  profile.GetSpecialStageMinimumPoints();
  profile.IsSpecialStageVisited();
  profile.GetExpertMode();
  profile.GetAllTutorialsSkip();
  profile.GetAllTutorialsAsked();
  profile.IsDifficultySelected();
  for (const char* key : kUpgradeKeys) TProfile::GetInt(key, -1);
  TProfile::GetChar("UpgradeDialog.Tutorial.Enable", 1);
}

// A night won and its points banked, its stars spent on the piano and its
// points on the keeper's shoes.
Night PlayANight(TGameProfile& profile) {
  Night night;
  night.points = Add(profile.GetLevelPointCount(0), 180 - 150);
  profile.SetLevelPointCount(night.points, 0);
  night.stars = Add(profile.GetSpecialPointCount(), 9 - 3);
  profile.SetSpecialPointCount(night.stars);
  night.stage = std::clamp(profile.GetLevelStage(0), 0, kStages - 2) + 1;
  profile.SetStageComplete(0, night.stage - 1);
  profile.SetLevelStage(0, night.stage);
  night.level = std::max(profile.GetLevel(), 0);
  profile.SetLevel(night.level);
  profile.SetStageExpert(0, night.stage - 1);
  profile.SetSpecialStageVisited();
  night.upgrade = std::clamp(TProfile::GetInt("Level_00.CharacterPlayer", -1), -1, 0) + 1;
  TProfile::SetInt("Level_00.CharacterPlayer", night.upgrade);
  TProfile::SetInt("Common.ItemPiano", 0);
  return night;
}

void CheckNight(TGameProfile& profile, const Night& night) {
  const bool same = profile.GetLevelPointCount(0) == night.points &&
                    profile.GetSpecialPointCount() == night.stars &&
                    profile.GetLevelStage(0) == night.stage && profile.GetLevel() == night.level &&
                    profile.IsStageExpert(0, night.stage - 1) && profile.IsSpecialStageVisited() &&
                    TProfile::GetInt("Level_00.CharacterPlayer", -1) == night.upgrade &&
                    TProfile::GetInt("Common.ItemPiano", -1) == 0;
  if (!same) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A fresh data folder each time: a file that fails is moved aside.
  const std::string folder = KitFuzz::InputFolder() + "/appdata";
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  std::filesystem::create_directories(folder, ignored);
  Kit::SetAppDataFolder(Wide(folder) + L"/");
  KitFuzz::WriteInput(data, size, "appdata/Profile_01.xml");

  Kit::ProfileManager manager(1);
  manager.CreateGlobalConfiguration();
  std::shared_ptr<Kit::PlayerProfile> stored;
  if (manager.LoadProfile(stored, "Profile_01")) {
    const std::shared_ptr<TGameProfile> profile = MakeCurrent(stored);
    ReadHotelKeys(*profile);
    const Night night = PlayANight(*profile);
    CheckNight(*profile, night);
    if (!manager.SaveProfile(stored)) __builtin_trap();
    std::shared_ptr<Kit::PlayerProfile> again;
    if (!manager.LoadProfile(again, "Profile_01")) __builtin_trap();
    if (again->GetVars() != stored->GetVars()) __builtin_trap();
    const std::shared_ptr<TGameProfile> reread = MakeCurrent(again);
    ReadHotelKeys(*reread);
    CheckNight(*reread, night);
  }
  Kit::ResetGlobalProfileState();
  return 0;
}
