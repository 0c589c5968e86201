#pragma once

#include "app/core/KitVector2.h"
#include "app/core/TRect.h"

#include <bit>
#include <cstdint>

namespace Kit {

// An approximation of 1/sqrt(x), cheap enough for every particle: one
// Newton step from a guess made of the bits of x, with 0.4999 (the float
// nearest it) where the textbook step has 0.5. The step is meant to run in
// extended precision with one rounding at the end; in double it rounds to
// the same float for every one of the 2^32 bit patterns of x (checked
// against the long double form, pattern by pattern), and double, unlike
// long double, lets the particle step work on several values at once.
// The subtraction wraps, as it does for negative x, where it is of no use
// but must stay defined.
inline float FastInvSqrt(float x) {
  const std::uint32_t half = static_cast<std::uint32_t>(std::bit_cast<std::int32_t>(x) >> 1);
  const double y = std::bit_cast<float>(0x5F3759DFu - half);
  return static_cast<float>(y * (1.5 - static_cast<double>(x) * double{0.4999f} * y * y));
}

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
