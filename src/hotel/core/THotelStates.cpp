// The shift's five states: what entering and leaving each does and the
// update each runs once a frame.
#include "hotel/core/THotelImpl.h"

#include "hotel/core/TShiftSetUp.h"
#include "hotel/building/THotelElevator.h"
#include "hotel/building/RequestKinds.h"
#include "hotel/characters/CharacterNames.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/characters/THotelPlayer.h"
#include "hotel/characters/THotelIntruder.h"
#include "hotel/characters/THotelTrap.h"

#include "clip/ClipBase.h"
#include "hotel/core/THotelPointEffect.h"
#include "hotel/core/TPatience.h"
#include "hotel/core/TTutorial.h"
#include "clip/TCommandManager.h"
#include "menu/EMenuId.h"
#include "menu/TGameSession.h"
#include "menu/TButton.h"
#include "menu/TGameBase.h"
#include "menu/TMenuManager.h"
#include "profile/TGameProfile.h"
#include "profile/TProfile.h"

namespace {

// Shared by the briefing, results and upgrade states: entering one sets it
// to 5, and the state looks at the screen again only once it has counted
// down past 0, so that a panel opened by a zero-delay command is up by then.
std::int32_t gPanelFrames = 0;
constexpr std::int32_t kPanelFrames = 5;

// Past the end of the clock by this much, a shift whose guests are still
// due ends anyway.
constexpr float kOvertime = -3.0f;
constexpr float kResultsDelay = 2.5f;
// How often results held back by a menu look again.
constexpr float kCoveredResultsRetry = 0.1f;
constexpr float kEndOfShiftBanner = 0.5f;

// Counts the panel frames down; true while the state still waits.
bool CountPanelFrame() {
  if (gPanelFrames < 0) return false;
  --gPanelFrames;
  return true;
}

}  // namespace

void THotelImpl::ScheduleNow(void (THotelImpl::*step)()) {
  const std::weak_ptr<THotel> self = mSelf;
  mCommandManager->AddCommand(
      [self, step] {
        if (const auto hotel = std::static_pointer_cast<THotelImpl>(self.lock())) (*hotel.*step)();
      },
      0.0f, 0.0f);
}

void THotelImpl::ChangeState(const EHotelState::TYPE state) {
  Leave();
  mState = state;
  Enter(state);
}

void THotelImpl::Leave() {
  if (mState == EHotelState::Results) LeaveResults();
  if (mState == EHotelState::Upgrade) LeaveUpgrade();
}

void THotelImpl::Enter(const EHotelState::TYPE state) {
  switch (state) {
    case EHotelState::Briefing:
      EnterBriefing();
      break;
    case EHotelState::Play:
      EnterPlay();
      break;
    case EHotelState::Results:
      EnterResults();
      break;
    case EHotelState::Upgrade:
      EnterUpgrade();
      break;
    case EHotelState::None:
    case EHotelState::Paused:
      break;
  }
}

// Briefing.

void THotelImpl::EnterBriefing() {
  gPanelFrames = kPanelFrames;
  // The panel opens at the start of the next frame, once the hotel screen
  // it covers is on the stack.
  ScheduleNow(&THotelImpl::ShowBriefing);
  mScreen.PlayList("InGameMenu");
}

void THotelImpl::UpdateBriefing(const float dt) {
  UpdatePlayer(dt);
  if (CountPanelFrame() || mScreen.IsOwnerDisabled()) {
    UpdateHud();
    return;
  }
  ChangeState(CanAffordUpgrade() ? EHotelState::Upgrade : EHotelState::Play);
}

// Play.

void THotelImpl::UpdatePlayer(const float dt) {
  if (mPlayer) mPlayer->Update(dt);
}

// The first entry into play starts the tutorial. A later one (back from
// the shop) must not move it on: the step shown would stay up under the
// next one, and the player would lose a step.
void THotelImpl::EnterPlay() {
  if (mTutorial && mTutorial->GetCurrentStep() < 0) mTutorial->NextStep(nullptr);
  mScreen.PlayList(mScreen.LevelName(mLevel));
}

// One frame of play, in the order the shift's rules are written in: the
// characters and arrivals, the HUD and the clock, the goal checks, the
// guests' requests, the fixtures and intruders, the pop-ups, the guests,
// the end of the shift, then the queued actions and the drawing order.
void THotelImpl::UpdatePlay(const float dt) {
  if (mScreen.IsOwnerDisabled()) {
    mState = EHotelState::Paused;
    return;
  }
  ShowStartBanner();
  mPress.WatchRightButton();
  UpdatePlayer(dt);
  if (mIgor) mIgor->Update(dt);
  SpawnCustomers();
  UpdateHud();
  // The clock stands while the tutorial shows a step.
  if (!HasTutorialStep()) {
    mTimeLeft -= dt;
    mElapsed += dt;
  }
  if (!mScreen.IsEndless()) {
    if (mEndOfShiftClip) mEndOfShiftClip->SetVisible(mTimeLeft < kEndOfShiftBanner);
    CheckGoals();
  }
  UpdateRequestQueues(dt);
  UpdateFixtures(dt);
  UpdatePointEffects(dt);
  UpdateGuests(dt);
  if (!mScreen.IsEndless() && IsOvertimeOver()) SendLaundryWaitersAway();
  if (IsShiftOver() && !mShiftEnding) {
    mShiftEnding = true;
    ScheduleResults(kResultsDelay);
  }
  DispatchPlayerAction();
  mErrands.DispatchServant();
  mTraps.remove_if([](const std::shared_ptr<THotelTrap>& trap) { return !trap->IsBusy(); });
  SortCharactersByDepth();
  RefreshTraps();
}

