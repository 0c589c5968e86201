/*
 * Checks the two pure calculations behind a draw call: splitting a draw mode into source and
 * destination blend factors, and turning optional draw parameters into a final size, colour and
 * set of texture corners.
 */
#include <gtest/gtest.h>

#include "Renderer/RenderTypes.h"

using Kit::DrawParams;

TEST(DrawMode, Decoding) {
  struct Case {
    const char* name;
    unsigned mode;
    int src;
    int dst;
  };
  // A custom mode needs FF in the top byte and 00 in the low byte. The source factor is then bits
  // 16 to 23 and the destination bits 8 to 15, so 0xFF050100 gives 5 and 1. Every mode other than
  // these and 1 decodes as normal.
  const Case cases[] = {
      {"normal", 0u, 4, 5},
      {"additive", 1u, 4, 1},
      {"other value is normal", 2u, 4, 5},
      {"custom 5/1", 0xFF050100u, 5, 1},
      {"custom 3/2", 0xFF030200u, 3, 2},
      {"low byte set: not custom", 0xFF050101u, 4, 5},
      {"top byte not FF: not custom", 0xFE050100u, 4, 5},
  };
  for (const Case& c : cases) {
    // No factor is -1, so a result that was never written would fail.
    int src = -1, dst = -1;
    Kit::DrawMode::Decode(static_cast<int>(c.mode), src, dst);
    EXPECT_EQ(src, c.src) << c.name;
    EXPECT_EQ(dst, c.dst) << c.name;
  }
  int src = 0, dst = 0;
  Kit::DrawMode::Decode(Kit::DrawMode::MakeCustom(6, 7), src, dst);
  EXPECT_EQ(src, 6);
  EXPECT_EQ(dst, 7);
  EXPECT_FALSE(Kit::BlendFactor::IsValid(12));
  EXPECT_TRUE(Kit::BlendFactor::IsValid(11));
}

TEST(DrawParams, Resolution) {
  // An image of 100 x 50 whose texture coordinates are an atlas region.
  const FQuad corners(0.5f, 0.25f, 0.25f, 0.5f);

  const Kit::ResolvedDraw plain = Kit::ResolveDrawParams(100.0f, 50.0f, corners, nullptr);
  EXPECT_FLOAT_EQ(plain.width, 100.0f);
  EXPECT_EQ(plain.color, 0xFFFFFFFFu);
  EXPECT_TRUE(plain.blend);
  EXPECT_EQ(plain.corners.corners[2], corners.corners[2]);

  DrawParams params;
  params.flags = DrawParams::kSourcePixels | DrawParams::kSourceTexCoords | DrawParams::kWidth |
                 DrawParams::kColor | DrawParams::kBlend;
  params.width = 7.0f;
  params.color = 0x80FF0000u;
  params.blend = false;
  params.srcX = 50.0f;
  params.srcY = 0.0f;
  params.srcW = 50.0f;
  params.srcH = 25.0f;
  // Both source flags: the pixel rectangle wins and lands inside the region.
  const Kit::ResolvedDraw both = Kit::ResolveDrawParams(100.0f, 50.0f, corners, &params);
  // The region spans 0.5 to 0.75 across. Source x 50 of 100 is halfway, 0.5 + 0.5 * 0.25 = 0.625,
  // and the bottom, 25 of 50, is 0.25 + 0.5 * 0.5 = 0.5.
  EXPECT_FLOAT_EQ(both.corners.corners[0].x, 0.625f);
  EXPECT_FLOAT_EQ(both.corners.corners[0].y, 0.25f);
  EXPECT_FLOAT_EQ(both.corners.corners[2].x, 0.75f);
  EXPECT_FLOAT_EQ(both.corners.corners[2].y, 0.5f);
  EXPECT_FLOAT_EQ(both.width, 7.0f);
  EXPECT_FLOAT_EQ(both.height, 50.0f);  // its flag is clear
  EXPECT_EQ(both.color, 0x80FF0000u);
  EXPECT_FALSE(both.blend);

  params.flags = DrawParams::kSourceTexCoords;
  params.srcX = 0.1f;
  params.srcY = 0.2f;
  params.srcW = 0.3f;
  params.srcH = 0.4f;
  const Kit::ResolvedDraw tex = Kit::ResolveDrawParams(100.0f, 50.0f, corners, &params);
  // Texture coordinates are used as given, not mapped into the region: 0.1 + 0.3 and 0.2 + 0.4.
  // The colour set earlier is ignored now that its flag is clear.
  EXPECT_FLOAT_EQ(tex.corners.corners[2].x, 0.4f);
  EXPECT_FLOAT_EQ(tex.corners.corners[2].y, 0.6f);
  EXPECT_EQ(tex.color, 0xFFFFFFFFu);
}
