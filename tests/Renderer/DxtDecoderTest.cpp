/*
 * Checks the DXT block decoder against blocks built by hand. Two helpers pack endpoints and
 * indexes into the compressed layout, and a third decodes a single block into sixteen ARGB pixels,
 * so a test can state palette entries and expect exact colours. Later tests decode a whole texture
 * of several blocks and compare regions of it with the full result. The last ones cover shapes and
 * formats that are refused and the plain row copy used for raw pixels.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "Renderer/DxtDecoder.h"
#include "Renderer/RenderTypes.h"

namespace {

using Kit::TRect;
namespace Format = Kit::TextureFormat;

// A colour block: two 5:6:5 endpoints and one 2-bit index per pixel.
std::array<std::uint8_t, 8> ColorBlock(int c0, int c1, const std::array<int, 16>& indexes) {
  // Pixel i takes bits 2i and 2i + 1, with the first pixel lowest. A row of indexes 0, 1, 2, 3
  // therefore packs to 0 + 4 + 32 + 192 = 0xE4.
  std::uint32_t bits = 0;
  for (int i = 0; i < 16; ++i) bits |= static_cast<std::uint32_t>(indexes[i]) << (2 * i);
  // Endpoints and indexes are stored low byte first, so 0xF800 becomes the bytes 00 F8.
  return {static_cast<std::uint8_t>(c0),         static_cast<std::uint8_t>(c0 >> 8),
          static_cast<std::uint8_t>(c1),         static_cast<std::uint8_t>(c1 >> 8),
          static_cast<std::uint8_t>(bits),       static_cast<std::uint8_t>(bits >> 8),
          static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
}

// Lays out the two alpha endpoints, six bytes of 3-bit alpha indexes and then the eight-byte
// colour block.
std::array<std::uint8_t, 16> Dxt5Block(int a0, int a1, const std::array<int, 16>& alphaIndexes,
                                       const std::array<std::uint8_t, 8>& color) {
  std::array<std::uint8_t, 16> block{};
  block[0] = static_cast<std::uint8_t>(a0);
  block[1] = static_cast<std::uint8_t>(a1);
  // Sixteen 3-bit indexes take 48 bits, more than a 32-bit value holds. The ramp 0 to 7 in the
  // first eight pixels gives the bytes 88 C6 FA, low byte first.
  std::uint64_t bits = 0;
  for (int i = 0; i < 16; ++i) bits |= static_cast<std::uint64_t>(alphaIndexes[i]) << (3 * i);
  for (int i = 0; i < 6; ++i) block[2 + i] = static_cast<std::uint8_t>(bits >> (8 * i));
  for (int i = 0; i < 8; ++i) block[8 + i] = color[i];
  return block;
}

// The rows come out packed, so pixel x, y of the block is out[y * 4 + x].
std::array<std::uint32_t, 16> Decode(const std::uint8_t* block, int format) {
  std::array<std::uint32_t, 16> out{};
  Kit::DecodeBlock(block, format, out.data(), 16);
  return out;
}

// Each row walks through the four palette entries, so pixels 0 to 3 show the whole palette. The
// alpha ramp does the same for eight entries in pixels 0 to 7.
constexpr std::array<int, 16> kRamp = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};
constexpr std::array<int, 16> kAlphaRamp = {0, 1, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0, 0, 0, 0, 0};

// Four colours need the first endpoint to be strictly greater, so equal endpoints fall to the
// other mode. Index 2 is then the average, again red, and index 3 is transparent black.
TEST(DxtDecoderTest, Dxt1EqualEndpointsUseThreeColourMode) {
  const auto block = ColorBlock(0xF800, 0xF800, kRamp);
  const auto pixels = Decode(block.data(), Format::DXT1);
  EXPECT_EQ(pixels[0], 0xFFFF0000u);
  EXPECT_EQ(pixels[1], 0xFFFF0000u);
  EXPECT_EQ(pixels[2], 0xFFFF0000u);
  EXPECT_EQ(pixels[3], 0x00000000u);
}

TEST(DxtDecoderTest, EndpointsExpandByRoundingAndInterpolate) {
  // Red 3, green 11, blue 3 expand to 25, 45, 25 (not bit replication).
  const int c0 = (3 << 11) | (11 << 5) | 3;
  // Red 3 gives 3 * 255 / 31 = 24.7, rounded to 25, where bit replication would give 24. The third
  // colour's red is then (2 * 25 + 0 + 1) / 3 = 17, or 0x11.
  const auto four = Decode(ColorBlock(c0, 0, kRamp).data(), Format::DXT1);
  EXPECT_EQ(four[0], 0xFF192D19u);
  EXPECT_EQ(four[1], 0xFF000000u);
  EXPECT_EQ(four[2], 0xFF111E11u);  // (2 * c0 + c1 + 1) / 3
  EXPECT_EQ(four[3], 0xFF080F08u);  // (c0 + 2 * c1 + 1) / 3

  // c0 < c1 in DXT1: colour 2 is the truncated average, colour 3 black.
  const auto three = Decode(ColorBlock(0, 0xFFFF, kRamp).data(), Format::DXT1);
  // (0 + 255) / 2 is 127.5, cut to 127, or 0x7F.
  EXPECT_EQ(three[2], 0xFF7F7F7Fu);
  EXPECT_EQ(three[3], 0x00000000u);

  // DXT3 and DXT5 always use four colours.
  std::array<std::uint8_t, 16> dxt3{};
  const auto color = ColorBlock(0, 0xFFFF, kRamp);
  std::copy(color.begin(), color.end(), dxt3.begin() + 8);
  const auto forced = Decode(dxt3.data(), Format::DXT3);
  // The alpha half of this block was left at zero, so only the colour bits are compared. Index 2
  // gives (0 + 255 + 1) / 3 = 85, or 0x55.
  EXPECT_EQ(forced[2] & 0xFFFFFF, 0x555555u);
  EXPECT_EQ(forced[3] & 0xFFFFFF, 0xAAAAAAu);
}

TEST(DxtDecoderTest, Dxt3AlphaNibbles) {
  std::array<std::uint8_t, 16> block{};
  // Each byte holds two pixels, the earlier one in the low nibble. Byte 3 is 0x76, so pixel 6 gets
  // alpha 6 * 17 = 102 and pixel 7 gets 119.
  for (int i = 0; i < 8; ++i) block[i] = static_cast<std::uint8_t>((2 * i) | ((2 * i + 1) << 4));
  // The empty index list is all zeros, which makes every pixel white and leaves alpha as the only
  // thing that varies.
  const auto color = ColorBlock(0xFFFF, 0xFFFF, {});
  std::copy(color.begin(), color.end(), block.begin() + 8);
  const auto pixels = Decode(block.data(), Format::DXT3);
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(pixels[i], (static_cast<std::uint32_t>(i * 17) << 24) | 0xFFFFFF) << i;
}

TEST(DxtDecoderTest, Dxt5AlphaModes) {
  const auto color = ColorBlock(0xFFFF, 0xFFFF, {});
  struct Case {
    int mA0;
    int mA1;
    std::array<int, 8> mExpected;
  };
  // A greater first endpoint gives eight steps: for 255, 0 index 2 is 6 * 255 / 7, rounded to 219.
  // Otherwise there are six steps, with indexes 6 and 7 fixed at 0 and 255: for 0, 255 index 2 is
  // 255 / 5 = 51. Equal endpoints take the second form.
  const Case cases[] = {
      {0, 255, {0, 255, 51, 102, 153, 204, 0, 255}},
      {255, 0, {255, 0, 219, 182, 146, 109, 73, 36}},
      {10, 10, {10, 10, 10, 10, 10, 10, 0, 255}},
  };
  for (const Case& c : cases) {
    const auto block = Dxt5Block(c.mA0, c.mA1, kAlphaRamp, color);
    const auto pixels = Decode(block.data(), Format::DXT5);
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(static_cast<int>(pixels[i] >> 24), c.mExpected[i])
          << c.mA0 << "/" << c.mA1 << " index " << i;
    }
  }
}

TEST(DxtDecoderTest, AlignToBlocks) {
  // The start is rounded down and the end up to multiples of four. Rows 6 to 8 end at 9, which
  // rounds to 12, so the height is 12 - 4 = 8; columns 5 to 7 end at 8 exactly and need one block.
  EXPECT_EQ(Kit::AlignToBlocks(5, 6, 3, 3), TRect<int>(4, 4, 4, 8));
  EXPECT_EQ(Kit::AlignToBlocks(0, 0, 8, 4), TRect<int>(0, 0, 8, 4));
  EXPECT_EQ(Kit::AlignToBlocks(3, 3, 1, 1), TRect<int>(0, 0, 4, 4));
  EXPECT_EQ(Kit::AlignToBlocks(7, 0, 2, 1), TRect<int>(4, 0, 8, 4));
}

// An 8 x 12 DXT5 texture whose every pixel differs.
std::vector<std::uint8_t> Payload() {
  std::vector<std::uint8_t> payload;
  for (int b = 0; b < 6; ++b) {
    std::array<int, 16> indexes;
    for (int i = 0; i < 16; ++i) indexes[i] = (i + b) % 4;
    // The first alpha endpoint stays above the second even in the last block, 155 against 40, so
    // all six blocks use the eight-step alpha form.
    const auto block = Dxt5Block(255 - 20 * b, 8 * b, kAlphaRamp,
                                 ColorBlock(0xF800 + b * 0x41, 0x001F + b * 0x800, indexes));
    payload.insert(payload.end(), block.begin(), block.end());
  }
  return payload;
}

TEST(DxtDecoderTest, RegionThroughTemporaryBufferMatchesTheWholeDecode) {
  const std::vector<std::uint8_t> payload = Payload();
  // The pitch counts bytes in a row of blocks, here two blocks of 16 bytes, and not bytes in a row
  // of pixels.
  const int pitch = 2 * 16;
  std::vector<std::uint32_t> whole(8 * 12);
  ASSERT_TRUE(Kit::DecodeBlocks(Format::DXT5, payload.data(), 8, 12, pitch, whole.data()));

  const TRect<int> requested(5, 6, 3, 3);
  const TRect<int> blocks = Kit::AlignToBlocks(5, 6, 3, 3);
  // The caller must move the source to the first covered block itself: 1 * 32 + 1 * 16 = 48 bytes,
  // the fourth block.
  const std::uint8_t* source = payload.data() + (blocks.y / 4) * pitch + (blocks.x / 4) * 16;
  // Holds just the nine pixels asked for, while the covering blocks decode to 4 x 8, so the
  // decoder must crop before it writes here. The filler makes a pixel that was not written stand
  // out.
  std::vector<std::uint32_t> region(9, 0xDEADBEEF);
  ASSERT_TRUE(Kit::DecodeRegion(source, Format::DXT5, pitch, requested, blocks, region.data()));
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(region[y * 3 + x], whole[(6 + y) * 8 + 5 + x]) << x << "," << y;
  }

  // An aligned request decodes straight into the destination.
  std::vector<std::uint32_t> aligned(4 * 8);
  ASSERT_TRUE(Kit::DecodeRegion(source, Format::DXT5, pitch, blocks, blocks, aligned.data()));
  EXPECT_EQ(aligned[0], whole[4 * 8 + 4]);
  EXPECT_EQ(aligned[4 * 8 - 1], whole[11 * 8 + 7]);
}

TEST(DxtDecoderTest, RefusedShapesWriteNothing) {
  const std::vector<std::uint8_t> payload = Payload();
  // The filler 7 lets the final comparison prove that no refused call touched the output.
  std::vector<std::uint32_t> out(8 * 12, 7u);
  // Width 6 here and height 10 on the next line are not multiples of four. The calls after them
  // fail on the format alone.
  EXPECT_FALSE(Kit::DecodeBlocks(Format::DXT5, payload.data(), 6, 12, 32, out.data()));
  EXPECT_FALSE(Kit::DecodeBlocks(Format::DXT5, payload.data(), 8, 10, 32, out.data()));
  EXPECT_FALSE(Kit::DecodeBlocks(Format::Raw, payload.data(), 8, 12, 32, out.data()));
  EXPECT_FALSE(Kit::DecodeBlocks(3, payload.data(), 8, 12, 32, out.data()));
  EXPECT_FALSE(Kit::DecodeRegion(payload.data(), 5, 32, {0, 0, 4, 4}, {0, 0, 4, 4}, out.data()));
  EXPECT_EQ(out, std::vector<std::uint32_t>(8 * 12, 7u));
}

TEST(DxtDecoderTest, RawRegionCopiesRows) {
  std::vector<std::uint32_t> texture(6 * 4);
  for (size_t i = 0; i < texture.size(); ++i) texture[i] = static_cast<std::uint32_t>(i);
  const TRect<int> requested(1, 1, 2, 2);
  std::vector<std::uint32_t> out(4);
  // Texel 7 is row 1, column 1 of a texture six wide. The raw pitch is 6 * 4 = 24 bytes, so the
  // second row copied starts at texel 13.
  ASSERT_TRUE(Kit::DecodeRegion(reinterpret_cast<const std::uint8_t*>(texture.data() + 7),
                                Format::Raw, 6 * 4, requested, requested, out.data()));
  EXPECT_EQ(out, (std::vector<std::uint32_t>{7, 8, 13, 14}));
}

}  // namespace
