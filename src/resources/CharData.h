#pragma once

#include <cstdint>

namespace Kit {

// One glyph of a bitmap font: where it lies in the glyph image, where it
// sits relative to the pen and the top of the line, and how far it moves
// the pen.
struct CharData {
  std::uint16_t mChar = 0;
  std::int32_t mRectX = 0;
  std::int32_t mRectY = 0;
  std::int32_t mRectW = 0;
  std::int32_t mRectH = 0;
  std::int32_t mOffsetX = 0;
  std::int32_t mOffsetY = 0;
  std::int32_t mWidth = 0;
};

}  // namespace Kit
