// The briefing panel before a shift and the results panel after it; the
// results are where a finished stage is written into the player's profile.
#include "hotel/core/THotelImpl.h"

#include "animation/TImageExRenderable.h"
#include "app/core/System.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "hotel/core/THotelPointEffect.h"
#include "hotel/core/config/THotelConfig.h"
#include "hotel/core/config/TLevelConfig.h"
#include "menu/ClipUiHelpers.h"
#include "menu/EMenuId.h"
#include "menu/TButton.h"
#include "menu/TButtonEx.h"
#include "menu/TGameBase.h"
#include "menu/TGameSession.h"
#include "menu/TMenuBase.h"
#include "menu/TMenuManager.h"
#include "profile/TGameProfile.h"
#include "sound/music/MusicInterface.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kLastStage = 9;
constexpr int kLastLevel = 4;
constexpr int kStagesPerLevel = 10;

void ShowChild(Kit::Scene& scene, const std::string& path, const bool visible) {
  if (const std::shared_ptr<Kit::ClipBase> clip = scene.mRoot->FindChild(path))
    clip->SetVisible(visible);
}

void SetNumber(Kit::Scene& scene, const std::string& path, const std::int32_t number) {
  Kit::SetChildTextWithShadowsA(path, std::to_string(number), scene);
}

std::string BriefingImagePath(const int level, const int stage) {
  char path[64];
  std::snprintf(path, sizeof path, "_root.Panel.BriefingImages.Level%02dStage%02d", level, stage);
  return path;
}

}  // namespace

void THotelImpl::ShowBriefing() {
  ShowPanel(EMenuId::ID_BREIFING, &THotelImpl::ShowBriefing, &THotelImpl::FillBriefing);
}

void THotelImpl::ShowResults() {
  ShowPanel(EMenuId::ID_SUMMARY, &THotelImpl::ShowResults, &THotelImpl::FillResults);
}

void THotelImpl::ShowPanel(const int menuId, void (THotelImpl::*show)(),
                           void (THotelImpl::*fill)(TMenuBase&)) {
  const std::shared_ptr<TMenuManager> menus = mScreen.Menus();
  if (!menus) return;
  menus->ShowMenu(menuId, {});
  // A panel the game has no screen for leaves another menu on top.
  const std::vector<TMenuManager::TEntry>& entries = menus->GetMenus();
  if (entries.empty() || entries.back().id != menuId || !entries.back().menu) return;
  const std::shared_ptr<TMenuBase> panel = entries.back().menu;
  if (!panel->IsLoaded()) {
    const std::weak_ptr<THotel> self = mSelf;
    panel->SetOnLoadedCallback([self, show] {
      if (const auto hotel = std::static_pointer_cast<THotelImpl>(self.lock())) (*hotel.*show)();
    });
    return;
  }
  if (panel->GetScene() && panel->GetScene()->mRoot) (this->*fill)(*panel);
}

void THotelImpl::WriteStageLabel(Kit::Scene& scene) const {
  const TGameSession* session = mScreen.Session();
  const std::shared_ptr<IMenuHost> host = mScreen.Host();
  if (!session || !host) return;
  const int level = session->GetLevel();
  const int number =
      mScreen.IsEndless() ? level + 1 : level * kStagesPerLevel + session->GetStage() + 1;
  Kit::SetChildTextWithShadows("Panel.LevelStageText",
                               host->GetString("COMMON_LEVEL") + std::to_wstring(number), scene);
}

void THotelImpl::FillBriefing(TMenuBase& panel) {
  Kit::Scene& scene = *panel.GetScene();
  const bool endless = mScreen.IsEndless();
  WriteStageLabel(scene);
  const std::shared_ptr<TLevelConfig> level = mConfig ? mConfig->GetCurrentLevelConfig() : nullptr;
  if (level) Kit::SetChildTextKeyWithShadows("Panel.BriefingText", level->msBriefingText, scene);
  if (const TGameSession* session = mScreen.Session(); session && !endless) {
    const auto image = scene.GetClip(BriefingImagePath(session->GetLevel(), session->GetStage()));
    if (const auto content =
            image ? std::dynamic_pointer_cast<Kit::TImageExRenderable>(image->GetContent())
                  : nullptr)
      content->mSetVisible(true);
  }
  SetNumber(scene, "Panel.GoalPanel.Goal.Value", GoalPoints());
  SetNumber(scene, "Panel.GoalPanel.ExpertGoal.Value", ExpertPoints());
  ShowChild(scene, "Panel.GoalPanel", !endless);
}

