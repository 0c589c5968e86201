#pragma once

#include <cmath>

namespace Kit {

// A 2-D point or direction. Arithmetic runs in double and each stored
// component is rounded to a float, so results match the extended-precision
// evaluation the drawing code was tuned with.
struct KitVector2 {
  float x = 0.0f;
  float y = 0.0f;

  KitVector2() = default;
  KitVector2(float ax, float ay) : x(ax), y(ay) {}

  float Dot(const KitVector2& v) const {
    return static_cast<float>(static_cast<double>(x) * v.x + static_cast<double>(y) * v.y);
  }
  KitVector2 operator+(const KitVector2& v) const {
    return {static_cast<float>(static_cast<double>(x) + v.x),
            static_cast<float>(static_cast<double>(y) + v.y)};
  }
  KitVector2 operator-(const KitVector2& v) const {
    return {static_cast<float>(static_cast<double>(x) - v.x),
            static_cast<float>(static_cast<double>(y) - v.y)};
  }
  KitVector2 operator*(float s) const {
    return {static_cast<float>(static_cast<double>(x) * s),
            static_cast<float>(static_cast<double>(y) * s)};
  }
  KitVector2& operator*=(const KitVector2& v) {
    x *= v.x;
    y *= v.y;
    return *this;
  }
  bool operator!=(const KitVector2& v) const { return x != v.x || y != v.y; }
  bool operator==(const KitVector2& v) const { return !(*this != v); }

  // No guard for the zero vector: it yields not-a-number components, and
  // callers that can meet one check the length first.
  void Normalize() {
    const float squared =
        static_cast<float>(static_cast<double>(x) * x + static_cast<double>(y) * y);
    const float factor = static_cast<float>(1.0 / std::sqrt(static_cast<double>(squared)));
    x = static_cast<float>(static_cast<double>(x) * factor);
    y = static_cast<float>(static_cast<double>(y) * factor);
  }
};

}  // namespace Kit
