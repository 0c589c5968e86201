// The briefing panel before a shift and the results panel after it; the
// results are where a finished stage is written into the player's profile.
#include "hotel/core/THotelImpl.h"

#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "hotel/core/ShiftPanels.h"
#include "hotel/core/THotelPointEffect.h"
#include "hotel/core/config/THotelConfig.h"
#include "hotel/core/config/TLevelConfig.h"
#include "menu/EMenuId.h"
#include "menu/TButton.h"
#include "menu/TButtonEx.h"
#include "menu/TGameBase.h"
#include "menu/TGameSession.h"
#include "menu/TMenuBase.h"
#include "menu/TMenuManager.h"
#include "profile/TGameProfile.h"

#include <string>
#include <vector>

void THotelImpl::ShowBriefing() {
  ShowPanel(EMenuId::ID_BREIFING, &THotelImpl::ShowBriefing, &THotelImpl::FillBriefing);
}

// ShowPanel gets this method itself as well as the filler, so that a panel still loading can call
// it again when it is ready.
void THotelImpl::ShowResults() {
  ShowPanel(EMenuId::ID_SUMMARY, &THotelImpl::ShowResults, &THotelImpl::FillResults);
}

// Opens the menu and, once its clips are there, runs fill on it. If the panel is still loading,
// only a callback is left behind; show then comes through here a second time and reaches fill.
void THotelImpl::ShowPanel(const int menuId, void (THotelImpl::*show)(),
                           void (THotelImpl::*fill)(TMenuBase&)) {
  const std::shared_ptr<TMenuManager> menus = mScreen.Menus();
  if (!menus) return;
  menus->ShowMenu(menuId, {});
  // A panel the game has no screen for leaves another menu on top.
  const std::vector<TMenuManager::TEntry>& entries = menus->GetMenus();
  if (entries.empty() || entries.back().id != menuId || !entries.back().menu) return;
  // Entries refers to the manager's own list, so the panel is copied into an owning pointer before
  // anything else is called.
  const std::shared_ptr<TMenuBase> panel = entries.back().menu;
  if (!panel->IsLoaded()) {
    const std::weak_ptr<THotel> self = mSelf;
    // The callback holds the hotel weakly, so a panel that finishes loading after the shift is
    // gone does nothing.
    panel->SetOnLoadedCallback([self, show] {
      if (const auto hotel = std::static_pointer_cast<THotelImpl>(self.lock())) (*hotel.*show)();
    });
    // Nothing may be filled on this pass. For the results this matters twice over, since
    // FillResults also banks points and stars.
    return;
  }
  // The fillers dereference GetScene() without a check of their own and rely on this one.
  if (panel->GetScene() && panel->GetScene()->mRoot) (this->*fill)(*panel);
}

void THotelImpl::FillBriefing(TMenuBase& panel) {
  const std::shared_ptr<TLevelConfig> level = mConfig ? mConfig->GetCurrentLevelConfig() : nullptr;
  ShiftPanels::WriteBriefing(*panel.GetScene(), mScreen, level.get(), GoalPoints(), ExpertPoints());
}

// Settles the shift first (banking, the win record, sounds and effects) and only then writes the
// panel. Points and goals are read at the top because BankPoints changes the totals behind them.
void THotelImpl::FillResults(TMenuBase& panel) {
  mScreen.StopAllMusic();
  const bool endless = mScreen.IsEndless();
  const std::int32_t points = ShiftPoints();
  const std::int32_t goal = GoalPoints();
  const std::int32_t expertGoal = ExpertPoints();
  // Reaching the goal exactly is a win: 500 points against a goal of 500 count. An endless stage
  // yields neither win nor expert, whatever its score.
  const bool win = !endless && points >= goal;
  const bool expert = !endless && points >= expertGoal;
  const std::shared_ptr<TGameBase> owner = mOwner.lock();

  // Banked as the shop banks, so that the head-up display, which counts
  // the pending score on top of the banked points, shows them once.
  const std::int32_t pending = PendingScore();
  const std::shared_ptr<TGameProfile> profile = mProfile.lock();
  // A lost stage banks neither points nor stars; an endless one banks both, although it never
  // counts as a win.
  if (profile && (win || endless)) {
    BankPoints(pending);
    profile->SetSpecialPointCount(profile->GetSpecialPointCount() + mStarsCollected);
  }
  if (win) {
    if (owner) owner->PlaySound("SOUND_GM_EVENT_WIN");
    if (profile) ShiftPanels::RecordWin(*profile, mLevel, mStage, expert);
    if (owner) owner->SpawnParticles("PARTICLE_G_GOAL_REACHED", 512.0f, 0.0f);
    if (expert && owner) {
      owner->SpawnParticles("PARTICLE_G_FIREWORKS", 240.0f, 200.0f);
      owner->SpawnParticles("PARTICLE_G_FIREWORKS", 876.0f, 200.0f);
      owner->PlaySound("SOUND_GM_FIREWORKS");
    }
    if (expert) {
      std::shared_ptr<THotelPointEffect> effect;
      CreateLargePointEffect(false, 512.0f, 250.0f, effect);
      // The effect comes back through the out parameter and may be empty, in which case the expert
      // text is left out.
      if (effect) effect->AddEventText(kExpertReachedEvent, kLargePopupColor);
    }
  } else if (owner) {
    // Endless stages come here too, since win is false for them.
    owner->PlaySound("SOUND_GM_EVENT_LOSE");
  }

  ShiftPanels::TResults results;
  results.win = win;
  results.expert = expert;
  results.endless = endless;
  results.served = mGuestsServed;
  results.lost = mGuestsLost;
  results.stars = mStarsCollected;
  results.bestCombo = mBestComboRun;
  results.lostPoints = mLostPoints;
  results.score = pending;
  results.goal = goal;
  results.expertGoal = expertGoal;
  const std::shared_ptr<TLevelConfig> level = mConfig ? mConfig->GetCurrentLevelConfig() : nullptr;
  // The level may be null when there is no configuration, so it is handed over as a plain pointer.
  ShiftPanels::WriteResults(*panel.GetScene(), mScreen, level.get(), results);
  BindResultsButtons(panel);
}

// A button that the panel lacks, or that has no widget, is passed over, so the panel need not
// carry all five names.
void THotelImpl::BindResultsButtons(TMenuBase& panel) {
  const std::weak_ptr<THotel> self = mSelf;
  // The reference to panel is used only while bind itself runs. The stored click callback captures
  // just the weak hotel and the action, so it does not depend on the panel reference later.
  const auto bind = [&panel, self](const char* name, void (THotelImpl::*action)()) {
    const std::shared_ptr<TButton> button = panel.FindButton(name);
    if (!button || !button->mWidget) return;
    button->mWidget->mClickCallback = [self, action](Kit::Widget*) {
      if (const auto hotel = std::static_pointer_cast<THotelImpl>(self.lock())) (*hotel.*action)();
    };
  };
  // Two button names lead to the same action here, and likewise for the retry below.
  bind("ContinueButton", &THotelImpl::ContinueAfterResults);
  bind("Continue2Button", &THotelImpl::ContinueAfterResults);
  bind("RetryButton", &THotelImpl::OnRetry);
  bind("Retry2Button", &THotelImpl::OnRetry);
  bind("MapButton", &THotelImpl::ReturnToMap);
}
