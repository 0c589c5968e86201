/*
 * Normalises vectors, measures angles, gathers points into a bounding rectangle and fits
 * rectangles to an aspect ratio.
 */
#include "app/core/FloatHelpers.h"

#include <algorithm>
#include <cmath>

namespace Kit {

namespace {

KitVector2 FastNormalized(const KitVector2& v) {
  const float factor = FastInvSqrt(
      static_cast<float>(static_cast<double>(v.x) * v.x + static_cast<double>(v.y) * v.y));
  return v * factor;
}

}  // namespace

KitVector2 Normalized(const KitVector2& v) {
  // Squaring in double keeps large components finite: 1e30 squared would overflow a float.
  const double length = std::sqrt(static_cast<double>(v.x) * v.x + static_cast<double>(v.y) * v.y);
  if (length == 0.0) {
    return v;
  }
  return KitVector2(static_cast<float>(v.x / length), static_cast<float>(v.y / length));
}

float VectorAngle(const KitVector2& v) {
  return static_cast<float>(std::atan2(static_cast<double>(v.y), static_cast<double>(v.x)));
}

// The answer is in radians and has no sign, so swapping the vectors changes nothing. A zero vector
// stays zero when normalised, giving a cosine of 0 and a quarter turn.
float VectorAngle(const KitVector2& v, const KitVector2& other) {
  const KitVector2 a = FastNormalized(v);
  const KitVector2 b = FastNormalized(other);
  return static_cast<float>(
      std::acos(static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y));
}

void BoundingRect::Encapsulate(float x, float y) {
  // The first point sets all four edges; otherwise the initial zeros would pull the origin in.
  if (clean) {
    left = right = x;
    top = bottom = y;
    clean = false;
    return;
  }
  left = std::min(left, x);
  right = std::max(right, x);
  top = std::min(top, y);
  bottom = std::max(bottom, y);
}

void FitRectToAspect(TRect<double>& rect, float aspect, bool expand) {
  const float w0 = static_cast<float>(rect.w);
  const float h0 = static_cast<float>(rect.h);
  const float current = w0 / h0;
  // For 100 by 50 and aspect 1 the other branch runs: expanding gives height 100 and moves y up
  // 25, shrinking gives width 50 and moves x right 25.
  if (aspect > current + 0.01) {
    if (expand) {
      const float width = h0 * aspect;
      rect.x -= (width - rect.w) * 0.5;
      rect.w = width;
    } else {
      const float height = w0 / aspect;
      rect.y += (rect.h - height) * 0.5;
      rect.h = height;
    }
  } else if (aspect < current - 0.01) {
    if (expand) {
      const double height = rect.w / aspect;
      rect.y -= (height - rect.h) * 0.5;
      rect.h = height;
    } else {
      const double width = aspect * rect.h;
      rect.x += (rect.w - width) * 0.5;
      rect.w = width;
    }
  }
}

}  // namespace Kit