void THotelImpl::UpdatePointEffects(const float dt) {
  for (auto it = mPointEffects.begin(); it != mPointEffects.end();) {
    (*it)->Update(dt);
    it = (*it)->IsAlive() ? std::next(it) : mPointEffects.erase(it);
  }
}

// Outside the endless stage the shift is over once the last guest has
// left the hotel, the player carries no laundry back, and no guest is due
// any more or the clock is well past zero. The endless stage ends only by
// its health meter.
//
// Past that overtime mark a night no longer waits on a chore the player may
// not have learnt: laundry still carried holds it no more, and a guest that
// waits only for its laundry to be fetched leaves without it, unscored.
bool THotelImpl::IsShiftOver() const {
  if (mScreen.IsEndless()) return mHealth && mHealth->miLevel <= 0;
  if (!mCustomers.empty()) return false;
  if (IsOvertimeOver()) return true;
  if (mPlayer &&
      (mPlayer->HasKind(ERequestKind::Laundry) || mPlayer->HasKind(ERequestKind::LaundrySpecial)))
    return false;
  return mCustomerSchedule.empty();
}

bool THotelImpl::IsOvertimeOver() const { return mTimeLeft < kOvertime; }

void THotelImpl::SendLaundryWaitersAway() {
  const std::list<std::shared_ptr<THotelCustomer>> guests = mCustomers;
  for (const std::shared_ptr<THotelCustomer>& guest : guests)
    if (!guest->IsDone()) guest->LeaveWithoutLaundry();
}

// The results come once the delay is over and no menu covers the hotel:
// opened over the in-game menu they would be closed with it, and the
// player sent to the main menu.
void THotelImpl::ScheduleResults(const float delay) {
  const std::weak_ptr<THotel> self = mSelf;
  mCommandManager->AddCommand(
      [self] {
        const auto hotel = std::static_pointer_cast<THotelImpl>(self.lock());
        if (!hotel) return;
        if (hotel->mScreen.IsOwnerDisabled())
          hotel->ScheduleResults(kCoveredResultsRetry);
        else
          hotel->SetState(EHotelState::Results);
      },
      0.0f, delay);
}

// Paused.

void THotelImpl::UpdatePaused(float) {
  if (mScreen.IsOwnerDisabled()) return;
  // A return from a pause is not a new start of play: the level's music
  // plays again, but the tutorial stays on its step.
  mState = EHotelState::Play;
  mScreen.PlayList(mScreen.LevelName(mLevel));
}

// Results.

void THotelImpl::EnterResults() {
  gPanelFrames = kPanelFrames;
  ScheduleNow(&THotelImpl::ShowResults);
}

// The results panel's buttons lead on; only a panel closed otherwise
// leaves the hotel screen for the main menu.
void THotelImpl::UpdateResults(const float dt) {
  UpdatePlayer(dt);
  if (CountPanelFrame() || mScreen.IsOwnerDisabled()) {
    UpdateHud();
    return;
  }
  if (mResultsLeft) return;
  mResultsLeft = true;
  if (const std::shared_ptr<TMenuManager> menus = mScreen.Menus())
    menus->SwitchTo(EMenuId::ID_MAIN, {});
}

void THotelImpl::LeaveResults() { mScreen.PlayList(mScreen.LevelName(mLevel)); }

// Upgrade.

void THotelImpl::EnterUpgrade() {
  gPanelFrames = kPanelFrames;
  mHiddenButtons.clear();
  if (const std::shared_ptr<TGameBase> owner = mOwner.lock()) {
    for (const char* name : {"RetryButton", "PauseButton"}) {
      const std::shared_ptr<TButton> button = owner->FindButton(name);
      if (button && button->IsWidgetEnabled() && button->IsVisible()) {
        button->SetVisible(false);
        mHiddenButtons.push_back(button);
      }
    }
  }
  if (const std::shared_ptr<Kit::ClipBase> hud = mScreen.RootChild("HUD")) hud->SetVisible(false);
  // The keeper stops where he is: his queue goes without a sound, what he
  // carries is handed in on the spot, and he waits at the desk.
  CancelAllActions(true);
  OnTrashAction(true);
  OnLaundryAction(true);
  if (mPlayer) {
    mPlayer->PlaceAtNode(FindDef("StartDef"));
    mPlayer->SetActionAndDirection(ECharacterAction::Idle, ECharacterDirection::Right,
                                   ECharacterAction::None);
  }
  if (mIgor) {
    mIgor->PlaceAtNode(FindDef("IgorDef"));
    mIgor->SetAction(ECharacterAction::Idle, ECharacterAction::None);
  }
  // What the night has earned so far can be spent in the shop.
  BankPoints(PendingScore());
  if (const std::shared_ptr<TMenuManager> menus = mScreen.Menus())
    menus->ShowMenu(EMenuId::ID_UPGRADE_DIALOG, {});
  mScreen.PlayList("InGameMenu");
}

void THotelImpl::UpdateUpgrade(const float dt) {
  UpdatePlayer(dt);
  if (CountPanelFrame() || mScreen.IsOwnerDisabled()) {
    UpdateHud();
    return;
  }
  ChangeState(EHotelState::Play);
}

void THotelImpl::LeaveUpgrade() {
  // What was bought applies at once, as the bought levels at set-up.
  TShiftSetUp(*this).ApplyUpgrades();
  for (const std::shared_ptr<TButton>& button : mHiddenButtons) button->SetVisible(true);
  mHiddenButtons.clear();
  if (const std::shared_ptr<Kit::ClipBase> hud = mScreen.RootChild("HUD")) hud->SetVisible(true);
  if (const std::shared_ptr<TGameProfile> profile = mProfile.lock())
    mProfilePoints = profile->GetPointCount();
}
