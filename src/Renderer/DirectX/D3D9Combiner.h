#pragma once

#include "Renderer/Combiner.h"

namespace Kit {

// Two materials on consecutive Direct3D 9 texture stages.
class D3D9Combiner : public Combiner {
 public:
  bool Bind(int stage) override;
};

}  // namespace Kit
