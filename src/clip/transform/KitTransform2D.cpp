/*
 * Does the arithmetic of a 3x3 matrix that carries its scale and rotation beside it. The Make
 * functions fill in both parts and Multiply combines both, so transforms built through them stay
 * in step. SetRotation relies on that, as it works out its turn from the stored angle.
 */
#include "clip/transform/KitTransform2D.h"

#include <cmath>

namespace Kit {

namespace {
constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;
constexpr float kOneOver180 = 0.0055555557f;
}  // namespace

void KitTransform2D::Clear() {
  m00 = m01 = m02 = 0.0f;
  m10 = m11 = m12 = 0.0f;
  m20 = m21 = m22 = 0.0f;
  mScaleX = mScaleY = mRotRad = 0.0f;
}

float KitTransform2D::WrapAngle(float radians) {
  float r = std::fmod(radians, kTwoPi);
  // fmod keeps the sign of its input: -1 stays -1 here and becomes about 5.283.
  if (r < 0.0f) r += kTwoPi;
  return r;
}

KitTransform2D KitTransform2D::MakeTranslation(float tx, float ty) {
  KitTransform2D t;
  t.m20 = tx;
  t.m21 = ty;
  return t;
}

KitTransform2D& KitTransform2D::MakeTranslation(KitTransform2D& out, float tx, float ty) {
  out = MakeTranslation(tx, ty);
  return out;
}

KitTransform2D KitTransform2D::MakeScale(float sx, float sy) {
  KitTransform2D t;
  t.m00 = sx;
  t.m11 = sy;
  t.mScaleX = sx;
  t.mScaleY = sy;
  return t;
}

KitTransform2D KitTransform2D::MakeRotation(float radians) {
  const float c = static_cast<float>(std::cos(static_cast<double>(radians)));
  const float s = static_cast<float>(std::sin(static_cast<double>(radians)));
  KitTransform2D t;
  t.m00 = c;
  // With row vectors this sign takes the point (1, 0) to (cos, -sin), so a quarter turn sends it
  // to (0, -1).
  t.m01 = -s;
  t.m10 = s;
  t.m11 = c;
  t.mRotRad = WrapAngle(radians);
  return t;
}

KitTransform2D KitTransform2D::MakeRotationDeg(float degrees) {
  return MakeRotation(degrees * kPi / 180.0f);
}

void KitTransform2D::Multiply(KitTransform2D& dst, const KitTransform2D& src) const {
  // Both operands are copied before anything is written, since dst may be either of them.
  const float a[9] = {m00, m01, m02, m10, m11, m12, m20, m21, m22};
  const float b[9] = {src.m00, src.m01, src.m02, src.m10, src.m11,
                      src.m12, src.m20, src.m21, src.m22};
  float r[9];
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      r[row * 3 + col] = static_cast<float>(static_cast<double>(a[row * 3]) * b[col] +
                                            static_cast<double>(a[row * 3 + 1]) * b[3 + col] +
                                            static_cast<double>(a[row * 3 + 2]) * b[6 + col]);
    }
  }
  // Worked out before dst is touched for the same reason: writing dst first could change src.
  const float scaleX = mScaleX * src.mScaleX;
  const float scaleY = mScaleY * src.mScaleY;
  const float rotation = WrapAngle(mRotRad + src.mRotRad);
  dst.m00 = r[0];
  dst.m01 = r[1];
  dst.m02 = r[2];
  dst.m10 = r[3];
  dst.m11 = r[4];
  dst.m12 = r[5];
  dst.m20 = r[6];
  dst.m21 = r[7];
  dst.m22 = r[8];
  dst.mScaleX = scaleX;
  dst.mScaleY = scaleY;
  dst.mRotRad = rotation;
}

void KitTransform2D::SetRotation(float radians) {
  const float tx = m20;
  const float ty = m21;
  // The product below acts after this transform and would swing the translation around the origin,
  // so it is taken out and put back.
  m20 = 0.0f;
  m21 = 0.0f;
  // Only the difference is applied: from 1.0 to 1.5 the matrix turns by 0.5, and Multiply brings
  // mRotRad to 1.5.
  Multiply(*this, MakeRotation(radians - mRotRad));
  m20 = tx;
  m21 = ty;
}

void KitTransform2D::SetRotationDeg(float degrees) { SetRotation(degrees * kPi * kOneOver180); }

void KitTransform2D::Invert() {
  // Copies, because the fields are overwritten while later elements still need the old values.
  const double a00 = m00, a01 = m01, a02 = m02;
  const double a10 = m10, a11 = m11, a12 = m12;
  const double a20 = m20, a21 = m21, a22 = m22;
  // These three cofactors serve twice: for the determinant and, times k, as the first column of
  // the inverse.
  const double c00 = a11 * a22 - a12 * a21;
  const double c10 = a12 * a20 - a22 * a10;
  const double c20 = a10 * a21 - a11 * a20;
  double det = a00 * c00 + a01 * c10 + a02 * c20;
  // A uniform scale of 0.01 has determinant 0.0001, so it is raised to 0.001 and the inverse gets
  // a scale of 10 rather than 100.
  if (std::fabs(det) < 0.001) det = 0.001;
  const double k = 1.0 / det;
  m00 = static_cast<float>(c00 * k);
  m01 = static_cast<float>((a02 * a21 - a01 * a22) * k);
  m02 = static_cast<float>((a01 * a12 - a02 * a11) * k);
  m10 = static_cast<float>(c10 * k);
  m11 = static_cast<float>((a00 * a22 - a02 * a20) * k);
  m12 = static_cast<float>((a02 * a10 - a00 * a12) * k);
  m20 = static_cast<float>(c20 * k);
  m21 = static_cast<float>((a01 * a20 - a00 * a21) * k);
  m22 = static_cast<float>((a00 * a11 - a01 * a10) * k);
}

void KitTransform2D::CopyToMatrix3(KitMatrix3& out) const {
  const float e[9] = {m00, m01, m02, m10, m11, m12, m20, m21, m22};
  for (int i = 0; i < 9; ++i) out.m[i] = e[i];
}

void KitTransform2D::ToMatrix4x4(cMatrix4x4& out) const {
  // Supplies the entries not written below; m02, m12 and m22 are not carried over.
  out.Identity();
  out.m[0] = m00;
  out.m[1] = m01;
  out.m[4] = m10;
  out.m[5] = m11;
  out.m[12] = m20;
  out.m[13] = m21;
}

}  // namespace Kit
