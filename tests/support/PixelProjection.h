#pragma once

// The projection the software-device tests and benchmarks draw with: a w by
// h target's pixel coordinates, y downwards, onto the device's clip space,
// as the game's renderer sets it up for its own targets.

#include "platform/d3d/Direct3DDevice9.h"

namespace KitTest {

inline void SetPixelProjection(Kit::Direct3DDevice9& device, float w, float h) {
  Kit::D3DMATRIX m{};
  m.m[0] = 2.0f / w;
  m.m[5] = -2.0f / h;
  m.m[10] = -1.0f;
  m.m[12] = -1.0f;
  m.m[13] = 1.0f;
  m.m[15] = 1.0f;
  device.SetTransform(Kit::D3DTS_PROJECTION, &m);
}

}  // namespace KitTest
