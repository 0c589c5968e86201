#pragma once

#include "app/core/KitVector2.h"
#include "app/core/TRect.h"

namespace Kit {

// An approximation of 1/sqrt(x), cheap enough for every particle.
float FastInvSqrt(float x);

// v divided by its length; the zero vector comes back unchanged.
KitVector2 Normalized(const KitVector2& v);

// The direction angle atan2(y, x) of v.
float VectorAngle(const KitVector2& v);

// The angle between v and other, both normalised through FastInvSqrt.
float VectorAngle(const KitVector2& v, const KitVector2& other);

// A rectangle that grows to take in every point added.
struct BoundingRect {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  bool clean = true;

  void Encapsulate(float x, float y);
};

// Grows (expand) or shrinks the rectangle about its centre to the aspect
// ratio; within 0.01 of it nothing changes.
void FitRectToAspect(TRect<double>& rect, float aspect, bool expand);

}  // namespace Kit
