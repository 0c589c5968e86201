/*
 * Fills the briefing and results panels through clip paths and records a won stage in the profile.
 * Both panel writers begin with the shared stage label, then set texts and switch child clips on
 * or off in the scene they are given; nothing is kept here between calls. Levels and stages count
 * from zero throughout, and only the label turns them into a number for the player. RecordWin
 * touches the profile alone, so it needs no panel.
 */
#include "hotel/core/ShiftPanels.h"

#include "hotel/core/TShiftScreen.h"
#include "hotel/core/config/TLevelConfig.h"

#include "animation/TImageExRenderable.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "menu/ClipUiHelpers.h"
#include "menu/IMenuHost.h"
#include "menu/TGameSession.h"
#include "profile/TGameProfile.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Both limits are zero-based indices, so kLastStage has to stay one below kStagesPerLevel.
constexpr int kLastStage = 9;
constexpr int kLastLevel = 4;
constexpr int kStagesPerLevel = 10;

// A path the scene does not have is skipped, so a panel may lack some of these clips.
void ShowChild(Kit::Scene& scene, const std::string& path, const bool visible) {
  if (const std::shared_ptr<Kit::ClipBase> clip = scene.mRoot->FindChild(path))
    clip->SetVisible(visible);
}

void SetNumber(Kit::Scene& scene, const std::string& path, const std::int32_t number) {
  Kit::SetChildTextWithShadowsA(path, std::to_string(number), scene);
}

// Level 2, stage 3 gives "_root.Panel.BriefingImages.Level02Stage03"; unlike the paths given to
// ShowChild, this one starts at "_root".
std::string BriefingImagePath(const int level, const int stage) {
  char path[64];
  std::snprintf(path, sizeof path, "_root.Panel.BriefingImages.Level%02dStage%02d", level, stage);
  return path;
}

}  // namespace

namespace ShiftPanels {

// The endless night is no numbered night: it has a title of its own.
void WriteStageLabel(Kit::Scene& scene, const TShiftScreen& screen) {
  const TGameSession* session = screen.Session();
  const std::shared_ptr<IMenuHost> host = screen.Host();
  // Without a session or a host the label keeps the text it had, in the endless stage too.
  if (!session || !host) return;
  if (screen.IsEndless()) {
    Kit::SetChildTextWithShadows("Panel.LevelStageText", host->GetString("GAME_ENDLESS_TITLE"),
                                 scene);
    return;
  }
  // Level 2, stage 3 is shown as 2 * 10 + 3 + 1 = 24.
  const int number = session->GetLevel() * kStagesPerLevel + session->GetStage() + 1;
  Kit::SetChildTextWithShadows("Panel.LevelStageText",
                               host->GetString("COMMON_LEVEL") + std::to_wstring(number), scene);
}

void WriteBriefing(Kit::Scene& scene, const TShiftScreen& screen, const TLevelConfig* level,
                   const std::int32_t goal, const std::int32_t expertGoal) {
  const bool endless = screen.IsEndless();
  WriteStageLabel(scene, screen);
  if (level) Kit::SetChildTextKeyWithShadows("Panel.BriefingText", level->msBriefingText, scene);
  // The endless night has its picture under its own stage number too.
  if (const TGameSession* session = screen.Session()) {
    const auto image = scene.GetClip(BriefingImagePath(session->GetLevel(), session->GetStage()));
    // The image content is made visible, not its clip; a missing clip or one with other content is
    // passed over.
    if (const auto content =
            image ? std::dynamic_pointer_cast<Kit::TImageExRenderable>(image->GetContent())
                  : nullptr)
      content->mSetVisible(true);
  }
  SetNumber(scene, "Panel.GoalPanel.Goal.Value", goal);
  SetNumber(scene, "Panel.GoalPanel.ExpertGoal.Value", expertGoal);
  ShowChild(scene, "Panel.GoalPanel", !endless);
}

void WriteResults(Kit::Scene& scene, const TShiftScreen& screen, const TLevelConfig* level,
                  const TResults& results) {
  WriteStageLabel(scene, screen);
  ShowChild(scene, "Panel.WinImage", results.win);
  // A lost endless night shows neither picture, yet still gets the fail buttons below.
  ShowChild(scene, "Panel.FailImage", !results.win && !results.endless);
  ShowChild(scene, "Panel.WinButtons", results.win);
  ShowChild(scene, "Panel.FailButtons", !results.win);
  if (level) {
    Kit::SetChildTextKeyWithShadows("Panel.MotivationText",
                                    results.win ? level->msWinText : level->msLoseText, scene);
  }
  ShowChild(scene, "Panel.MotivationText", !results.expert);
  ShowChild(scene, "Panel.MotivationTextExpert", results.expert);

  SetNumber(scene, "Panel.Stats.CustomersHealed.Value", results.served);
  SetNumber(scene, "Panel.Stats.CustomersMoved.Value", results.lost);
  SetNumber(scene, "Panel.Stats.StartsCollected.Value", results.stars);
  SetNumber(scene, "Panel.Stats.BestCombo.Value", results.bestCombo);
  SetNumber(scene, "Panel.Stats.LostPoints.Value", results.lostPoints);
  SetNumber(scene, "Panel.Stats.Score.Value", results.score);
  SetNumber(scene, "Panel.Stats.Goal.Value", results.goal);
  SetNumber(scene, "Panel.Stats.ExpertGoal.Value", results.expertGoal);
  ShowChild(scene, "Panel.Stats.Goal", !results.endless);
  ShowChild(scene, "Panel.Stats.ExpertGoal", !results.endless);
}

void RecordWin(TGameProfile& profile, const int level, const int stage, const bool expert) {
  profile.SetStageComplete(level, stage);
  if (stage < kLastStage) {
    // The maximum keeps a replay from taking progress back: winning stage 2 with stage 6 already
    // unlocked leaves max(6, 3) = 6.
    profile.SetLevelStage(level, std::max(profile.GetLevelStage(level), stage + 1));
  } else if (level < kLastLevel) {
    // Only a level's last stage gets here; after the last level there is nothing further to
    // unlock.
    profile.SetLevel(std::max(profile.GetLevel(), level + 1));
  }
  if (expert) profile.SetStageExpert(level, stage);
}

}  // namespace ShiftPanels
