/*
 * Puts a request ahead of the one in progress, saving the interrupted one at the front of the
 * queue, and ends the Granny requests, queued or running, once the visit is over.
 */
#include "hotel/building/RequestKinds.h"
#include "hotel/building/TRequest.h"
#include "hotel/characters/THotelCustomer.h"

#include <algorithm>

void THotelCustomer::InterruptWithRequest(const std::int32_t kind, const float delay) {
  if (mCurrentRequest && !mCurrentRequest->IsFinished()) {
    // The kind is read before Cancel, because CloseRequest clears mCurrentRequest; a delay of 0.5
    // is saved as 0.51.
    const TRequestConfig entry(CurrentRequestKind(), delay + 0.01f, 1.0f);
    mbSuppressNextRequest = true;
    mbSelfCancelled = false;
    mCurrentRequest->Cancel();
    mbSuppressNextRequest = mbSelfCancelled = false;
    mRequestQueue.push_front(entry);
  }
  StartRequestNow(kind, delay);
}

void THotelCustomer::OnGrannyVisit() {
  InterruptWithRequest(ERequestKind::Granny, 0.5f);
  UpdateRequestSpeed();
}

void THotelCustomer::OnGrannyGone() {
  std::erase_if(mRequestQueue,
                [](const TRequestConfig& entry) { return entry.miKind == ERequestKind::Granny; });
  UpdateRequestSpeed();
  if (mCurrentRequest && CurrentRequestKind() == ERequestKind::Granny &&
      !mCurrentRequest->IsFinished())
    mCurrentRequest->Complete();
}
