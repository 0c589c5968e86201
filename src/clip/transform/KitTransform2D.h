#pragma once

#include "app/core/KitMatrix3.h"
#include "app/core/KitVector2.h"
#include "app/core/cMatrix4x4.h"

namespace Kit {

// A 2-D transform for row vectors: a point (x, y) maps to
// (x m00 + y m10 + m20, x m01 + y m11 + m21), so in a product A x B the
// transform A acts first. Beside the matrix it keeps the scale and the
// rotation (radians, in [0, 2pi)) that built it; nothing derives them from
// the matrix, and code that asks for scale or rotation reads these.
struct KitTransform2D {
  float m00 = 1.0f, m01 = 0.0f, m02 = 0.0f;
  float m10 = 0.0f, m11 = 1.0f, m12 = 0.0f;
  float m20 = 0.0f, m21 = 0.0f, m22 = 1.0f;
  float mScaleX = 1.0f;
  float mScaleY = 1.0f;
  float mRotRad = 0.0f;

  void SetIdentity() { *this = KitTransform2D(); }
  static void ResetToIdentity(KitTransform2D* t) { t->SetIdentity(); }
  // Every field 0, the scales and the rotation included.
  void Clear();

  static KitTransform2D MakeTranslation(float tx, float ty);
  // Resets out to the pure translation and returns it.
  static KitTransform2D& MakeTranslation(KitTransform2D& out, float tx, float ty);
  static KitTransform2D MakeScale(float sx, float sy);
  static KitTransform2D MakeRotation(float radians);
  static KitTransform2D MakeRotationDeg(float degrees);

  // dst = this x src: scales multiply, rotations add (wrapped). dst may be
  // this or src.
  void Multiply(KitTransform2D& dst, const KitTransform2D& src) const;
  KitTransform2D operator*(const KitTransform2D& src) const {
    KitTransform2D out;
    Multiply(out, src);
    return out;
  }

  void Translate(float tx, float ty) { Multiply(*this, MakeTranslation(tx, ty)); }
  void Scale(float sx, float sy) { Multiply(*this, MakeScale(sx, sy)); }
  void RotateDeg(float degrees) { Multiply(*this, MakeRotationDeg(degrees)); }
  // Absolute rotation, keeping the translation.
  void SetRotation(float radians);
  void SetRotationDeg(float degrees);

  // In place. A determinant below 0.001 in magnitude is taken as +0.001, so
  // a degenerate transform (a zero scale) stays finite; the scale and
  // rotation fields are left as they were.
  void Invert();

  // Inline: particles place every one of theirs with it, every frame.
  KitVector2 TransformPoint(const KitVector2& p) const {
    return {
        static_cast<float>(static_cast<double>(p.x) * m00 + static_cast<double>(p.y) * m10 + m20),
        static_cast<float>(static_cast<double>(p.x) * m01 + static_cast<double>(p.y) * m11 + m21)};
  }
  void TransformPoint(KitVector2& out, const KitVector2& p) const { out = TransformPoint(p); }

  KitVector2 GetTranslation() const { return {m20, m21}; }
  void GetTranslation(float& tx, float& ty) const {
    tx = m20;
    ty = m21;
  }
  void SetTranslation(float tx, float ty) {
    m20 = tx;
    m21 = ty;
  }
  void SetTranslationPoint(const KitVector2& p) { SetTranslation(p.x, p.y); }
  KitVector2 GetScale() const { return {mScaleX, mScaleY}; }
  float GetRotation() const { return mRotRad; }

  // Looks at the bookkeeping only, never at the matrix.
  bool IsTranslationOnly() const { return mScaleX == 1.0f && mScaleY == 1.0f && mRotRad == 0.0f; }
  bool SameTranslationScaleRotation(const KitTransform2D& o) const {
    return m20 == o.m20 && m21 == o.m21 && mRotRad == o.mRotRad && mScaleX == o.mScaleX &&
           mScaleY == o.mScaleY;
  }

  // Element (row, column) to (row, column): the same nine stored floats.
  void CopyToMatrix3(KitMatrix3& out) const;
  // Rows (m00, m01, 0, 0), (m10, m11, 0, 0), (0, 0, 1, 0), (m20, m21, 0, 1).
  void ToMatrix4x4(cMatrix4x4& out) const;

  // Wraps an angle into [0, 2pi) with the float 2pi.
  static float WrapAngle(float radians);
};

}  // namespace Kit
