/*
 * Pairs a press with its release to give the player an action. The press tests walk the shift's
 * lists, store the first match that qualifies and return true, so the caller can stop asking.
 * ReleasePressTarget looks at the stored targets in a fixed order, deals with the first one set
 * and leaves the rest. Targets are held as shared pointers, so one that leaves the shift's lists
 * in between still exists at the release. Hover and the right button are polled separately and
 * change no stored target.
 */
#include "hotel/core/TPressTargets.h"

#include "clip/ClipBase.h"
#include "hotel/building/ClipImageHitTest.h"
#include "hotel/building/THotelItem.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/building/TLuggage.h"
#include "hotel/building/TLuggageStore.h"
#include "hotel/building/TVisualRequest.h"
#include "hotel/characters/THotelCatIntruder.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/characters/THotelHucksterIntruder.h"
#include "hotel/characters/THotelIntruder.h"
#include "hotel/characters/THotelPlayer.h"
#include "hotel/characters/THotelTrap.h"
#include "hotel/core/THotelImpl.h"
#include "menu/TButton.h"
#include "menu/TGameBase.h"
#include "widgets/WidgetManager.h"

#include <cstdio>
#include <string>

namespace {

float ScreenY(const std::shared_ptr<Kit::ClipBase>& clip) {
  return clip ? clip->GetWorldPosition().y : 0.0f;
}

}  // namespace

void TPressTargets::Reset() {
  Forget();
  mPressedCatchGuest.reset();
  // A button still held down across a reset counts as newly pressed at the next WatchRightButton.
  mRightButtonDown = false;
}

void TPressTargets::Forget() {
  mPressedLuggage.reset();
  mPressedTrap.reset();
  mPressedIntruder.reset();
  mPressedRequest.reset();
}

bool TPressTargets::PressRequestPlate(const int x, const int y) {
  for (const auto& guest : mShift.mCustomers) {
    const std::shared_ptr<THotelRoom> room = guest ? guest->GetRoomShared() : nullptr;
    const std::shared_ptr<TRequest> request = room ? guest->GetCurrentRequest() : nullptr;
    const auto shown = std::dynamic_pointer_cast<TVisualRequest>(request);
    // The cast also gives null for a request of another kind, so this one test skips guests
    // without a room, without a request or with nothing shown.
    if (!shown || !shown->IsVisible() || shown->IsFinished()) continue;
    const std::shared_ptr<Kit::ClipBase>& plate = room->GetRequestArea();
    if (!plate || !HitTestClipImage(x, y, plate)) continue;
    mPressedRequest = request;
    char name[16];
    // The remainder keeps the number to two digits: room 7 gives "Room07Def", and so would 107.
    std::snprintf(name, sizeof name, "Room%02dDef", room->GetRoomNumber() % 100);
    // The action is queued at the press already. Without a screen or a button none is queued, yet
    // the press still counts as taken.
    if (const std::shared_ptr<TGameBase> owner = mShift.mOwner.lock()) {
      if (const std::shared_ptr<TButton> button = owner->FindButton(name))
        mShift.QueueAction(name, button, nullptr);
    }
    return true;
  }
  return false;
}

bool TPressTargets::PressLuggage(const int x, const int y) {
  for (const auto& guest : mShift.mCustomers) {
    const std::shared_ptr<TLuggage> luggage = guest ? guest->GetLuggage() : nullptr;
    if (!luggage || !luggage->HitTest(x, y)) continue;
    const std::shared_ptr<Kit::ClipBase>& icon = luggage->GetIconClip();
    if (!icon || !icon->IsVisible()) continue;
    mPressedLuggage = luggage;
    return true;
  }
  return false;
}

bool TPressTargets::PressTrap(const int x, const int y) {
  for (const auto& trap : mShift.mTraps) {
    // A trap that is not busy lets the press through to whatever is tested next.
    if (!trap || !trap->HitTest(static_cast<float>(x), static_cast<float>(y)) || !trap->IsBusy())
      continue;
    mPressedTrap = trap;
    return true;
  }
  return false;
}

// A pressed peddler is only marked: his trap is what the player deals
// with, so the search goes on to whatever else lies under the pointer.
bool TPressTargets::PressIntruder(const int x, const int y) {
  for (const auto& intruder : mShift.mIntruders) {
    if (!intruder || (intruder->IsMoving() && !intruder->IsClickableWhileMoving()) ||
        !intruder->HitTest(x, y))
      continue;
    const auto cat = std::dynamic_pointer_cast<THotelCatIntruder>(intruder);
    // A cat is judged by whether it still roams uncaught; any other intruder needs a node, since
    // the release sends the player there.
    const bool qualifies = cat ? IsCatUntargeted(*cat) : intruder->GetTargetNode() != nullptr;
    if (!qualifies) continue;
    if (const auto huckster = std::dynamic_pointer_cast<THotelHucksterIntruder>(intruder)) {
      THotelHucksterIntruder::SetActive(true, huckster);
      continue;
    }
    mPressedIntruder = intruder;
    intruder->Deactivate();
    return true;
  }
  return false;
}

// A cat not picked yet runs free; picking it parks it.
bool TPressTargets::IsCatUntargeted(const THotelCatIntruder& cat) {
  return cat.IsRoaming() && !cat.IsCaught();
}

