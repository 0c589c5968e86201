#pragma once

namespace Kit {

// A point value type: x and y.
template <typename T>
struct TPoint {
  T x = 0;
  T y = 0;

  TPoint() = default;
  TPoint(T ax, T ay) : x(ax), y(ay) {}

  bool operator==(const TPoint& o) const { return x == o.x && y == o.y; }
};

}  // namespace Kit
