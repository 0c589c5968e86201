#pragma once

// The frame size and colour comparisons the pixel suites share. Frames are
// compared as 0x00RRGGBB words, rows top first.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace KitTest {

constexpr int kPixelW = 64, kPixelH = 48;

inline int Channel(std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

// Colour distance: the largest difference of red, green or blue.
inline int RgbDistance(std::uint32_t a, std::uint32_t b) {
  int worst = 0;
  for (int shift : {0, 8, 16})
    worst = std::max(worst, std::abs(Channel(a, shift) - Channel(b, shift)));
  return worst;
}

#define EXPECT_RGB_NEAR(actual, expected, tolerance)                       \
  EXPECT_LE(::KitTest::RgbDistance((actual), (expected)), (tolerance))     \
      << std::hex << "actual 0x" << ((actual)&0xFFFFFFu) << " expected 0x" \
      << ((expected)&0xFFFFFFu)

}  // namespace KitTest
