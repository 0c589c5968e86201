// Every point of a shift: combo runs, the pending score and its banking,
// the fast-service bonus, the services' rules and the pop-ups that show
// them.
#include "hotel/core/THotelImpl.h"

#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelItem.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/building/TRequest.h"
#include "hotel/characters/THotelCatIntruder.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/characters/THotelGrannyIntruder.h"
#include "hotel/characters/THotelPlayer.h"
#include "hotel/core/THotelPointEffect.h"
#include "hotel/core/TPatience.h"
#include "hotel/core/config/ConfigText.h"
#include "hotel/core/config/THotelConfig.h"
#include "hotel/core/config/THotelConfigs.h"
#include "hotel/core/config/TConfig.h"
#include "hotel/core/config/TSet.h"
#include "hotel/core/config/TUpgrade.h"
#include "hotel/core/config/TUpgradeConfig.h"

#include "clip/ClipBase.h"
#include "profile/TGameProfile.h"

#include <cmath>

namespace {

const Kit::Color kWhite(255, 255, 255, 255);
const Kit::Color kGreen(0, 255, 0, 255);
const Kit::Color kOrange(255, 128, 0, 255);
const Kit::Color kRed(255, 0, 0, 255);

// Lives as long as the program, so Rules() can return a reference to it when there is no
// configuration.
const TShiftRules kDefaultRules;

}  // namespace

// The reference points into mConfig when there is one, so it must not be kept beyond the
// configuration's life.
const TShiftRules& THotelImpl::Rules() const { return mConfig ? mConfig->mRules : kDefaultRules; }

// Counts how many times in a row the same kind was scored; another kind starts again at 1. The
// kinds A, A, B, A give 1, 2, 1, 1. The best run is kept for the results panel.
std::int32_t THotelImpl::CountCombo(const std::int32_t kind) {
  if (kind != mComboKind) {
    mComboKind = kind;
    mComboRun = 0;
  }
  ++mComboRun;
  mBestComboRun = std::max(mBestComboRun, mComboRun);
  return mComboRun;
}

// Points first go to the player's pending score. In the Upgrade state they are banked at once, and
// BankPoints takes them off again: 50 points raise miScore by 50 and lower it by 50, leaving the
// banked totals 50 higher. BankPoints refreshes the display itself, so UpdateHud is called
// directly only in the other case.
void THotelImpl::AddToScore(const std::int32_t points) {
  if (mPlayer) mPlayer->miScore += points;
  if (mState == EHotelState::Upgrade)
    BankPoints(points);
  else
    UpdateHud();
}

void THotelImpl::AddPoints(const std::int32_t points) { AddToScore(points); }

// Without a current profile the points still count for the shift; only
// the profile's record of them is skipped.
void THotelImpl::BankPoints(const std::int32_t points) {
  // Two totals move together: the points banked in this shift, and the total that is written to
  // the profile.
  mPointsBanked += points;
  mProfilePoints += points;
  if (const std::shared_ptr<TGameProfile> profile = mProfile.lock())
    profile->SetPointCount(mProfilePoints);
  // Moves the points out of the pending score; without this the display, which adds pending to
  // banked, would count them twice.
  if (mPlayer) mPlayer->miScore -= points;
  UpdateHud();
}

// Pays the bonus only below the time limit, so a service taking exactly fastServiceSeconds earns
// nothing, and only if the request has never expired. The popup is optional; the points are added
// without it.
void THotelImpl::AwardFastService(const float elapsed, const std::shared_ptr<TRequest>& request,
                                  const std::shared_ptr<THotelPointEffect>& popup) {
  const TShiftRules& rules = Rules();
  if (!(elapsed < rules.fastServiceSeconds) || !request || request->GetExpireCount() != 0) return;
  if (popup) popup->AddPointsAndText(rules.fastServicePoints, 9, kOrange);
  AddPoints(rules.fastServicePoints);
}

// Counts the combo step and shows the points but does not add them: the caller must pass the
// result to AddPoints. With a base of 10, the third service of a kind in a row returns 30 and
// shows the times-3 form.
std::int32_t THotelImpl::ScoreCombo(const std::int32_t kind, const std::int32_t base,
                                    const std::int32_t event,
                                    const std::shared_ptr<THotelPointEffect>& popup) {
  const std::int32_t run = CountCombo(kind);
  const std::int32_t points = base * run;
  if (popup) {
    if (run > 1)
      popup->AddPointsAndTextTimes(points, run, event, kWhite);
    else
      popup->AddPointsAndText(points, event, kWhite);
  }
  return points;
}

