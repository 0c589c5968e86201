#include "hotel/building/TRequest.h"
#include "hotel/core/THotelImpl.h"

#include <algorithm>
#include <vector>

void THotelImpl::PushRequest(const std::string& name, const std::shared_ptr<TRequest>& request) {
  if (request) mRequestQueues[name].push_front(request);
}

void THotelImpl::UpdateRequestQueues(const float dt) {
  for (auto& [name, queue] : mRequestQueues) {
    // A request's hooks push new requests to the front of its own queue
    // (an expiry that loses the guest, a self-cancel that opens the next
    // request): the walk goes over the queue as it stood.
    const std::vector<std::shared_ptr<TRequest>> snapshot(queue.begin(), queue.end());
    for (const std::shared_ptr<TRequest>& request : snapshot) {
      request->Update(dt);
      if (request->GetState() == ERequestState::Active) break;
    }
  }
  for (auto& [name, queue] : mRequestQueues)
    std::erase_if(queue, [](const std::shared_ptr<TRequest>& r) { return r->IsFinished(); });
}
