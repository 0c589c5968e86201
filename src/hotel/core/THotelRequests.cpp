// The guests' request queues: what the shift keeps of every request a
// guest makes current, and the clock that drives them.
#include "hotel/core/THotelImpl.h"

#include "hotel/building/TRequest.h"

void THotelImpl::PushRequest(const std::string& name, const std::shared_ptr<TRequest>& request) {
  if (request) mRequestQueues[name].push_front(request);
}

std::shared_ptr<TRequest> THotelImpl::FindActiveRequest(const std::string& name) const {
  const auto queue = mRequestQueues.find(name);
  if (queue == mRequestQueues.end()) return nullptr;
  for (const std::shared_ptr<TRequest>& request : queue->second) {
    if (request->GetState() == ERequestState::Active) return request;
  }
  return nullptr;
}

// Only a queue's first active request runs its clock; the ones behind it
// wait. A callback may push or finish requests, so each queue is walked
// over a copy.
void THotelImpl::UpdateRequestQueues(const float dt) {
  for (auto& [name, queue] : mRequestQueues) {
    const std::deque<std::shared_ptr<TRequest>> requests = queue;
    for (const std::shared_ptr<TRequest>& request : requests) {
      request->Update(dt);
      if (request->GetState() == ERequestState::Active) break;
    }
  }
  for (auto& [name, queue] : mRequestQueues) {
    std::erase_if(queue,
                  [](const std::shared_ptr<TRequest>& request) { return request->IsFinished(); });
  }
}
