#pragma once

#include "app/core/KitVector3.h"

// Sixteen floats; the element of column i and row j (column vectors) sits at
// index i x 4 + j, which read row by row is the row-vector matrix with the
// translation in the fourth row: e12, e13, e14. Products apply this first,
// then the other.
struct cMatrix4x4 {
  float m[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};

  void Identity() { *this = cMatrix4x4(); }
  float* Data() { return m; }
  const float* Data() const { return m; }
  float* ElementAddress(int i, int j) { return &m[i * 4 + j]; }

  void Scaling(float sx, float sy, float sz) {
    Identity();
    m[0] = sx;
    m[5] = sy;
    m[10] = sz;
  }
  static cMatrix4x4 Translation(float tx, float ty, float tz) {
    cMatrix4x4 r;
    r.m[12] = tx;
    r.m[13] = ty;
    r.m[14] = tz;
    return r;
  }
  static cMatrix4x4 RotationZ(float angle) {
    const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
    const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
    cMatrix4x4 r;
    r.m[0] = c;
    r.m[1] = s;
    r.m[4] = -s;
    r.m[5] = c;
    return r;
  }

  // result = this, then o. result may be this or o.
  void MultiplyInto(const cMatrix4x4& o, cMatrix4x4& result) const {
    float out[16];
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 4; ++c) {
        double sum = 0.0;
        for (int k = 0; k < 4; ++k) sum += static_cast<double>(m[r * 4 + k]) * o.m[k * 4 + c];
        out[r * 4 + c] = static_cast<float>(sum);
      }
    }
    for (int i = 0; i < 16; ++i) result.m[i] = out[i];
  }
  void Multiply(cMatrix4x4& out, const cMatrix4x4& other) const { MultiplyInto(other, out); }
  cMatrix4x4& operator*=(const cMatrix4x4& o) {
    MultiplyInto(o, *this);
    return *this;
  }

  // The fourth column is carried but never divided by.
  void TransformPoint(Kit::KitVector3& dst, const Kit::KitVector3& src) const {
    const double x = src.x, y = src.y, z = src.z;
    dst.x = static_cast<float>(x * m[0] + y * m[4] + z * m[8] + m[12]);
    dst.y = static_cast<float>(x * m[1] + y * m[5] + z * m[9] + m[13]);
    dst.z = static_cast<float>(x * m[2] + y * m[6] + z * m[10] + m[14]);
  }
};
