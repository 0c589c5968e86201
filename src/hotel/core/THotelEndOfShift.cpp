// What follows the results panel (the next stage, a retry, the map), and
// the shift's small services for the shop and the point pop-ups.
#include "hotel/core/THotelImpl.h"

#include "clip/Scene.h"
#include "hotel/core/THotelPointEffect.h"
#include "hotel/core/config/THotelConfig.h"
#include "hotel/core/config/TUpgradeConfig.h"
#include "menu/EMenuId.h"
#include "menu/ICutsceneScreen.h"
#include "menu/IMenuHost.h"
#include "menu/TGameSession.h"
#include "menu/TMenuBase.h"
#include "menu/TMenuManager.h"
#include "particles/hgeParticleManager.h"
#include "profile/TGameProfile.h"
#include "profile/TProfileManager.h"

#include <array>

namespace {

constexpr int kLastStage = 9;
constexpr int kLastLevel = 4;
// A profile that has never seen the boarding house is sent there once it
// has this many stars.
constexpr int kFirstVisitStars = 3;
// The cutscene screen plays a post-shift scene, then moves on.
constexpr int kPostShiftCutscene = 2;
// A pop-up that rises, and one that grows as it fades.
constexpr std::int32_t kRising = 0;
constexpr std::int32_t kZooming = 1;

}  // namespace

void THotelImpl::OnRetry() {
  mScreen.KillParticles();
  if (TGameSession* session = mScreen.Session()) session->SetCutsceneSkipped(true);
}

void THotelImpl::CommitShift() {
  mScreen.KillParticles();
  if (const std::shared_ptr<TMenuManager> menus = mScreen.Menus())
    menus->ShowMenu(EMenuId::ID_BACK, {});
  if (mConfig) mConfig->mbLoaded = true;
  if (const std::shared_ptr<TGameProfile> profile = mProfile.lock())
    mCommittedPoints = profile->GetPointCount();
}

void THotelImpl::ContinueAfterResults() {
  CommitShift();
  const std::shared_ptr<IMenuHost> host = mScreen.Host();
  const std::shared_ptr<TMenuManager> menus = mScreen.Menus();
  if (!host || !menus) return;
  TGameSession& session = host->GetSession();

  if (const std::shared_ptr<TGameProfile> profile = mProfile.lock()) {
    const int threshold = profile->IsSpecialStageVisited() ? profile->GetSpecialStageMinimumPoints()
                                                           : kFirstVisitStars;
    if (profile->GetSpecialPointCount() >= threshold)
      host->SetPendingMenu(EMenuId::ID_BOARDING_HOUSE_GAME);
  }

  int level = session.GetLevel();
  int stage = session.GetStage() + 1;
  int followUp = EMenuId::ID_NONE;
  if (stage > kLastStage) {
    ++level;
    if (level <= kLastLevel) {
      stage = 0;
      followUp = EMenuId::ID_SELECT_LEVEL;
    } else {
      level = kLastLevel;
      stage = kLastStage;
      if (host->GetPendingMenu() != EMenuId::ID_BOARDING_HOUSE_GAME)
        host->SetPendingMenu(EMenuId::ID_MAIN);
      session.EndNewGame();
    }
  }

  // The cutscene belongs to the stage just finished, so it is looked up
  // before the session moves on.
  const std::string cutscene = host->GetPostCutscenePath();
  session.SelectLevel(level);
  session.SelectStage(stage);

  if (!cutscene.empty()) {
    menus->SwitchTo(EMenuId::ID_CUTSCENE, {});
    if (auto* screen = dynamic_cast<ICutsceneScreen*>(menus->GetTopMenu().get()))
      screen->SetCutscene(cutscene, kPostShiftCutscene);
  } else if (followUp != EMenuId::ID_NONE && host->GetPendingMenu() == EMenuId::ID_HOTEL_GAME) {
    menus->SwitchTo(EMenuId::ID_SELECT_LEVEL, {});
  } else {
    menus->SwitchTo(EMenuId::ID_NEXT, {});
    if (followUp != EMenuId::ID_NONE) host->SetPendingMenu(followUp);
  }

  if (const std::shared_ptr<TProfileManager> profiles = host->GetProfileManager())
    profiles->SaveCurrentProfile();
}

void THotelImpl::ReturnToMap() {
  CommitShift();
  if (TGameSession* session = mScreen.Session()) session->KeepSelection();
  if (const std::shared_ptr<TMenuManager> menus = mScreen.Menus())
    menus->SwitchTo(EMenuId::ID_SELECT_LEVEL, {});
}

// A purchase is kept whatever becomes of the night: the profile is written
// now with the bought levels and the points left, and the points the
// shift would restore when it ends unfinished are those points too.
void THotelImpl::KeepUpgradePurchase() {
  if (const std::shared_ptr<TGameProfile> profile = mProfile.lock())
    mProfilePoints = mCommittedPoints = profile->GetPointCount();
  if (mConfig) mConfig->SaveUpgradeLevels();
}

bool THotelImpl::CanAffordUpgrade() const {
  if (!mConfig) return false;
  const auto self = std::static_pointer_cast<IGame>(mSelf.lock());
  const std::int32_t budget = mProfilePoints + PendingScore();
  for (const auto& [name, upgrade] : mConfig->mUpgradeConfigs) {
    if (!upgrade || !upgrade->IsAvailable(self)) continue;
    const std::shared_ptr<TUpgrade> next = upgrade->GetNextUpgrade();
    if (next && budget >= next->miCost) return true;
  }
  return false;
}

void THotelImpl::CreateLargePointEffect(const bool zoom, const float x, const float y,
                                        std::shared_ptr<THotelPointEffect>& effect) {
  effect = THotelPointEffect::Create(std::static_pointer_cast<IGame>(mSelf.lock()),
                                     zoom ? "LargeZoomPointEffect" : "LargePointEffect",
                                     zoom ? kZooming : kRising, x, y);
  if (effect) AddPointEffect(effect);
}

std::int32_t THotelImpl::PopupEventForRequestKind(const std::int32_t kind) {
  // Luggage, Potion, Drink, Food, Book, Cash, Gift, Perfume, Charm,
  // Laundry, LaundrySpecial.
  static constexpr std::array<std::int32_t, 11> kEvents = {0, 3, 2, 1, 7, 0, 0, 4, 5, 6, 6};
  return kind >= 0 && kind < static_cast<std::int32_t>(kEvents.size()) ? kEvents[kind] : 0;
}