// The checkout points grow with the combo, while the tip and the upgrade bonus do not. Take a base
// of 20 on a run of 2, patience level 3, 5 points a tip, a factor of 2 for Dracula and one upgrade
// value of 2.9: that is 40, plus 3 * 5 * 2 + 2 = 32, so 72 points are added. The popup shows 40
// and 32 as separate entries.
void THotelImpl::ScoreCheckout(const std::shared_ptr<TCustomer>& guest,
                               const std::shared_ptr<THotelPointEffect>& popup) {
  const TShiftRules& rules = Rules();
  const std::int32_t base = ScoreCombo(ERequestKind::Cash, rules.checkoutPoints, 11, popup);
  const std::shared_ptr<TPatience> patience = guest ? guest->GetPatience() : nullptr;
  std::int32_t tip = (patience ? patience->miLevel : 0) * rules.tipPoints;
  const auto config =
      guest ? std::dynamic_pointer_cast<THotelCustomerConfig>(guest->GetConfig()) : nullptr;
  // A guest without patience has a tip of 0, so the factor changes nothing for him.
  if (config && config->msTag == "Dracula") tip *= rules.draculaTipFactor;
  // Each upgrade's bonus is a whole number of points; their sum, with the
  // tip, is held at the ends of the points' range.
  double bonus = 0.0;
  if (mConfig) {
    for (const auto& [name, upgradeable] : mConfig->mUpgradeConfigs) {
      const std::shared_ptr<TUpgrade> current = upgradeable->GetCurrentUpgrade();
      if (!current) continue;
      const std::shared_ptr<TValueSet>& values = current->GetValueSet();
      // The bonus is the fourth value of the upgrade's set; shorter sets add nothing.
      if (values && values->mValues.size() > 3) bonus += std::trunc(values->mValues[3]);
    }
  }
  const std::int32_t extra = SaturatedWholeNumber(tip + bonus);
  // The sum is formed as a double, so that two large whole numbers cannot overflow before they are
  // held in range.
  AddPoints(SaturatedWholeNumber(static_cast<double>(base) + extra));
  if (popup) popup->AddPointsAndText(extra, 18, kGreen);
}

// The stay itself earns nothing: the points came with the services.
void THotelImpl::OnCustomerServed(const std::shared_ptr<THotelCustomer>& guest) {
  ++mGuestsServed;
  const std::shared_ptr<THotelRoom> room = guest ? guest->GetRoomShared() : nullptr;
  // These stars reach the profile only in FillResults, on a win or an endless stage.
  if (room) mStarsCollected += room->CountStars();
  if (guest) RemoveIntruder(guest->GetCat());
  if (room) CollectStarEffect(room);
  UpdateHud();
  RefreshTraps();
}

void THotelImpl::OnCustomerLost(const std::shared_ptr<THotelCustomer>& guest) {
  ++mGuestsLost;
  const std::int32_t lost = Rules().customerLostPoints;
  // The rule's value is added as it stands, so its sign decides what happens to the score. The
  // same amount is summed in mLostPoints for the results panel.
  AddPoints(lost);
  mLostPoints += lost;
  if (const std::shared_ptr<THotelPointEffect> popup = CreatePointEffectAtCustomer(guest))
    popup->AddPointsAndText(lost, 21, kRed);
  // The hotel's health loses a heart (firing its particles): without it
  // the endless stage could never end.
  if (mHealth) mHealth->SetLevel(mHealth->miLevel - 1);
  if (const std::shared_ptr<THotelCatIntruder> cat = guest ? guest->GetCat() : nullptr) {
    // The local pointer keeps the cat alive after its removal from the intruders, so its item can
    // still be looked up and taken off the player's tray.
    RemoveIntruder(cat);
    if (mPlayer && cat->GetItem() && mPlayer->HasItem(cat->GetItem()))
      mPlayer->RemoveItem(cat->GetItem());
  }
  // The old lady at a lost guest's door has nobody left to pester.
  if (const std::shared_ptr<THotelGrannyIntruder> granny =
          FindGrannyAt(guest ? guest->GetRoomShared() : nullptr))
    granny->Act();
  RefreshTraps();
}

// Returns nullptr when the pop-up cannot be created. Only a working one is registered with the
// hotel, and callers test the result before adding text.
std::shared_ptr<THotelPointEffect> THotelImpl::CreatePointEffect(const float x, const float y) {
  const std::shared_ptr<THotelPointEffect> effect =
      THotelPointEffect::CreateDefault(std::static_pointer_cast<IGame>(mSelf.lock()), x, y, 0);
  if (effect) AddPointEffect(effect);
  return effect;
}

std::shared_ptr<THotelPointEffect> THotelImpl::CreatePointEffectAtRoom(
    const std::shared_ptr<THotelRoom>& room) {
  const std::shared_ptr<Kit::ClipBase> clip = room ? room->GetDefinitionClip() : nullptr;
  // A room without a clip still gets a pop-up, at the default position.
  const Kit::KitVector2 at = clip ? clip->GetWorldPosition() : Kit::KitVector2();
  return CreatePointEffect(at.x, at.y);
}

// At the guest's room when it has one, else where the guest stands.
std::shared_ptr<THotelPointEffect> THotelImpl::CreatePointEffectAtCustomer(
    const std::shared_ptr<TCustomer>& customer) {
  const auto guest = std::dynamic_pointer_cast<THotelCustomer>(customer);
  // The cast to a hotel guest may fail; the pop-up then falls back to the clip of the plain
  // customer.
  if (const std::shared_ptr<THotelRoom> room = guest ? guest->GetRoomShared() : nullptr)
    return CreatePointEffectAtRoom(room);
  const std::shared_ptr<Kit::ClipBase> clip = customer ? customer->GetClip() : nullptr;
  const Kit::KitVector2 at = clip ? clip->GetWorldPosition() : Kit::KitVector2();
  return CreatePointEffect(at.x, at.y);
}
