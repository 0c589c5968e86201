#pragma once

#include "app/core/KitVector2.h"
#include "clip/transform/KitTransform2D.h"
#include "clip/transform/TClipContent.h"

namespace Kit {

// A transform node: the world transform of its parent, its own local
// transform, and the scale, rotation and translation the local transform is
// rebuilt from. The world transform is mMyTransform x mBaseTransform (the
// local one acts first) and is computed, never stored.
class TTransform : public TRenderable {
 public:
  TTransform() = default;
  // Copies every transform field and notifies nobody.
  TTransform& operator=(const TTransform& o);
  TTransform(const TTransform& o) : TRenderable(o) { *this = o; }

  TClipContent* Clone() override { return nullptr; }
  // Called by every setter after it changed the transform.
  virtual void OnTransformChanged() {}

  void SetBaseTransform(const KitTransform2D& m);
  void SetMyTransform(const KitTransform2D& m);
  KitTransform2D GetMyTransform() const { return mMyTransform; }
  const KitTransform2D& GetBaseTransform() const { return mBaseTransform; }
  KitTransform2D GetWorldMatrix() const { return mMyTransform * mBaseTransform; }
  KitVector2 GetWorldPosition() const { return GetWorldMatrix().GetTranslation(); }

  KitVector2 GetPosition() const { return m_translation; }
  KitVector2 GetScale() const { return m_scale; }
  float GetRotation() const { return m_rotation; }

  void SetPosition(float x, float y);
  void SetPositionPoint(const KitVector2& p) { SetPosition(p.x, p.y); }
  void MoveBy(float dx, float dy);
  void Move(const KitVector2& p) { MoveBy(p.x, p.y); }
  // Subtracts only the parent's translation: the world position becomes
  // exactly (x, y) when the parent has no rotation and unit scale.
  void mTTransformSetTranslationAbsolute(float x, float y);
  // Stored as given, not wrapped.
  void SetRotation(float radians);
  // Wraps the sum into [0, 2pi).
  void Rotate(float radians);
  void RotateDegrees(float degrees);
  void SetScale(float sx, float sy);
  void SetScalePoint(const KitVector2& p) { SetScale(p.x, p.y); }
  void SetUniformScale(float s) { SetScale(s, s); }
  void MultiplyScale(const KitVector2& p);
  void AddScale(const KitVector2& p);

 protected:
  // Rotate, then scale along the parent's axes, then translate; neutral
  // factors are skipped, so a default node has exactly the identity.
  void Rebuild();

  KitTransform2D mBaseTransform;
  KitTransform2D mMyTransform;
  KitVector2 m_scale{1.0f, 1.0f};
  float m_rotation = 0.0f;
  KitVector2 m_translation;

 private:
  void RebuildAndNotify();
};

// The one member function a transform offers to the registry of named
// functions, under the name a saved callback would carry.
struct TTransformNamedFunction {
  using Member = void (TTransform::*)(float, float);
  static constexpr const char* kName = "TTransform::mTTransformSetTranslationAbsolute";
  static constexpr Member kMember = &TTransform::mTTransformSetTranslationAbsolute;
};

}  // namespace Kit
