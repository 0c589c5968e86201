// A guest leaving the hotel for good: it takes its luggage out of the
// player's hands and off the rack, says goodbye, drops what it asked for,
// plays its leaving animation and, when it had a room, waits for the room
// to be cleaned; its cat goes with it.
#include "hotel/building/THotelItem.h"
#include "hotel/building/TLuggage.h"
#include "hotel/building/TLuggageStore.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/characters/THotelPlayer.h"
#include "hotel/core/IGame.h"
#include "hotel/core/config/THotelConfigs.h"

#include "menu/ClipAnimationHelpers.h"
#include "menu/TGameBase.h"

void THotelCustomer::OnLeaveHotel() {
  const std::shared_ptr<IGame> game = GetGame();
  if (const std::shared_ptr<THotelPlayer> player = game ? game->GetPlayer() : nullptr;
      player && mLuggage)
    for (std::size_t i = 0; i < mLuggage->GetSlots().size(); ++i)
      if (const std::shared_ptr<THotelItem> piece = mLuggage->GetSlotItem(i))
        player->RemoveItem(piece);
  if (const std::shared_ptr<TLuggageSlot> place = mLuggagePlace.lock()) place->Release();
  mLuggagePlace.reset();
  if (const std::shared_ptr<TGameBase> screen = game ? game->GetOwner() : nullptr)
    screen->PlaySound("SOUND_GM_EVENT_CUSTOMER_LEAVE");
  Kit::PauseClipAnimation(Kit::FindImageClip(GetAnimationClip(), true));
  CancelCurrent(false, true);
  const std::weak_ptr<THotelCustomer> weak = GetSharedThis();
  PlayAnimationThen(GetAnimationClip(), [weak] {
    if (const auto guest = weak.lock()) guest->OnLeaveAnimationDone();
  });
  if (GetRoomShared()) StartLaundryRequest();
  ReleaseCat();
}

std::int32_t THotelCustomer::GetOccupancy() const {
  const std::shared_ptr<THotelCustomerConfig> config = GetHotelConfig();
  return config ? config->miOccupancy : 1;
}
