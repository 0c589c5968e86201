#pragma once

#include <algorithm>

#include "app/core/KitVector2.h"

namespace Kit {

// An axis-aligned rectangle: position and size.
template <typename T>
struct TRect {
  T x = 0;
  T y = 0;
  T w = 0;
  T h = 0;

  TRect() = default;
  TRect(T ax, T ay, T aw, T ah) : x(ax), y(ay), w(aw), h(ah) {}

  bool operator==(const TRect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }

  // Overlap with positive area; rectangles that only touch do not intersect.
  bool Intersects(const TRect& o) const {
    return x < o.x + o.w && y < o.y + o.h && x + w > o.x && y + h > o.y;
  }

  // A negative width or height gives the all-zero rectangle; a zero one stays.
  TRect Intersection(const TRect& o) const {
    const T left = std::max(x, o.x);
    const T top = std::max(y, o.y);
    const T width = std::min(x + w, o.x + o.w) - left;
    const T height = std::min(y + h, o.y + o.h) - top;
    if (width < 0 || height < 0) return TRect();
    return TRect(left, top, width, height);
  }

  // The axis-aligned bounds of the four corners mapped by any transform that
  // offers TransformPoint on a KitVector2 (KitTransform2D, KitMatrix3).
  template <typename Transform>
  TRect TransformBounds(const Transform& t) const {
    const KitVector2 corners[4] = {
        t.TransformPoint(KitVector2(static_cast<float>(x), static_cast<float>(y))),
        t.TransformPoint(KitVector2(static_cast<float>(x + w), static_cast<float>(y))),
        t.TransformPoint(KitVector2(static_cast<float>(x + w), static_cast<float>(y + h))),
        t.TransformPoint(KitVector2(static_cast<float>(x), static_cast<float>(y + h)))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const KitVector2& c : corners) {
      minX = std::min(minX, c.x);
      maxX = std::max(maxX, c.x);
      minY = std::min(minY, c.y);
      maxY = std::max(maxY, c.y);
    }
    return TRect(static_cast<T>(minX), static_cast<T>(minY), static_cast<T>(maxX - minX),
                 static_cast<T>(maxY - minY));
  }
};

}  // namespace Kit
