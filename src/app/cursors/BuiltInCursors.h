#pragma once

#include <array>
#include <cstdint>

namespace Kit {

// A 32 by 32 two-colour cursor as the desktop takes it: AND and XOR masks
// of four bytes a row, most significant bit leftmost, and the hot spot.
struct BuiltInCursorMasks {
  static constexpr int kSize = 32;
  std::array<std::uint8_t, kSize * kSize / 8> andMask{};
  std::array<std::uint8_t, kSize * kSize / 8> xorMask{};
  int hotX = 0;
  int hotY = 0;
};

// A white pointing hand with a black outline, index finger up, the hot spot
// at the fingertip (11, 4).
const BuiltInCursorMasks& PointingHandCursor();
// A white open hand with a black outline, hot spot (15, 10).
const BuiltInCursorMasks& OpenHandCursor();

}  // namespace Kit
