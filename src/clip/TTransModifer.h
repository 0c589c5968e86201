#pragma once

#include "clip/transform/KitTransform2D.h"

namespace Kit {

// An extra local motion of a clip that runs by itself (a waver, a rotator, a
// scaler). The clip updates it with the frame time and applies its current
// transform in the clip's own space before the clip's transform.
class TTransModifer {
 public:
  TTransModifer() = default;
  TTransModifer(const TTransModifer&) = default;
  TTransModifer& operator=(const TTransModifer&) = default;
  virtual ~TTransModifer() = default;

  virtual KitTransform2D GetTransform() const = 0;
  virtual void Update(float dt) = 0;
  virtual void Reset() = 0;
  // A new copy, which the caller wraps in a shared pointer.
  virtual TTransModifer* Clone() const = 0;
};

}  // namespace Kit
