/*
 * Turns a request's start, complete and cancel events into changes of one visible flag, each
 * change running the subclass hook and then the bound callback.
 */
#include "hotel/building/TVisualRequest.h"

TVisualRequest::~TVisualRequest() {
  mOnHide = nullptr;
  mOnShow = nullptr;
}

bool TVisualRequest::Init(const std::shared_ptr<TRequest>& self, const std::shared_ptr<IGame>& game,
                          const std::shared_ptr<TCustomer>& requester,
                          const std::shared_ptr<TItem>& item, const float delay) {
  const bool done = TRequest::Init(self, game, requester, item, delay);
  // Set directly, so a request that was visible fires no hide callback here; mbHideOnEnd keeps its
  // value.
  mbVisible = false;
  mbShowOnStart = false;
  return done;
}

void TVisualRequest::SetVisible(const bool visible) {
  if (visible == mbVisible) return;
  // Stored first, so a callback that sets the same value again returns early.
  mbVisible = visible;
  if (visible)
    FireShow();
  else
    FireHide();
}

// A start callback that already ended the request leaves it unshown.
void TVisualRequest::FireStart() {
  TRequest::FireStart();
  if (mbShowOnStart && !IsFinished()) SetVisible(true);
}

void TVisualRequest::FireComplete() {
  if (mbHideOnEnd) SetVisible(false);
  TRequest::FireComplete();
}

void TVisualRequest::FireCancel() {
  if (mbHideOnEnd) SetVisible(false);
  TRequest::FireCancel();
}

void TVisualRequest::FireShow() {
  OnShown();
  // The copy keeps the function alive if the callback replaces mOnShow while it runs.
  const RequestCallback callback = mOnShow;
  if (callback) callback(mSelf.lock());
}

void TVisualRequest::FireHide() {
  OnHidden();
  const RequestCallback callback = mOnHide;
  if (callback) callback(mSelf.lock());
}
