/*
 * Runs the base character's set-up, then zeroes the score whether or not it succeeded, and returns
 * its result.
 */
#include "hotel/characters/TPlayerCharacter.h"

bool TPlayerCharacter::Init(const std::weak_ptr<TCharacter>& self, const std::weak_ptr<IGame>& game,
                            const ClipPtr& clip, const std::shared_ptr<TCharacterConfig>& config) {
  const bool done = TCharacter::Init(self, game, clip, config);
  miScore = 0;
  return done;
}
