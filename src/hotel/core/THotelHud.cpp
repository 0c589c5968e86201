// The head-up display of the hotel screen, rewritten from the shift's
// numbers on every frame of play and whenever one of them changes.
#include "hotel/core/THotelImpl.h"

#include "animation/TImageExRenderable.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "hotel/characters/THotelPlayer.h"
#include "hotel/core/config/THotelConfig.h"
#include "hotel/core/config/TLevelConfig.h"
#include "menu/ClipUiHelpers.h"
#include "menu/TButton.h"
#include "menu/TGameBase.h"

#include <algorithm>
#include <string>

namespace {

// How much of whole is done, from 0 to 1. A whole of 0 or less (a goal
// equal to the expert goal, a stage of no time) has nothing to divide: it
// is done as soon as done reaches it, so the bar is full or empty.
float DoneShare(const float done, const float whole) {
  if (whole <= 0.0f) return done >= whole ? 1.0f : 0.0f;
  return std::clamp(done / whole, 0.0f, 1.0f);
}

void ShowBar(const std::shared_ptr<Kit::ClipBase>& bar, const bool shown, const float share) {
  if (!bar) return;
  bar->SetVisible(shown);
  if (shown) bar->SetScale(share, 1.0f);
}

void Show(const std::shared_ptr<Kit::ClipBase>& clip, const bool visible) {
  if (clip) clip->SetVisible(visible);
}

void ShowNumber(const std::shared_ptr<Kit::ClipBase>& clip, const std::int32_t number) {
  if (clip) Kit::SetTextWithShadowsA(std::to_string(number), clip);
}

// The watch's face is a sheet of frames from the start of the shift to its
// end; it stands on the frame of the share of time used.
void SetWatch(const std::shared_ptr<Kit::ClipBase>& watch, const float used) {
  const auto face =
      watch ? std::dynamic_pointer_cast<Kit::TImageExRenderable>(watch->GetContent()) : nullptr;
  if (!face) return;
  const int last = std::max(face->GetFrameCount() - 1, 0);
  const int frame = std::min(static_cast<int>(static_cast<float>(last) * used), last);
  face->SetStartFrame(frame);
  face->Pause();
}

}  // namespace

std::int32_t THotelImpl::GoalPoints() const {
  const std::shared_ptr<TLevelConfig> level = mConfig ? mConfig->GetCurrentLevelConfig() : nullptr;
  return level ? static_cast<std::int32_t>(level->GetGoalPoints(mScreen.Host())) : 0;
}

std::int32_t THotelImpl::ExpertPoints() const {
  const std::shared_ptr<TLevelConfig> level = mConfig ? mConfig->GetCurrentLevelConfig() : nullptr;
  return level ? static_cast<std::int32_t>(level->GetExpertPoints(mScreen.Host())) : 0;
}

std::int32_t THotelImpl::PendingScore() const { return mPlayer ? mPlayer->miScore : 0; }

std::int32_t THotelImpl::ShiftPoints() const {
  return static_cast<std::int32_t>(static_cast<float>(PendingScore() + mPointsBanked));
}

void THotelImpl::UpdateHud() {
  const std::shared_ptr<Kit::ClipBase> hud = mScreen.RootChild("HUD");
  if (!hud) return;
  const bool endless = mScreen.IsEndless();
  const std::int32_t points = ShiftPoints();
  const std::int32_t goal = GoalPoints();
  const std::int32_t expert = ExpertPoints();
  const bool reached = points >= goal;

  ShowNumber(hud->FindChild("PointCount"), endless ? PendingScore() + mProfilePoints : points);
  ShowNumber(hud->FindChild("NormalBackground.StarsCount"), mStarsCollected);
  ShowBar(hud->FindChild("GoalBar"), !endless && !reached,
          DoneShare(static_cast<float>(points), static_cast<float>(goal)));
  ShowBar(hud->FindChild("ExpertGoalBar"), !endless && reached,
          DoneShare(static_cast<float>(points - goal), static_cast<float>(expert - goal)));
  Show(hud->FindChild("NormalBackground.GoalGoblet"), !reached);
  Show(hud->FindChild("NormalBackground.ExpertGoalGoblet"), reached);
  Show(hud->FindChild("NormalBackground"), !endless);
  Show(hud->FindChild("EndlessBackground"), endless);
  ShowNumber(hud->FindChild("NormalBackground.Goal"), reached ? expert : goal);
  ShowNumber(hud->FindChild("EndlessBackground.Goal"), points);

  if (const std::shared_ptr<TGameBase> owner = mOwner.lock()) {
    if (const std::shared_ptr<TButton> shop = owner->FindButton("ShopButton")) {
      if (shop->IsVisible() != endless) shop->SetVisible(endless);
      const bool affordable = endless && CanAffordUpgrade();
      if (endless && shop->IsWidgetEnabled() != affordable) shop->SetEnabled(affordable);
    }
  }

  const std::shared_ptr<TLevelConfig> level = mConfig ? mConfig->GetCurrentLevelConfig() : nullptr;
  if (!endless && level) {
    SetWatch(hud->FindChild("NormalBackground.Watch"),
             DoneShare(level->mfTime - mTimeLeft, level->mfTime));
  }
}
