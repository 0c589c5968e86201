// The peddlers' traps as the guest sees them: the traps that block its
// floor, and the servant taking one away.
#include "hotel/building/RequestKinds.h"
#include "hotel/building/TRequest.h"
#include "hotel/characters/THotelCustomer.h"

#include <algorithm>

void THotelCustomer::AddTrap(const std::shared_ptr<THotelTrap>& trap) {
  if (!trap) return;
  const bool listed = std::any_of(mTraps.begin(), mTraps.end(),
                                  [&trap](const auto& each) { return each.lock() == trap; });
  if (!listed) mTraps.push_back(trap);
}

void THotelCustomer::OnIgorPlaced(const std::shared_ptr<THotelTrap>& trap) {
  std::erase_if(mTraps, [&trap](const auto& each) {
    const std::shared_ptr<THotelTrap> listed = each.lock();
    return !listed || listed == trap;
  });
  if (mCurrentRequest && CurrentRequestKind() == ERequestKind::Trap && mTraps.empty()) {
    if (!mCurrentRequest->IsFinished()) mCurrentRequest->Complete();
    return;
  }
  RemoveQueuedRequest(ERequestKind::Trap);
}
