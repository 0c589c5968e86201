/*
 * Copies a pixel block into a larger image row by row, after one bounds check that covers the
 * whole block.
 */
#include "Renderer/PixelBlit.h"

#include <cstddef>
#include <cstring>

namespace Kit {

bool BlitPixels(uint32_t* destination, int destWidth, int destHeight, int destPitchBytes,
                const uint32_t* source, int sourceWidth, int sourceHeight, int x, int y,
                bool rotated) {
  if (x < 0 || y < 0) {
    return false;
  }
  const int blockWidth = rotated ? sourceHeight : sourceWidth;
  const int blockHeight = rotated ? sourceWidth : sourceHeight;
  if (destWidth < blockWidth + x || destHeight < blockHeight + y) {
    return false;
  }
  auto* const base = reinterpret_cast<unsigned char*>(destination);
  for (int row = 0; row < blockHeight; ++row) {
    // The pitch counts bytes, so rows are stepped on the byte pointer; x counts pixels and is
    // added after the cast.
    auto* const out =
        reinterpret_cast<uint32_t*>(base + static_cast<ptrdiff_t>(y + row) * destPitchBytes) + x;
    if (!rotated) {
      std::memcpy(out, source + static_cast<ptrdiff_t>(row) * sourceWidth,
                  sizeof(uint32_t) * sourceWidth);
      continue;
    }
    for (int column = 0; column < blockWidth; ++column) {
      // For a source 2 wide and 3 high, output (0, 0) reads source row 2, pixel 0: the bottom left
      // corner moves to the top left.
      out[column] = source[static_cast<ptrdiff_t>(sourceHeight - 1 - column) * sourceWidth + row];
    }
  }
  return true;
}

}  // namespace Kit