bool TPressTargets::PressCatchGuest(const int x, const int y) {
  // Forget leaves this target alone, so a guest still held from an earlier press must not be
  // replaced before his release.
  if (mPressedCatchGuest) return false;
  for (const auto& guest : mShift.mCustomers) {
    if (!guest || guest->GetState() != ECustomerState::SpecialAction || !guest->HitTest(x, y))
      continue;
    mPressedCatchGuest = guest;
    return true;
  }
  return false;
}

void TPressTargets::UpdateLuggageHover(const int x, const int y) {
  std::shared_ptr<TLuggage> best;
  float bestY = 0.0f;
  for (const auto& guest : mShift.mCustomers) {
    const std::shared_ptr<TLuggageSlot> place = guest ? guest->GetLuggageShared() : nullptr;
    const std::shared_ptr<TLuggage> luggage = place ? place->mLuggage : nullptr;
    if (!luggage || !luggage->GetIconClip() || !luggage->HitTest(x, y)) continue;
    const float luggageY = ScreenY(luggage->GetIconClip());
    // A larger y is lower on the screen, so of two icons under the pointer at 300 and 420 the one
    // at 420 wins; on a tie the earlier guest's stays. The test on best lets the first hit in
    // whatever its y.
    if (!best || luggageY > bestY) {
      best = luggage;
      bestY = luggageY;
    }
  }
  // Every guest's luggage is set again, so what was lit before goes dark; with no hit best is null
  // and matches none.
  for (const auto& guest : mShift.mCustomers) {
    const std::shared_ptr<TLuggageSlot> place = guest ? guest->GetLuggageShared() : nullptr;
    if (place && place->mLuggage) place->mLuggage->SetHighlight(place->mLuggage == best);
  }
}

// The press target set by the press, if any, queues its action now that
// the button is let go over it; each target is dropped either way, once its
// action (bound to it) is queued.
bool TPressTargets::ReleasePressTarget(const int x, const int y) {
  // Nothing to queue here, as the press did that; the release is just used up so that it reaches
  // no other target.
  if (mPressedRequest) {
    mPressedRequest.reset();
    return true;
  }
  if (const std::shared_ptr<TLuggage> luggage = mPressedLuggage) {
    ReleaseLuggage(luggage, x, y);
    mPressedLuggage.reset();
    return true;
  }
  if (mPressedTrap) {
    const std::shared_ptr<THotelTrap> trap = mPressedTrap;
    // A trap whose release was already asked for gets no second action.
    if (trap->HitTest(static_cast<float>(x), static_cast<float>(y)) && trap->IsBusy() &&
        !trap->IsReleaseRequested())
      mShift.QueueTrapAction("Trap", "", trap, trap->GetNode());
    mPressedTrap.reset();
    return true;
  }
  if (mPressedIntruder) {
    const std::shared_ptr<THotelIntruder> intruder = mPressedIntruder;
    if (intruder->HitTest(x, y)) {
      // Asked for again because the node seen at the press may be gone by now.
      if (const auto node = intruder->GetTargetNode())
        mShift.QueueCharacterAction("Intruder", "", intruder, node);
    }
    mPressedIntruder.reset();
    // The press held the cat; let go elsewhere, or refused, it runs on.
    mShift.LetHeldCatGo(std::dynamic_pointer_cast<THotelCatIntruder>(intruder));
    return true;
  }
  if (mPressedCatchGuest) {
    const std::shared_ptr<THotelCustomer> guest = mPressedCatchGuest;
    if (guest->HitTest(x, y)) {
      if (const auto node = guest->GetNextNode())
        mShift.QueueCharacterAction("Customer", "", guest, node);
    }
    mPressedCatchGuest.reset();
    return true;
  }
  return false;
}

// Luggage whose every piece the player already carries gives him nothing
// to fetch.
void TPressTargets::ReleaseLuggage(const std::shared_ptr<TLuggage>& luggage, const int x,
                                   const int y) {
  if (!luggage->HitTest(x, y)) return;
  const std::shared_ptr<THotelCustomer> owner = luggage->GetGuest();
  const std::shared_ptr<TLuggageSlot> place = owner ? owner->GetLuggageShared() : nullptr;
  // Things may have changed since the press: the owner's slot must still hold this very luggage
  // and have a node to walk to.
  if (!place || place->mLuggage != luggage || !place->mNode) return;
  // Starts false without a player, so the luggage is queued then. One of two pieces carried still
  // queues; both carried, or no slots at all, does not.
  bool allCarried = mShift.mPlayer != nullptr;
  for (const auto& slot : luggage->GetSlots())
    allCarried = allCarried && slot && slot->mItem && mShift.mPlayer->HasItem(slot->mItem);
  if (allCarried) return;
  mShift.QueueLuggageAction("Luggage", "", luggage, place->mNode);
}

// Each change of the right button, down and up again, calls off every
// queued action.
void TPressTargets::WatchRightButton() {
  const std::shared_ptr<TGameBase> owner = mShift.mOwner.lock();
  const Kit::WidgetManager* widgets = owner ? owner->GetWidgetManager() : nullptr;
  if (!widgets) return;
  const bool down = widgets->IsRightButtonDown();
  if (down == mRightButtonDown) return;
  // Noted before the queue is looked at, so a change seen with an empty queue does not call off
  // actions queued later.
  mRightButtonDown = down;
  if (mShift.mActionQueue && !mShift.mActionQueue->empty()) mShift.CancelAllActions(false);
}
