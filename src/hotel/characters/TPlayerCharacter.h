#pragma once

#include "hotel/characters/TCharacter.h"

#include <cstdint>

// The base of the player's character: a character with the points earned
// in the shift and not yet banked, which the hotel core's awards add to.
class TPlayerCharacter : public TCharacter {
 public:
  // The character's set-up, then a score of 0.
  bool Init(const std::weak_ptr<TCharacter>& self, const std::weak_ptr<IGame>& game,
            const ClipPtr& clip, const std::shared_ptr<TCharacterConfig>& config) override;

  std::int32_t miScore = 0;
};
