/*
 * Maps game progress to keys in the current player profile and ties trophy loading and saving to
 * the profile's play time. Each setter and getter pair builds the same key and goes through the
 * typed accessors of TProfile, so no progress is held in the object itself. The owner supplies the
 * current level, the endless state and the trophy manager; it is held weakly and may be gone, so
 * each use checks it. Changing a key's spelling cuts off the values already stored under it.
 */
#include "profile/TGameProfile.h"

#include "profile/TTrophyManager.h"

#include <cstdio>

std::shared_ptr<TProfile> TGameProfile::Create(const std::wstring& name,
                                               const std::weak_ptr<IProfileOwner>& owner) {
  auto profile = std::make_shared<TGameProfile>();
  // Init needs the finished shared pointer, because the profile keeps a weak one to itself that
  // TProfile::GetGameProfile locks later.
  profile->Init(profile, owner, name);
  return profile;
}

std::shared_ptr<TGameProfile> GetGameProfile(const std::shared_ptr<TProfile>& profile) {
  return std::dynamic_pointer_cast<TGameProfile>(profile);
}

std::string TGameProfile::LevelName(int level) {
  char name[32];
  // Two digits are a minimum, not a limit: 3 gives "Level_03" and 120 gives "Level_120". Any int
  // fits in the 32 chars.
  std::snprintf(name, sizeof name, "Level_%02d", level);
  return name;
}

int TGameProfile::CurrentLevel() const {
  const std::shared_ptr<IProfileOwner> owner = GetOwner();
  // Without an owner the level is 0, so SetPointCount and GetPointCount then use the key of
  // "Level_00".
  return owner ? owner->GetCurrentLevel() : 0;
}

bool TGameProfile::IsEndless() const {
  const std::shared_ptr<IProfileOwner> owner = GetOwner();
  return owner && owner->IsEndlessStage();
}

void TGameProfile::StartPlayTime() {
  TProfile::StartPlayTime();
  const std::shared_ptr<IProfileOwner> owner = GetOwner();
  // The conditional covers a missing owner and the if covers an owner without a trophy manager; in
  // both cases only the play time starts.
  if (const auto trophies = owner ? owner->GetTrophyManager() : nullptr)
    trophies->LoadTrophyStates();
}

// Trophy states are saved before the base class adds the session's time, the reverse of the order
// in StartPlayTime. The caller must still have this profile's player profile current, since the
// base class writes "PlayingTime" to it.
void TGameProfile::EndPlayTime() {
  const std::shared_ptr<IProfileOwner> owner = GetOwner();
  if (const auto trophies = owner ? owner->GetTrophyManager() : nullptr)
    trophies->SaveTrophyStates();
  TProfile::EndPlayTime();
}

void TGameProfile::OnSave() {
  const std::shared_ptr<IProfileOwner> owner = GetOwner();
  if (const auto trophies = owner ? owner->GetTrophyManager() : nullptr)
    trophies->SaveTrophyStates();
}

void TGameProfile::ResetTimes() {
  TProfile::ResetTimes();
  // Goes through CurrentLevel and IsEndless, so one level's key in one mode is zeroed; the points
  // of other levels stay as stored.
  SetPointCount(0);
  SetSpecialPointCount(0);
  SetProgress(0.0f);
}

void TGameProfile::SetLevel(int level) { SetInt("Level", level); }
int TGameProfile::GetLevel() { return GetInt("Level", 0); }

void TGameProfile::SetLevelStage(int level, int stage) {
  // This key has no underscore or padding, unlike LevelName: level 3 uses "Level3Stage", not
  // "Level_03".
  SetInt("Level" + std::to_string(level) + "Stage", stage);
}
int TGameProfile::GetLevelStage(int level) {
  return GetInt("Level" + std::to_string(level) + "Stage", 0);
}

void TGameProfile::SetPointCount(int points) { SetLevelPointCount(points, CurrentLevel()); }
int TGameProfile::GetPointCount() { return GetLevelPointCount(CurrentLevel()); }

