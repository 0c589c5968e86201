#pragma once

#include "app/core/KitVector2.h"

// Four floats: a rectangle (x, y, width, height) or a colour.
struct Float4 {
  float a = 0.0f;
  float b = 0.0f;
  float c = 0.0f;
  float d = 0.0f;

  void Clear() { a = b = c = d = 0.0f; }
  Float4& Set(float na, float nb, float nc, float nd) {
    Assign(na, nb, nc, nd);
    return *this;
  }
  void Assign(float na, float nb, float nc, float nd) {
    a = na;
    b = nb;
    c = nc;
    d = nd;
  }
  // A rectangle's position and size scaled alike.
  void ScaleBy(const Kit::KitVector2& v) {
    a *= v.x;
    b *= v.y;
    c *= v.x;
    d *= v.y;
  }
};
