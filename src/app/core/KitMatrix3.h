#pragma once

#include "app/core/KitVector2.h"

namespace Kit {

// Nine floats stored column by column; points are column vectors, so a point
// (x, y) maps to (m0 x + m3 y + m6, m1 x + m4 y + m7). The same storage read
// row by row is the row-vector matrix m00..m22 of KitTransform2D. Every
// in-place multiply, scale or translate applies the new operation after the
// existing one.
struct KitMatrix3 {
  float m[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};

  // Element of column i and row j.
  float& At(int i, int j) { return m[i * 3 + j]; }
  float At(int i, int j) const { return m[i * 3 + j]; }
  float* Column(int i) { return &m[i * 3]; }
  const float* Column(int i) const { return &m[i * 3]; }

  KitVector2 GetTranslation() const { return {m[6], m[7]}; }

  KitVector2 TransformPoint(const KitVector2& v) const {
    return {static_cast<float>(static_cast<double>(m[0]) * v.x + static_cast<double>(m[3]) * v.y +
                               m[6]),
            static_cast<float>(static_cast<double>(m[1]) * v.x + static_cast<double>(m[4]) * v.y +
                               m[7])};
  }

  // This first, then o.
  KitMatrix3 Multiply(const KitMatrix3& o) const {
    KitMatrix3 r;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        double sum = 0.0;
        for (int k = 0; k < 3; ++k) sum += static_cast<double>(m[i * 3 + k]) * o.m[k * 3 + j];
        r.m[i * 3 + j] = static_cast<float>(sum);
      }
    }
    return r;
  }
  KitMatrix3& operator*=(const KitMatrix3& o) {
    *this = Multiply(o);
    return *this;
  }

  static KitMatrix3 Translation(float tx, float ty) {
    KitMatrix3 r;
    r.m[6] = tx;
    r.m[7] = ty;
    return r;
  }
  void Translate(float tx, float ty) { *this *= Translation(tx, ty); }
  void Scale(float sx, float sy) {
    KitMatrix3 s;
    s.m[0] = sx;
    s.m[4] = sy;
    *this *= s;
  }
  void Rotation(float angle) {
    const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
    const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
    *this = KitMatrix3();
    m[0] = c;
    m[1] = s;
    m[3] = -s;
    m[4] = c;
  }
};

}  // namespace Kit
