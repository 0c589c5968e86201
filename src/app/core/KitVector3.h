/*
 * Holds three floats as a plain value and does the small vector arithmetic on them. Products and
 * differences are worked out in double and rounded to float when stored, so a result depends on
 * where the rounding happens as well as on the formula.
 */
#pragma once

#include <cmath>

namespace Kit {

// A 3-D point or direction; evaluated in double, stored as floats.
struct KitVector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  KitVector3() = default;
  KitVector3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

  // 0 is x, 1 is y, 2 is z.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  // There is no range check: any index other than 0 or 1 reads z.
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  float Dot(const KitVector3& v) const {
    return static_cast<float>(static_cast<double>(x) * v.x + static_cast<double>(y) * v.y +
                              static_cast<double>(z) * v.z);
  }
  // The order of the operands sets the sign: (1,0,0) crossed with (0,1,0) gives (0,0,1), and
  // swapped it gives (0,0,-1).
  KitVector3 Cross(const KitVector3& v) const {
    return {static_cast<float>(static_cast<double>(y) * v.z - static_cast<double>(z) * v.y),
            static_cast<float>(static_cast<double>(z) * v.x - static_cast<double>(x) * v.z),
            static_cast<float>(static_cast<double>(x) * v.y - static_cast<double>(y) * v.x)};
  }
  KitVector3 operator-(const KitVector3& v) const {
    return {static_cast<float>(static_cast<double>(x) - v.x),
            static_cast<float>(static_cast<double>(y) - v.y),
            static_cast<float>(static_cast<double>(z) - v.z)};
  }

  // No guard for the zero vector (not-a-number components), as in 2-D.
  void Normalize() {
    // Rounded to float before the root is taken; keeping the double would change the last bits of
    // results.
    const float squared = static_cast<float>(
        static_cast<double>(x) * x + static_cast<double>(y) * y + static_cast<double>(z) * z);
    const float factor = static_cast<float>(1.0 / std::sqrt(static_cast<double>(squared)));
    x = static_cast<float>(static_cast<double>(x) * factor);
    y = static_cast<float>(static_cast<double>(y) * factor);
    z = static_cast<float>(static_cast<double>(z) * factor);
  }
};

}  // namespace Kit
