/*
 * Builds the hotel's pop-ups and turns a point event number into the id of its text. The number is
 * a plain index into kEventTexts, so the table's order is a contract with the code that raises
 * events: the constants in the header and the bare numbers passed by the scoring and serving code.
 * Inserting an entry anywhere but at the end would shift the texts of the events after it.
 * Creation goes through the static methods, which hand out a pop-up only once its Init has
 * succeeded.
 */
#include "hotel/core/THotelPointEffect.h"

#include <array>

namespace {

// By point event.
constexpr std::array<const char*, 24> kEventTexts = {"COMMON_LUGGAGE_POINTS",
                                                     "COMMON_MEALS_POINTS",
                                                     "COMMON_DRINKS_POINTS",
                                                     "COMMON_LABORATORY_POINTS",
                                                     "COMMON_PERFUME_POINTS",
                                                     "COMMON_CHARM_POINTS",
                                                     "COMMON_LAUNDRY_POINTS",
                                                     "COMMON_BOOKS_POINTS",
                                                     "COMMON_TRASH_POINTS",
                                                     "COMMON_FAST_SERVICE_POINTS",
                                                     "COMMON_COLOR_MACHING_POINTS",
                                                     "COMMON_CHECKOUT_POINTS",
                                                     "COMMON_IGOR_POINTS",
                                                     "COMMON_SLEEPWALK_POINTS",
                                                     "COMMON_GIFT_POINTS",
                                                     "COMMON_WAKINGUP_POINTS",
                                                     "COMMON_COMBING_POINTS",
                                                     "COMMON_FLASHER_POINTS",
                                                     "COMMON_TIP_POINTS",
                                                     "COMMON_GOAL_REACHED_POINTS",
                                                     "COMMON_EXPERT_REACHED_POINTS",
                                                     "COMMON_CUSTOMER_LOST_POINTS",
                                                     "COMMON_GO",
                                                     "COMMON_CAT"};

}  // namespace

// Init is given the effect's own shared pointer, so the object has to be owned by one before Init
// runs. When Init fails the local pointer is dropped and the caller gets nullptr, which it must
// check for.
std::shared_ptr<THotelPointEffect> THotelPointEffect::Create(const std::shared_ptr<IGame>& owner,
                                                             const std::string& templateName,
                                                             const std::int32_t mode, const float x,
                                                             const float y) {
  auto effect = std::make_shared<THotelPointEffect>();
  if (!effect->Init(effect, owner, x, y, templateName, mode)) return nullptr;
  return effect;
}

// The mode comes last here but before the coordinates in Create; mind the order when changing a
// call from one to the other.
std::shared_ptr<THotelPointEffect> THotelPointEffect::CreateDefault(
    const std::shared_ptr<IGame>& owner, const float x, const float y, const std::int32_t mode) {
  return Create(owner, "PointEffect", mode, x, y);
}

// Event 19 gives COMMON_GOAL_REACHED_POINTS and 23, the last entry, COMMON_CAT; -1 or 24 gives
// UNKNOWN. The range is checked on the signed value, before the cast to an unsigned index.
std::string THotelPointEffect::GetTextId(const std::int32_t event) const {
  if (event < 0 || event >= static_cast<std::int32_t>(kEventTexts.size())) return "UNKNOWN";
  return kEventTexts[static_cast<std::size_t>(event)];
}
