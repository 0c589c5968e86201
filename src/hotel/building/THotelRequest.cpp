/*
 * Makes shared requests and initialises each with its item, new or given.
 */
#include "hotel/building/THotelRequest.h"

#include "hotel/building/THotelItem.h"

std::shared_ptr<THotelRequest> THotelRequest::Create(const std::int32_t kind, const float delay,
                                                     const std::shared_ptr<IGame>& game,
                                                     const std::shared_ptr<TCustomer>& requester) {
  // The request must exist before the item, which takes it as its source; the item therefore
  // receives a request on which Init has not yet run.
  auto request = std::make_shared<THotelRequest>();
  const std::shared_ptr<THotelItem> item =
      THotelItem::Create(kind, game, request, nullptr, nullptr);
  // The request is initialised and returned even when the item is empty.
  request->Init(request, game, requester, item, delay);
  return request;
}

std::shared_ptr<THotelRequest> THotelRequest::CreateForItem(
    const float delay, const std::shared_ptr<IGame>& game,
    const std::shared_ptr<TCustomer>& requester, const std::shared_ptr<TItem>& item) {
  auto request = std::make_shared<THotelRequest>();
  request->Init(request, game, requester, item, delay);
  return request;
}
