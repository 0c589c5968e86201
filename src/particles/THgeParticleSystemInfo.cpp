#include "particles/THgeParticleSystemInfo.h"

#include <cstring>

namespace HGE {

// The stored integers are the floats' bit patterns: no conversion.
float THgeParticleSystemInfo::LocationX() const {
  float x = 0.0f;
  std::memcpy(&x, &vecLocation.mX, sizeof x);
  return x;
}

float THgeParticleSystemInfo::LocationY() const {
  float y = 0.0f;
  std::memcpy(&y, &vecLocation.mY, sizeof y);
  return y;
}

}  // namespace HGE