namespace {

// Level 3 gives "Level_03.PointCount", or "Level_03.Endless.PointCount" in the endless stage.
// MakeKey later puts "1." in front.
std::string LevelPointKey(int level, bool endless) {
  return TGameProfile::LevelName(level) + (endless ? ".Endless" : "") + ".PointCount";
}

// Special points are not split by level: there is one count for normal play and one for endless.
std::string SpecialPointKey(bool endless) {
  return endless ? "Endless.SpecialPointCount" : "SpecialPointCount";
}

// The flag brings its own leading dot, so id "Jump" with ".Skip" becomes "Tutorial.Id.Jump.Skip".
std::string TutorialKey(const std::string& id, const char* flag) {
  return "Tutorial.Id." + id + flag;
}

std::string StageExpertKey(int level, int stage) {
  return TGameProfile::LevelName(level) + ".Stage" + std::to_string(stage) + ".Expert";
}

}  // namespace

void TGameProfile::SetLevelPointCount(int points, int level) {
  SetInt(LevelPointKey(level, IsEndless()), points);
}
int TGameProfile::GetLevelPointCount(int level) {
  return GetInt(LevelPointKey(level, IsEndless()), 0);
}

void TGameProfile::SetSpecialPointCount(int points) {
  SetInt(SpecialPointKey(IsEndless()), points);
}
int TGameProfile::GetSpecialPointCount() { return GetInt(SpecialPointKey(IsEndless()), 0); }

void TGameProfile::SetProgress(float progress) { SetFloat("Progress", progress); }
float TGameProfile::GetProgress() { return GetFloat("Progress", 0.0f); }

// Written as an int but read as a bool; this works because both formats give the text "1" or "0".
void TGameProfile::SetExpertMode(bool expert) { SetInt("ExpertMode", expert ? 1 : 0); }
bool TGameProfile::GetExpertMode() { return GetBool("ExpertMode", false); }

bool TGameProfile::GetTutorialSkip(const std::string& id) {
  return GetBool(TutorialKey(id, ".Skip"), false);
}
bool TGameProfile::GetTutorialAsked(const std::string& id) {
  return GetBool(TutorialKey(id, ".Asked"), false);
}
void TGameProfile::SetTutorialFlags(const std::string& id, bool skip, bool asked) {
  SetBool(TutorialKey(id, ".Skip"), skip);
  SetBool(TutorialKey(id, ".Asked"), asked);
}

bool TGameProfile::GetAllTutorialsSkip() { return GetBool("Tutorial.All.Skip", false); }
bool TGameProfile::GetAllTutorialsAsked() { return GetBool("Tutorial.All.Asked", false); }
void TGameProfile::SetAllTutorialsFlags(bool skip, bool asked) {
  SetBool("Tutorial.All.Skip", skip);
  SetBool("Tutorial.All.Asked", asked);
}

bool TGameProfile::GetDifficultySelected() { return GetBool("DifficultySelected", false); }
void TGameProfile::SetDifficultySelected(bool selected) { SetBool("DifficultySelected", selected); }

// Differs from GetDifficultySelected for digits above 1: a stored "2" is true here, but is no
// valid bool there and gives false.
bool TGameProfile::IsDifficultySelected() { return GetChar("DifficultySelected", 0) != 0; }

void TGameProfile::SetStageComplete(int level, int stage) {
  // Level 3, stage 2 gives "Level3Stage2Complete". The flag is only ever set here, with no way to
  // clear it.
  SetBool("Level" + std::to_string(level) + "Stage" + std::to_string(stage) + "Complete", true);
}

void TGameProfile::SetExpertInRowAsked() { SetBool("ExpertInRowAsked", true); }
void TGameProfile::SetSpecialStageVisited() { SetBool("SpecialStageVisited", true); }
bool TGameProfile::IsSpecialStageVisited() { return GetBool("SpecialStageVisited", false); }
void TGameProfile::SetSpecialStageMinimumPoints(int points) {
  SetInt("SpecialStageMinimumPoints", points);
}
int TGameProfile::GetSpecialStageMinimumPoints() { return GetInt("SpecialStageMinimumPoints", 0); }
void TGameProfile::SetRateMyAppStage() { SetInt("RateMyAppStage", 2); }
void TGameProfile::SetStageExpert(int level, int stage) {
  SetBool(StageExpertKey(level, stage), true);
}
bool TGameProfile::IsStageExpert(int level, int stage) {
  return GetBool(StageExpertKey(level, stage), false);
}
