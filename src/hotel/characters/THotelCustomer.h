#pragma once

#include "hotel/characters/TCustomer.h"

#include <memory>

class TLuggageSlot;
namespace Kit {
class ClipBase;
}

// A guest of the hotel. So far it is what the reception desk and the
// luggage store deal with: its clip (which carries its luggage), the desk
// place it is seated at and the store slot its luggage is parked in. Its
// walking, requests and states come with the guests' own behaviour.
class THotelCustomer : public TCustomer {
 public:
  // The guest on its clip, in its colour kind.
  explicit THotelCustomer(const std::shared_ptr<Kit::ClipBase>& clip, std::int32_t colorKind = 0);

  // Seats the guest at a desk place: the place it holds (the customer's
  // own) until it runs the place's release.
  void PlaceInReception(const std::shared_ptr<TReceptionSlot>& place) { SetPlace(place); }
  // The store slot its luggage is parked in; held weakly, the store owns it.
  void SetLuggage(const std::shared_ptr<TLuggageSlot>& place) { mLuggagePlace = place; }
  std::shared_ptr<TLuggageSlot> GetLuggageShared() const { return mLuggagePlace.lock(); }

 private:
  std::weak_ptr<TLuggageSlot> mLuggagePlace;
};
