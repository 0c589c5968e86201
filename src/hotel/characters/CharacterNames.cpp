/*
 * Maps action and direction numbers to the words that animation clip names are put together from.
 */
#include "hotel/characters/CharacterNames.h"

#include <array>

std::string CharacterActionName(const std::int32_t action) {
  // Indexed by the action's value, so the order must match ECharacterAction.
  static const std::array<const char*, 19> kNames = {
      "None",       "Idle", "Walk",   "Deny",       "Clean", "Hit",   "Reception",
      "Pick",       "Joy",  "Sorrow", "Wheelchair", "Room",  "GoOut", "Special",
      "SpecialEnd", "Ring", "Wash",   "GetOut",     "Bad"};
  if (action < 0 || action >= static_cast<std::int32_t>(kNames.size())) return "";
  return kNames[static_cast<std::size_t>(action)];
}

std::string DirectionName(const std::int32_t direction) {
  // The cases are sums of direction bits: 9 is Down 8 plus Right 1, while 3, Right plus Left, has
  // no name.
  switch (direction) {
    case 1:
      return "Right";
    case 2:
      return "Left";
    case 4:
      return "Up";
    case 5:
      return "UpRight";
    case 6:
      return "UpLeft";
    case 8:
      return "Down";
    case 9:
      return "DownRight";
    case 10:
      return "DownLeft";
    default:
      return "";
  }
}
