#pragma once

#include "app/core/KitVector2.h"

// Four corners, in the order top-left, top-right, bottom-right, bottom-left
// (y grows downwards). Texture coordinates of images travel as FQuads.
struct FQuad {
  Kit::KitVector2 corners[4];

  FQuad() = default;
  FQuad(float x, float y, float w, float h) { SetFromRect(x, y, w, h); }

  void SetFromRect(float x, float y, float w, float h) {
    const float right = static_cast<float>(static_cast<double>(x) + w);
    const float bottom = static_cast<float>(static_cast<double>(y) + h);
    corners[0] = {x, y};
    corners[1] = {right, y};
    corners[2] = {right, bottom};
    corners[3] = {x, bottom};
  }

  // Any index outside 0..3 gives the zero vector.
  Kit::KitVector2 GetCorner(unsigned int i) const { return i < 4 ? corners[i] : Kit::KitVector2(); }

  Kit::KitVector2& operator[](int i) { return corners[i]; }
  const Kit::KitVector2& operator[](int i) const { return corners[i]; }

  // Every corner moves one place on: new 0 = old 3, new 1 = old 0, ...
  void RotateCorners() {
    const Kit::KitVector2 last = corners[3];
    corners[3] = corners[2];
    corners[2] = corners[1];
    corners[1] = corners[0];
    corners[0] = last;
  }

  // q is given in the unit coordinates of this quad's parallelogram:
  // corner 0 at the origin, corner 1 along x and corner 3 along y.
  FQuad MapInto(const FQuad& q) const {
    const Kit::KitVector2 u = corners[1] - corners[0];
    const Kit::KitVector2 v = corners[3] - corners[0];
    FQuad out;
    for (int k = 0; k < 4; ++k) {
      out.corners[k] = corners[0] + u * q.corners[k].x + v * q.corners[k].y;
    }
    return out;
  }
};
