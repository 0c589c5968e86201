/*
 * Finds a material anywhere below a combiner by asking both halves in turn, so nested combiners
 * are searched too.
 */
#include "Renderer/Combiner.h"

namespace Kit {

bool Combiner::Uses(Material* other) {
  if (!other) return false;
  if (other == this) return true;
  return (mFirst && mFirst->Uses(other)) || (mSecond && mSecond->Uses(other));
}

}  // namespace Kit
