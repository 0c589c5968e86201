#pragma once

#include <cstdint>
#include <string>

// A character's action; its name forms the animation clip names
// ("Anim" + action + direction).
namespace ECharacterAction {
enum TYPE : std::int32_t {
  None = 0,
  Idle = 1,
  Walk = 2,
  Deny = 3,
  Clean = 4,
  Hit = 5,
  Reception = 6,
  Pick = 7,
  Joy = 8,
  Sorrow = 9,
  Wheelchair = 10,
  Room = 11,
  GoOut = 12,
  Special = 13,
  SpecialEnd = 14,
  Ring = 15,
  Wash = 16,
  GetOut = 17,
  Bad = 18
};
}  // namespace ECharacterAction

// A facing, as bits: one horizontal and at most one vertical. Screen y
// grows downwards, so Up is towards the top of the screen.
namespace ECharacterDirection {
enum TYPE : std::int32_t { Right = 1, Left = 2, Up = 4, Down = 8 };
constexpr std::int32_t kHorizontal = Right | Left;
constexpr std::int32_t kVertical = Up | Down;
}  // namespace ECharacterDirection

// The empty name for a value the tables lack.
std::string CharacterActionName(std::int32_t action);
std::string DirectionName(std::int32_t direction);
