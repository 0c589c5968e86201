/*
 * Turns DXT5 blocks into 32-bit words. The surface decoder steps through the image four texels at
 * a time, decodes each block into a local tile and copies out the texels that lie inside the
 * image, while the block decoder builds small alpha and colour tables and looks each texel up in
 * them.
 */
#include "platform/d3d/Dxt5.h"

#include <algorithm>

namespace Kit {
namespace {

// The top bits are repeated in the low ones so that the full range is reached: 31 gives 255, 16
// gives 132 and 0 stays 0.
uint32_t Expand565(uint32_t c) {
  const uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
  return ((r << 3) | (r >> 2)) << 16 | ((g << 2) | (g >> 4)) << 8 | ((b << 3) | (b >> 2));
}

uint32_t Mix(uint32_t a, uint32_t b, uint32_t wa, uint32_t wb, uint32_t div) {
  uint32_t r = 0;
  for (int sh = 0; sh < 24; sh += 8)
    r |= (((a >> sh & 0xFF) * wa + (b >> sh & 0xFF) * wb) / div) << sh;
  return r;
}

}  // namespace

void DecodeDxt5Block(const uint8_t* block, uint32_t* out, int pitchWords) {
  uint32_t alpha[8];
  alpha[0] = block[0];
  alpha[1] = block[1];
  // The order of the two ends picks the table. With ends 255 and 0, alpha[2] is 6 * 255 / 7 = 218;
  // otherwise four steps are mixed, leaving room for exact 0 and 255.
  if (alpha[0] > alpha[1]) {
    for (uint32_t i = 1; i < 7; ++i) alpha[i + 1] = ((7 - i) * alpha[0] + i * alpha[1]) / 7;
  } else {
    for (uint32_t i = 1; i < 5; ++i) alpha[i + 1] = ((5 - i) * alpha[0] + i * alpha[1]) / 5;
    alpha[6] = 0;
    alpha[7] = 255;
  }
  uint64_t alphaBits = 0;
  for (int i = 0; i < 6; ++i) alphaBits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
  const uint32_t c0 = block[8] | block[9] << 8, c1 = block[10] | block[11] << 8;
  uint32_t colour[4];
  colour[0] = Expand565(c0);
  colour[1] = Expand565(c1);
  // DXT5 always uses the four-colour table, whatever the order of the ends.
  colour[2] = Mix(colour[0], colour[1], 2, 1, 3);
  colour[3] = Mix(colour[0], colour[1], 1, 2, 3);
  const uint32_t indices =
      block[12] | block[13] << 8 | block[14] << 16 | static_cast<uint32_t>(block[15]) << 24;
  for (int i = 0; i < 16; ++i) {
    const uint32_t a = alpha[(alphaBits >> (3 * i)) & 7];
    out[(i / 4) * pitchWords + (i % 4)] = colour[(indices >> (2 * i)) & 3] | a << 24;
  }
}

void DecodeDxt5Surface(const uint8_t* blocks, int blockPitch, int width, int height,
                       uint32_t* out) {
  uint32_t tile[16];
  for (int by = 0; by < height; by += 4) {
    for (int bx = 0; bx < width; bx += 4) {
      DecodeDxt5Block(blocks + (by / 4) * blockPitch + (bx / 4) * 16, tile, 4);
      // Sizes that are not multiples of four cut the last tiles short, so nothing is written past
      // out.
      for (int y = 0; y < 4 && by + y < height; ++y)
        for (int x = 0; x < 4 && bx + x < width; ++x)
          out[(by + y) * width + bx + x] = tile[y * 4 + x];
    }
  }
}

}  // namespace Kit