void THotelImpl::FillResults(TMenuBase& panel) {
  Kit::Scene& scene = *panel.GetScene();
  if (const auto music = Kit::System::GetMusicInterface()) music->StopAllMusic();
  const bool endless = mScreen.IsEndless();
  const std::int32_t points = ShiftPoints();
  const std::int32_t goal = GoalPoints();
  const std::int32_t expertGoal = ExpertPoints();
  const bool win = !endless && points >= goal;
  const bool expert = !endless && points >= expertGoal;
  const std::shared_ptr<TGameBase> owner = mOwner.lock();

  const std::shared_ptr<TGameProfile> profile = mProfile.lock();
  if (profile && (win || endless)) {
    mProfilePoints += PendingScore();
    profile->SetPointCount(mProfilePoints);
    profile->SetSpecialPointCount(profile->GetSpecialPointCount() + mStarsCollected);
  }
  if (win) {
    if (owner) owner->PlaySound("SOUND_GM_EVENT_WIN");
    if (profile) RecordWin(*profile, expert);
    if (owner) owner->SpawnParticles("PARTICLE_G_GOAL_REACHED", 512.0f, 0.0f);
    if (expert && owner) {
      owner->SpawnParticles("PARTICLE_G_FIREWORKS", 240.0f, 200.0f);
      owner->SpawnParticles("PARTICLE_G_FIREWORKS", 876.0f, 200.0f);
      owner->PlaySound("SOUND_GM_FIREWORKS");
    }
    if (expert) {
      std::shared_ptr<THotelPointEffect> effect;
      CreateLargePointEffect(false, 512.0f, 250.0f, effect);
      if (effect) effect->AddEventText(kExpertReachedEvent, kLargePopupColor);
    }
  } else if (owner) {
    owner->PlaySound("SOUND_GM_EVENT_LOSE");
  }

  WriteStageLabel(scene);
  ShowChild(scene, "Panel.WinImage", win);
  ShowChild(scene, "Panel.FailImage", !win && !endless);
  ShowChild(scene, "Panel.WinButtons", win);
  ShowChild(scene, "Panel.FailButtons", !win);
  const std::shared_ptr<TLevelConfig> level = mConfig ? mConfig->GetCurrentLevelConfig() : nullptr;
  if (level) {
    Kit::SetChildTextKeyWithShadows("Panel.MotivationText",
                                    win ? level->msWinText : level->msLoseText, scene);
  }
  ShowChild(scene, "Panel.MotivationText", !expert);
  ShowChild(scene, "Panel.MotivationTextExpert", expert);

  SetNumber(scene, "Panel.Stats.CustomersHealed.Value", mGuestsServed);
  SetNumber(scene, "Panel.Stats.CustomersMoved.Value", mGuestsLost);
  SetNumber(scene, "Panel.Stats.StartsCollected.Value", mStarsCollected);
  SetNumber(scene, "Panel.Stats.BestCombo.Value", mBestComboRun);
  SetNumber(scene, "Panel.Stats.LostPoints.Value", mLostPoints);
  SetNumber(scene, "Panel.Stats.Score.Value", PendingScore());
  SetNumber(scene, "Panel.Stats.Goal.Value", goal);
  SetNumber(scene, "Panel.Stats.ExpertGoal.Value", expertGoal);
  ShowChild(scene, "Panel.Stats.Goal", !endless);
  ShowChild(scene, "Panel.Stats.ExpertGoal", !endless);
  BindResultsButtons(panel);
}

void THotelImpl::RecordWin(TGameProfile& profile, const bool expert) const {
  profile.SetStageComplete(mLevel, mStage);
  if (mStage < kLastStage) {
    profile.SetLevelStage(mLevel, std::max(profile.GetLevelStage(mLevel), mStage + 1));
  } else if (mLevel < kLastLevel) {
    profile.SetLevel(std::max(profile.GetLevel(), mLevel + 1));
  }
  if (expert) profile.SetStageExpert(mLevel, mStage);
}

void THotelImpl::BindResultsButtons(TMenuBase& panel) {
  const std::weak_ptr<THotel> self = mSelf;
  const auto bind = [&panel, self](const char* name, void (THotelImpl::*action)()) {
    const std::shared_ptr<TButton> button = panel.FindButton(name);
    if (!button || !button->mWidget) return;
    button->mWidget->mClickCallback = [self, action](Kit::Widget*) {
      if (const auto hotel = std::static_pointer_cast<THotelImpl>(self.lock())) (*hotel.*action)();
    };
  };
  bind("ContinueButton", &THotelImpl::ContinueAfterResults);
  bind("Continue2Button", &THotelImpl::ContinueAfterResults);
  bind("RetryButton", &THotelImpl::OnRetry);
  bind("Retry2Button", &THotelImpl::OnRetry);
  bind("MapButton", &THotelImpl::ReturnToMap);
}
