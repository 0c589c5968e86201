// What the player does on reaching what a press took: a guest's luggage in
// the store, a cat, an old lady or a peddler, a trap, a sleepwalker. The
// action's name ("LuggageAt", "IntruderAt", "TrapAt", "CustomerAt" and the
// node's name) says which one.
#include "hotel/core/THotelImpl.h"

#include "clip/TGraph.h"
#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelItem.h"
#include "hotel/building/TLuggage.h"
#include "hotel/building/TLuggageStore.h"
#include "hotel/building/TRequest.h"
#include "hotel/characters/THotelCatIntruder.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/characters/THotelIntruder.h"
#include "hotel/characters/THotelPlayer.h"
#include "hotel/characters/THotelTrap.h"

namespace {

// Compares the whole name; a missing node matches nothing.
bool NamedAt(const std::shared_ptr<Kit::TGraphNode>& node, const std::string& name) {
  return node && node->mName == name;
}

}  // namespace

// Finds the target now and returns the action to run later. The target is held weakly, so one that
// is gone by then reaches its action as null. A name with no known prefix, or luggage without a
// store, gives an empty function.
std::function<void()> THotelImpl::TargetHandler(const std::string& name) {
  const std::weak_ptr<THotel> weak = mSelf;
  // Wraps a call so that it does nothing once the hotel is gone, and does not keep the hotel alive
  // while it waits.
  const auto bind = [weak](auto call) -> std::function<void()> {
    return [weak, call] {
      if (const auto hotel = std::static_pointer_cast<THotelImpl>(weak.lock())) call(*hotel);
    };
  };
  // rfind from position 0 tests only the start of the name. The 9 below is the length of
  // "LuggageAt", so "LuggageAtX" looks for the node "X"; the other prefixes are cut the same way.
  if (name.rfind("LuggageAt", 0) == 0 && mLuggageStore) {
    std::weak_ptr<TLuggage> luggage;
    for (const std::shared_ptr<TLuggageSlot>& slot : mLuggageStore->GetSlots())
      if (NamedAt(slot->mNode, name.substr(9))) luggage = slot->mLuggage;
    return bind([luggage](THotelImpl& hotel) { hotel.OnLuggageAction(luggage.lock()); });
  }
  if (name.rfind("TrapAt", 0) == 0) {
    std::weak_ptr<THotelTrap> trap;
    // An expired pointer means none found yet, so the first trap on the node wins.
    for (const std::shared_ptr<THotelTrap>& each : mTraps)
      if (trap.expired() && NamedAt(each->GetNode(), name.substr(6))) trap = each;
    return bind([weak, trap](THotelImpl& hotel) {
      const std::shared_ptr<THotelTrap> laid = trap.lock();
      // The callback locks hotel and trap anew, since either may be gone between this call and the
      // moment it runs.
      hotel.OnTrapAction(
          laid,
          [weak, trap] {
            if (const auto shift = std::static_pointer_cast<THotelImpl>(weak.lock()))
              shift->OnTrapRemoved(trap.lock());
          },
          laid ? laid->GetNode() : nullptr);
    });
  }
  if (name.rfind("IntruderAt", 0) == 0) {
    // The one the press took; else the one to be reached at that node.
    std::shared_ptr<THotelIntruder> intruder = GetPressedIntruder();
    for (const std::shared_ptr<THotelIntruder>& each : mIntruders)
      if (!intruder && NamedAt(each->GetTargetNode(), name.substr(10))) intruder = each;
    // A cat is picked up and carried as an item, while other intruders are sent away, hence the
    // separate action.
    if (const auto cat = std::dynamic_pointer_cast<THotelCatIntruder>(intruder)) {
      const std::weak_ptr<THotelCatIntruder> pet = cat;
      return bind([pet](THotelImpl& hotel) { hotel.OnCatAction(pet.lock()); });
    }
    const std::weak_ptr<THotelIntruder> target = intruder;
    return bind([weak, target](THotelImpl& hotel) {
      hotel.OnIntruderAction(target.lock(), [weak, target] {
        if (const auto shift = std::static_pointer_cast<THotelImpl>(weak.lock()))
          shift->OnIntruderSentAway(target.lock());
      });
    });
  }
  if (name.rfind("CustomerAt", 0) == 0) {
    // The guest comes from the press alone; the node in the name is not compared.
    const std::weak_ptr<THotelCustomer> guest = GetPressedCatchGuest();
    return bind([guest](THotelImpl& hotel) { hotel.OnCatchGuestAction(guest.lock()); });
  }
  return nullptr;
}

void THotelImpl::OnLuggageAction(const std::shared_ptr<TLuggage>& luggage) {
  const StepOnSuccess step(*this);
  if (!mPlayer) return;
  const std::shared_ptr<THotelCustomer> owner = luggage ? luggage->GetGuest() : nullptr;
  const std::shared_ptr<TLuggageSlot> place = owner ? owner->GetLuggageShared() : nullptr;
  // A place implies an owner and so a luggage, which is why luggage can be used unchecked after
  // the test for place.
  if (!mPlayer->HasFreeSlot() || !place || luggage->CountWaiting() == 0) return FailAction();
  const std::shared_ptr<THotelItem> piece = luggage->FindFirstWaiting();
  if (mPlayer->HasItem(piece)) return FailAction();
  GiveItemToPlayer(piece);
  luggage->TakeItem(piece);
  // One visit takes one piece, so the luggage stays in view until nothing in it waits any more.
  if (luggage->CountWaiting() == 0) place->HideLuggage();
}

void THotelImpl::OnCatAction(const std::shared_ptr<THotelCatIntruder>& cat) {
  const StepOnSuccess step(*this);
  if (!mPlayer || !cat) return;
  const std::shared_ptr<THotelItem> item = cat->GetItem();
  // Tested before Catch, so that a player with full hands does not catch a cat he cannot carry.
  if (!mPlayer->HasFreeSlot() || mPlayer->HasItem(item)) return FailAction();
  // A cat caught already is neither a failure nor handed over a second time.
  if (cat->IsCaught()) return;
  cat->Catch();
  // A cat on the run slips away: no cat is carried that is not caught.
  if (!cat->IsCaught()) return FailAction();
  GiveItemToPlayer(item);
}

// The request is read on arrival, not at the press: a guest who no longer sleepwalks by then makes
// the action fail, while a guest who is gone ends it quietly.
void THotelImpl::OnCatchGuestAction(const std::shared_ptr<THotelCustomer>& guest) {
  if (!guest) return;
  const std::shared_ptr<TRequest> request = guest->GetCurrentRequest();
  const std::shared_ptr<TItem> item = request ? request->GetItem() : nullptr;
  if (!item || item->miKind != ERequestKind::Sleepwalk) return FailAction();
  guest->OnSleepwalkerCaught();
}
