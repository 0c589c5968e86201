#pragma once

#include "Renderer/Combiner.h"

namespace Kit {

// A combiner set up with the texture-combine environment of the unit its
// second material leaves current.
class GlCombiner : public Combiner {
 public:
  bool Bind(int stage) override;
};

}  // namespace Kit
