#pragma once

#include "hotel/building/TVisualRequest.h"

#include <cstdint>

// The request of a hotel shift: a visual request made together with its
// item.
class THotelRequest : public TVisualRequest {
 public:
  // A request with a new item of the kind, the request being the item's
  // source; the item is empty for a kind without a record.
  static std::shared_ptr<THotelRequest> Create(std::int32_t kind, float delay,
                                               const std::shared_ptr<IGame>& game,
                                               const std::shared_ptr<TCustomer>& requester);
  // A request about an item that exists already (a piece of luggage, the
  // cat), which keeps its own source.
  static std::shared_ptr<THotelRequest> CreateForItem(float delay,
                                                      const std::shared_ptr<IGame>& game,
                                                      const std::shared_ptr<TCustomer>& requester,
                                                      const std::shared_ptr<TItem>& item);
};
