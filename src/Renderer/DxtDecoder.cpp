/*
 * Turns DXT1, DXT3 and DXT5 blocks into 32-bit 0xAARRGGBB pixels on the CPU. DecodeRegion copies
 * raw pixels directly, or sends whole blocks through DecodeBlocks to DecodeBlock and cuts out the
 * requested part. A block is first decoded into a 16-pixel array, colours before alpha, and its
 * four rows are then copied to the destination. The only shared data are the constant channel
 * tables, so calls do not affect one another.
 */
#include "Renderer/DxtDecoder.h"

#include "Renderer/RenderTypes.h"

#include <array>
#include <cstring>
#include <vector>

namespace Kit {

namespace {

// 5- and 6-bit channels expand by rounding, not by bit replication.
template <int Max, int Size>
constexpr std::array<std::uint8_t, Size> ExpandTable() {
  std::array<std::uint8_t, Size> table{};
  // Adding Max / 2 before the division rounds to nearest: with Max 31, v = 3 gives 780 / 31 = 25,
  // where bit replication would give 24.
  for (int v = 0; v < Size; ++v) table[v] = static_cast<std::uint8_t>((v * 255 + Max / 2) / Max);
  return table;
}

constexpr auto kExpand5 = ExpandTable<31, 32>();
constexpr auto kExpand6 = ExpandTable<63, 64>();

struct Rgb {
  int r, g, b;
};

Rgb Expand565(int c) {
  return {kExpand5[(c >> 11) & 31], kExpand6[(c >> 5) & 63], kExpand5[c & 31]};
}

std::uint32_t Pack(const Rgb& c, int alpha) {
  // Alpha is cast before the shift because 255 << 24 does not fit a signed int.
  return (static_cast<std::uint32_t>(alpha) << 24) | (static_cast<std::uint32_t>(c.r) << 16) |
         (static_cast<std::uint32_t>(c.g) << 8) | static_cast<std::uint32_t>(c.b);
}

int ReadU16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }

std::uint32_t ReadU32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The 16 colours of a colour block, with DXT1's alpha; fourColors forces
// the four-colour palette (DXT3, DXT5).
void DecodeColors(const std::uint8_t* block, bool fourColors, std::array<std::uint32_t, 16>& out) {
  const int c0 = ReadU16(block);
  const int c1 = ReadU16(block + 2);
  const Rgb a = Expand565(c0);
  const Rgb b = Expand565(c1);
  std::array<std::uint32_t, 4> palette;
  palette[0] = Pack(a, 255);
  palette[1] = Pack(b, 255);
  // The stored 565 values are compared, not the expanded colours, so the order of the two ends
  // selects the palette. For channel ends 255 and 0 the four-colour blends are 170 and 85; the
  // other palette has the midpoint 127 and a fully transparent black.
  if (fourColors || c0 > c1) {
    palette[2] =
        Pack({(2 * a.r + b.r + 1) / 3, (2 * a.g + b.g + 1) / 3, (2 * a.b + b.b + 1) / 3}, 255);
    palette[3] =
        Pack({(a.r + 2 * b.r + 1) / 3, (a.g + 2 * b.g + 1) / 3, (a.b + 2 * b.b + 1) / 3}, 255);
  } else {
    palette[2] = Pack({(a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2}, 255);
    palette[3] = 0;
  }
  const std::uint32_t indexes = ReadU32(block + 4);
  // Two bits per pixel, lowest first: a first index byte of 0xE4 gives pixels 0 to 3 the entries
  // 0, 1, 2 and 3.
  for (int i = 0; i < 16; ++i) out[i] = palette[(indexes >> (2 * i)) & 3];
}

void DecodeExplicitAlpha(const std::uint8_t* block, std::array<int, 16>& alpha) {
  // The low nibble belongs to the earlier pixel, and 17 maps 15 exactly to 255: byte 0xF0 gives
  // alpha 0, then 255.
  for (int i = 0; i < 16; ++i) alpha[i] = ((block[i / 2] >> (4 * (i & 1))) & 15) * 17;
}

void DecodeInterpolatedAlpha(const std::uint8_t* block, std::array<int, 16>& alpha) {
  const int a0 = block[0];
  const int a1 = block[1];
  std::array<int, 8> values{a0, a1};
  // The order of the ends again picks the table. Ends 255 and 0 give six blends from 219 down to
  // 36; ends 0 and 255 give four, 51 to 204, plus fixed 0 and 255.
  if (a0 > a1) {
    for (int i = 2; i < 8; ++i) values[i] = ((8 - i) * a0 + (i - 1) * a1 + 3) / 7;
  } else {
    for (int i = 2; i < 6; ++i) values[i] = ((6 - i) * a0 + (i - 1) * a1 + 2) / 5;
    values[6] = 0;
    values[7] = 255;
  }
  std::uint64_t bits = 0;
  // The 3-bit indexes cross byte borders (pixel 2 uses bits 6 to 8), so all 48 bits are gathered
  // into one integer first.
  for (int i = 0; i < 6; ++i) bits |= static_cast<std::uint64_t>(block[2 + i]) << (8 * i);
  for (int i = 0; i < 16; ++i) alpha[i] = values[(bits >> (3 * i)) & 7];
}

}  // namespace

TRect<int> AlignToBlocks(int x, int y, int width, int height) {
  const int ax = x & ~3;
  const int ay = y & ~3;
  // The width also grows by what the left edge moved: x = 5, width = 6 becomes x = 4, width = (6 +
  // 1 + 3) & ~3 = 8.
  const int aw = (width + (x - ax) + 3) & ~3;
  const int ah = (height + (y - ay) + 3) & ~3;
  return {ax, ay, aw, ah};
}

int DxtBlockSize(int format) {
  switch (format) {
    case TextureFormat::DXT1:
      return 8;
    case TextureFormat::DXT3:
    case TextureFormat::DXT5:
      return 16;
    default:
      return 0;
  }
}

void DecodeBlock(const std::uint8_t* block, int format, std::uint32_t* dest, int destPitch) {
  std::array<std::uint32_t, 16> pixels;
  if (format == TextureFormat::DXT1) {
    DecodeColors(block, false, pixels);
  } else {
    // The alpha half comes first in a 16-byte block, so the colours start at byte 8. Any format
    // other than DXT1 and DXT3 is decoded as DXT5 here; DecodeBlocks rejects unknown formats
    // beforehand.
    DecodeColors(block + 8, true, pixels);
    std::array<int, 16> alpha;
    if (format == TextureFormat::DXT3) {
      DecodeExplicitAlpha(block, alpha);
    } else {
      DecodeInterpolatedAlpha(block, alpha);
    }
    for (int i = 0; i < 16; ++i) {
      pixels[i] = (pixels[i] & 0x00FFFFFFu) | (static_cast<std::uint32_t>(alpha[i]) << 24);
    }
  }
  auto* row = reinterpret_cast<std::uint8_t*>(dest);
  for (int y = 0; y < 4; ++y, row += destPitch) std::memcpy(row, &pixels[y * 4], 16);
}

bool DecodeBlocks(int format, const std::uint8_t* source, int width, int height, int sourcePitch,
                  std::uint32_t* dest) {
  const int blockSize = DxtBlockSize(format);
  if (blockSize == 0 || width % 4 != 0 || height % 4 != 0) return false;
  const int destPitch = width * 4;
  for (int by = 0; by < height / 4; ++by) {
    const std::uint8_t* block = source + static_cast<std::ptrdiff_t>(by) * sourcePitch;
    std::uint32_t* out = dest + static_cast<std::ptrdiff_t>(by) * 4 * width;
    for (int bx = 0; bx < width / 4; ++bx, block += blockSize, out += 4)
      DecodeBlock(block, format, out, destPitch);
  }
  return true;
}

bool DecodeRegion(const std::uint8_t* source, int format, int sourcePitch,
                  const TRect<int>& requested, const TRect<int>& blockRect, std::uint32_t* dest) {
  if (format == TextureFormat::Raw) {
    const size_t rowBytes = static_cast<size_t>(requested.w) * 4;
    for (int y = 0; y < requested.h; ++y) {
      std::memcpy(dest + static_cast<size_t>(y) * requested.w,
                  source + static_cast<std::ptrdiff_t>(y) * sourcePitch, rowBytes);
    }
    return true;
  }
  if (DxtBlockSize(format) == 0) return false;
  if (requested == blockRect) {
    return DecodeBlocks(format, source, blockRect.w, blockRect.h, sourcePitch, dest);
  }
  // A negative side would turn into a huge size_t in the buffer size below.
  if (blockRect.w <= 0 || blockRect.h <= 0) return false;
  std::vector<std::uint32_t> buffer(static_cast<size_t>(blockRect.w) * blockRect.h);
  if (!DecodeBlocks(format, source, blockRect.w, blockRect.h, sourcePitch, buffer.data()))
    return false;
  // The requested rectangle must lie inside blockRect. For x = 5, width 6 in a block rectangle at
  // x = 4, width 8, dx is 1 and each row copies pixels 1 to 6 of 8.
  const int dx = requested.x - blockRect.x;
  const int dy = requested.y - blockRect.y;
  for (int y = 0; y < requested.h; ++y) {
    std::memcpy(dest + static_cast<size_t>(y) * requested.w,
                buffer.data() + static_cast<size_t>(dy + y) * blockRect.w + dx,
                static_cast<size_t>(requested.w) * 4);
  }
  return true;
}

}  // namespace Kit
