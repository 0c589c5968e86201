// What the monsters' behaviours ask of the shift: the Frankenstein that
// blocks a walker, and the combing service.
#include "hotel/core/THotelImpl.h"

#include "hotel/building/THotelRoom.h"
#include "hotel/building/TRequest.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/characters/THotelPlayer.h"
#include "hotel/core/THotelPointEffect.h"
#include "hotel/core/config/TShiftRules.h"

namespace {

const Kit::Color kWhite(255, 255, 255, 255);
// The pop-up text of a combed yeti.
constexpr std::int32_t kCombingEvent = 16;

}  // namespace

// Returns one guest, not a collection: the first in mCustomers' order that is a Frankenstein in
// the Request state and whose next node is the given one. No match, or an empty node, gives
// nullptr.
std::shared_ptr<THotelCustomer> THotelImpl::CollectRequestingCustomers(
    const std::shared_ptr<Kit::TGraphNode>& node) {
  if (!node) return nullptr;
  for (const std::shared_ptr<THotelCustomer>& guest : mCustomers)
    if (guest && guest->IsFrankenstein() && guest->GetState() == ECustomerState::Request &&
        guest->GetNextNode() == node)
      return guest;
  return nullptr;
}

// OnCombing runs at once, but points and completion wait until the player has turned. Without a
// player it stops after OnCombing and leaves the request open.
void THotelImpl::StartCombing(const std::shared_ptr<THotelCustomer>& guest,
                              const std::shared_ptr<TRequest>& request) {
  if (!guest) return;
  guest->OnCombing();
  if (!mPlayer) return;
  const std::shared_ptr<THotelRoom> room = guest->GetRoomShared();
  // The stored callback holds the hotel weakly and does nothing once it is gone; guest and request
  // are held strongly until the turn ends.
  const std::weak_ptr<THotelImpl> weak = std::static_pointer_cast<THotelImpl>(mSelf.lock());
  mPlayer->TurnTowards(room ? room->GetCustomerSlot() : nullptr, [weak, guest, request] {
    if (const std::shared_ptr<THotelImpl> hotel = weak.lock()) hotel->OnCombingDone(guest, request);
  });
}

// Pays a flat servicePoints and bypasses CountCombo, so combing neither extends nor breaks a combo
// run.
void THotelImpl::OnCombingDone(const std::shared_ptr<THotelCustomer>& guest,
                               const std::shared_ptr<TRequest>& request) {
  if (const std::shared_ptr<THotelPointEffect> popup = CreatePointEffectAtCustomer(guest))
    popup->AddPointsAndText(Rules().servicePoints, kCombingEvent, kWhite);
  AddPoints(Rules().servicePoints);
  if (request) request->Complete();
}
