/*
 * Holds the fixed table that ties each request kind to its category and name, and the lookup by
 * kind.
 */
#include "hotel/building/RequestKinds.h"

namespace {

constexpr std::int32_t kNone = ERequestCategory::None;
constexpr std::int32_t kLaundry = ERequestCategory::Laundry;
constexpr std::int32_t kCarry = ERequestCategory::Carry;
constexpr std::int32_t kService = ERequestCategory::Service;

}  // namespace

// The size is written here and in the header, and both must grow with a new row. A size larger
// than the rows would leave zeroed records at the end, with the kind of Luggage and a null name.
const std::array<sRequestKindInfo, 25> gRequestKinds = {{
    {ERequestKind::Luggage, kCarry, "Luggage"},
    {ERequestKind::Potion, kCarry, "Potion"},
    {ERequestKind::Drink, kCarry, "Drink"},
    {ERequestKind::Food, kCarry, "Food"},
    {ERequestKind::Book, kCarry, "Book"},
    {ERequestKind::Cash, kService, "Cash"},
    {ERequestKind::Gift, kCarry, "Gift"},
    {ERequestKind::Perfume, kCarry, "Perfume"},
    {ERequestKind::Charm, kCarry, "Charm"},
    {ERequestKind::Laundry, kLaundry, "Laundry"},
    {ERequestKind::LaundrySpecial, kLaundry, "LaundrySpecial"},
    {ERequestKind::Reception, kNone, "Reception"},
    {ERequestKind::Trap, kNone, "Trap"},
    {ERequestKind::IgorMess, kNone, "IgorMess"},
    {ERequestKind::IgorPool, kNone, "IgorPool"},
    {ERequestKind::Cat, kCarry, "Cat"},
    {ERequestKind::Granny, kNone, "Granny"},
    {ERequestKind::GrannyAnnoy, kNone, "GrannyAnnoy"},
    {ERequestKind::WakeUp, kService, "WakeUp"},
    {ERequestKind::Velvio, kService, "Velvio"},
    {ERequestKind::VelvioAnnoy, kNone, "VelvioAnnoy"},
    {ERequestKind::DevilAnnoy, kNone, "DevilAnnoy"},
    {ERequestKind::Yeti, kService, "Yeti"},
    {ERequestKind::Flasher, kService, "Flasher"},
    {ERequestKind::Sleepwalk, kNone, "Sleepwalk"},
}};

// Returns a pointer into the constant table, so the caller neither owns nor frees it, and must
// test for null before reading a kind that may come from outside the enum.
const sRequestKindInfo* FindRequestKindInfo(const std::int32_t kind) {
  for (const sRequestKindInfo& info : gRequestKinds) {
    if (info.kind == kind) return &info;
  }
  return nullptr;
}
