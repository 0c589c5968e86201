#include "hotel/characters/THotelCustomer.h"

#include "clip/ClipBase.h"
#include "hotel/building/TLuggageStore.h"
#include "hotel/building/TReception.h"

THotelCustomer::THotelCustomer(const std::shared_ptr<Kit::ClipBase>& clip,
                               const std::int32_t colorKind) {
  TCharacter::Init({}, {}, clip, nullptr);
  SetColorKind(colorKind);
}
