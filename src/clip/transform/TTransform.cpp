/*
 * Keeps the local matrix in step with the scale, rotation and translation it is made from. A
 * setter of one of these changes its field, rebuilds the whole matrix and then calls
 * OnTransformChanged, in that order, so the hook sees the new matrix. A new parent transform needs
 * no rebuild, only the call.
 */
#include "clip/transform/TTransform.h"

#include <cmath>

namespace Kit {

TTransform& TTransform::operator=(const TTransform& o) {
  mBaseTransform = o.mBaseTransform;
  mMyTransform = o.mMyTransform;
  m_scale = o.m_scale;
  m_rotation = o.m_rotation;
  m_translation = o.m_translation;
  return *this;
}

void TTransform::SetBaseTransform(const KitTransform2D& m) {
  mBaseTransform = m;
  OnTransformChanged();
}

void TTransform::SetMyTransform(const KitTransform2D& m) {
  // The three factors are left alone, so this matrix lasts only until the next setter that
  // rebuilds from them.
  mMyTransform = m;
  OnTransformChanged();
}

void TTransform::SetPosition(float x, float y) {
  m_translation = {x, y};
  RebuildAndNotify();
}

void TTransform::MoveBy(float dx, float dy) {
  m_translation = {m_translation.x + dx, m_translation.y + dy};
  RebuildAndNotify();
}

void TTransform::mTTransformSetTranslationAbsolute(float x, float y) {
  // With the parent at x 100, asking for 130 stores 30.
  m_translation = {x - mBaseTransform.m20, y - mBaseTransform.m21};
  RebuildAndNotify();
}

void TTransform::SetRotation(float radians) {
  m_rotation = radians;
  RebuildAndNotify();
}

void TTransform::Rotate(float radians) {
  const float sum = m_rotation + radians;
  // 6 + 1 gives 7, stored as about 0.717; a negative remainder is lifted by one turn.
  double r = std::fmod(static_cast<double>(sum), 6.2831854820251465);
  if (r < 0.0) r += 6.2831854820251465;
  m_rotation = static_cast<float>(r);
  RebuildAndNotify();
}

void TTransform::RotateDegrees(float degrees) { Rotate(degrees * 3.1415927f * 0.0055555557f); }

void TTransform::SetScale(float sx, float sy) {
  m_scale = {sx, sy};
  RebuildAndNotify();
}

void TTransform::MultiplyScale(const KitVector2& p) {
  m_scale = {m_scale.x * p.x, m_scale.y * p.y};
  RebuildAndNotify();
}

void TTransform::AddScale(const KitVector2& p) {
  m_scale = {m_scale.x + p.x, m_scale.y + p.y};
  RebuildAndNotify();
}

void TTransform::Rebuild() {
  mMyTransform.SetIdentity();
  // Each factor is multiplied on the right and acts after those already in, so the translation,
  // coming last, is neither turned nor scaled.
  if (m_rotation != 0.0f)
    mMyTransform.Multiply(mMyTransform, KitTransform2D::MakeRotation(m_rotation));
  if (m_scale != KitVector2(1.0f, 1.0f)) {
    mMyTransform.Multiply(mMyTransform, KitTransform2D::MakeScale(m_scale.x, m_scale.y));
  }
  if (m_translation != KitVector2(0.0f, 0.0f)) {
    mMyTransform.Multiply(mMyTransform,
                          KitTransform2D::MakeTranslation(m_translation.x, m_translation.y));
  }
}

void TTransform::RebuildAndNotify() {
  Rebuild();
  OnTransformChanged();
}

}  // namespace Kit
