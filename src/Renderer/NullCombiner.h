#pragma once

#include "Renderer/Combiner.h"

namespace Kit {

// The combiner of the null renderer.
class NullCombiner : public Combiner {
 public:
  void Reset() override {}
  bool Bind(int) override { return true; }
};

}  // namespace Kit
