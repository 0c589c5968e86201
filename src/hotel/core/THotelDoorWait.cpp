// Luggage brought up before its guest is in: the player waits at the door
// and hands it over once the guest has come in and asks for it. He waits
// only while the guest is still on its way to that room (walking, in the
// lift, or just in with its request about to start); a guest that is lost
// or leaves ends the wait, and the hand-over then fails as any other.
#include "hotel/core/THotelImpl.h"

#include "clip/ClipBase.h"
#include "hotel/building/THotelItem.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/building/TLuggage.h"
#include "hotel/building/TRequest.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/characters/THotelPlayer.h"
#include "hotel/core/ActionMarkers.h"

#include <cstdio>

bool THotelImpl::AwaitsHandOver(const std::shared_ptr<THotelRoom>& room) const {
  const auto guest =
      std::dynamic_pointer_cast<THotelCustomer>(room ? room->GetCustomer() : nullptr);
  if (!guest || !mPlayer || guest->GetRoomShared() != room) return false;
  // On its way the guest may still hold the request it had at the desk;
  // once in, the wait ends with the first request it asks.
  const std::shared_ptr<Kit::ClipBase> clip = guest->GetClip();
  const bool asks = clip && FindActiveRequest(clip->GetName());
  const ECustomerState::TYPE state = guest->GetState();
  const std::shared_ptr<TRequest> next = guest->GetCurrentRequest();
  const bool arriving =
      state == ECustomerState::GoingToRoom ||
      (!asks && (state == ECustomerState::InRoom || (state == ECustomerState::Request && next &&
                                                     next->GetState() == ERequestState::Waiting)));
  const std::shared_ptr<TLuggage> luggage = guest->GetLuggage();
  if (!arriving || !luggage) return false;
  for (const auto& slot : luggage->GetSlots())
    if (slot && slot->mbTaken && !slot->mbServed && mPlayer->HasItem(slot->mItem)) return true;
  return false;
}

// The wait is the room's action again, at the front of the queue: the
// player stands idle, so the dispatch looks at it every frame, and its
// marker still lets the player call it off.
void THotelImpl::WaitAtDoor(const std::shared_ptr<THotelRoom>& room) {
  if (!mActionQueue) return;
  char name[16];
  std::snprintf(name, sizeof name, "Room%02dDef", room->GetRoomNumber() % 100);
  auto action = std::make_shared<TAction>();
  action->msName = name;
  action->mMarker = ActionMarkers::Make(mScreen);
  if (const auto button = mButtons.find(std::wstring(action->msName.begin(), action->msName.end()));
      button != mButtons.end())
    action->mTarget = button->second;
  const std::weak_ptr<THotel> weak = mSelf;
  const std::weak_ptr<THotelRoom> target = room;
  const std::weak_ptr<TAction> self = action;
  action->mCallback = [weak, target, self] {
    const auto hotel = std::static_pointer_cast<THotelImpl>(weak.lock());
    if (!hotel) return;
    if (hotel->AwaitsHandOver(target.lock())) {
      // Still waiting, it is called off as a waiting action is: by the
      // right button or a clear.
      if (const auto waiting = self.lock()) waiting->mbStarted = false;
      return;
    }
    hotel->FinishAction(hotel->mActionQueue, [weak, target] {
      if (const auto shift = std::static_pointer_cast<THotelImpl>(weak.lock()))
        shift->ExecuteAction(target.lock());
    });
  };
  mActionQueue->push_front(action);
  LayoutActionMarkers(mActionQueue);
}
