#include "hotel/characters/THotelCustomer.h"

#include "clip/ClipBase.h"
#include "hotel/building/TLuggageStore.h"
#include "hotel/building/TReception.h"

THotelCustomer::THotelCustomer(std::shared_ptr<Kit::ClipBase> clip, const std::int32_t colorKind)
    : TCustomer(colorKind), mClip(std::move(clip)) {}
