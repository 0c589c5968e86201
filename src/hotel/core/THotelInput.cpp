// The player's pointer in the hotel: the order a press is offered around
// in (a marker, the press targets, a waiting guest to drag), the drag's
// moves and the release.
#include "hotel/core/THotelImpl.h"

#include "menu/TButton.h"

void THotelImpl::OnButton(const std::shared_ptr<TButton>& button) {
  if (button && button->mName == "RetryButton") OnRetry();
}

// The first of these that lies under the pointer takes the press: a queued
// action's marker, a request's plate, luggage, a trap, an intruder, a guest
// to catch, and last a waiting guest to drag.
bool THotelImpl::OnPress(const int x, const int y) {
  if (ToggleActionAtPointer(mActionQueue)) return true;
  mPress.Forget();
  mDrag.ForgetGuest();
  return mPress.PressRequestPlate(x, y) || mPress.PressLuggage(x, y) || mPress.PressTrap(x, y) ||
         mPress.PressIntruder(x, y) || mPress.PressCatchGuest(x, y) || mDrag.StartDrag(x, y);
}

void THotelImpl::OnDrag(const int x, const int y) {
  mDrag.Follow(x, y);
  mDrag.UpdateCustomerHover(x, y);
  mPress.UpdateLuggageHover(x, y);
}

void THotelImpl::OnRelease(const int x, const int y, const int button) {
  if (button != 0) return;
  mDrag.UpdateCustomerHover(x, y);
  if (mPress.ReleasePressTarget(x, y)) return;
  if (mDrag.GetDraggedGuest()) mDrag.DropGuest(x, y);
}
