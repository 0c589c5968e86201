#pragma once
// Pixel checks every drawing backend must pass with the same expected
// images: fills, textured quads, blend pairs, render targets read back, and
// DXT5 uploads. A backend's test file defines a harness (see the methods the
// fixture calls) and instantiates the suite with it:
//   INSTANTIATE_TYPED_TEST_SUITE_P(Gl, RendererPixelChecks, GlHarness);
// Frames are compared as 0x00RRGGBB words, rows top first; the backends'
// pixel-centre rules agree, filtering may differ by a step or two.

#include "Renderer/Image.h"
#include "Renderer/ImageTexture.h"
#include "Renderer/Renderer.h"
#include "support/PixelCompare.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace KitTest {

// A DDS file of 8x8 pixels in four DXT5 blocks: opaque red, blue, green and
// half-transparent white, left to right, top to bottom.
inline bool WriteDxt5Fixture(const std::string& path) {
  auto block = [](std::uint8_t alpha, std::uint16_t color) {
    std::vector<std::uint8_t> b(16, 0);
    b[0] = alpha;
    b[1] = alpha;
    b[8] = static_cast<std::uint8_t>(color & 0xFF);
    b[9] = static_cast<std::uint8_t>(color >> 8);
    b[10] = b[8];
    b[11] = b[9];
    return b;
  };
  std::vector<std::uint8_t> bytes(128, 0);
  bytes[0] = 'D';
  bytes[1] = 'D';
  bytes[2] = 'S';
  bytes[3] = ' ';
  for (const auto& b :
       {block(255, 0xF800), block(255, 0x001F), block(255, 0x07E0), block(128, 0xFFFF)})
    bytes.insert(bytes.end(), b.begin(), b.end());
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && ok;
}

template <class Harness>
class RendererPixelChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!h.SetUp(why)) GTEST_SKIP() << why;
  }
  void TearDown() override { h.TearDown(); }

  Kit::Renderer& R() { return h.GetRenderer(); }
  std::uint32_t At(const std::vector<std::uint32_t>& px, int x, int y) {
    return px[static_cast<size_t>(y) * kPixelW + x];
  }
  void PointFilter() {
    R().SetMinFilter(Kit::TextureFilter::Point);
    R().SetMagFilter(Kit::TextureFilter::Point);
  }

  Harness h;
};

TYPED_TEST_SUITE_P(RendererPixelChecks);

TYPED_TEST_P(RendererPixelChecks, FillAndTexturedQuads) {
  auto& r = this->R();
  auto image = r.CreateImage();
  const std::vector<std::uint32_t> pixels = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF};
  ASSERT_TRUE(image->CreateFromPixels(2, 2, pixels.data()));
  ASSERT_TRUE(r.BeginFrame());
  r.FillRect(2.0f, 3.0f, 10.0f, 5.0f, 0xFF336699);
  this->PointFilter();
  Kit::DrawParams params;
  params.flags = Kit::DrawParams::kWidth | Kit::DrawParams::kHeight;
  params.width = 8;
  params.height = 8;
  r.DrawImage(image.get(), 20.0f, 10.0f, &params);
  // A transformed quad: 8x8 centred on (44, 8), so covering 40..47, 4..11.
  Kit::KitMatrix3 m;
  m.m[6] = 44.0f;
  m.m[7] = 8.0f;
  params.flags = Kit::DrawParams::kWidth | Kit::DrawParams::kHeight | Kit::DrawParams::kColor;
  params.color = 0xFF00FFFF;  // cyan modulates red to black, green to green
  r.DrawImage(image.get(), &m, &params);
  // A batch of two rectangles of the image's top-right texel.
  Kit::ImageRect rects[2];
  for (int i = 0; i < 2; ++i) {
    rects[i].x = 2.0f + 6.0f * static_cast<float>(i);
    rects[i].y = 30.0f;
    rects[i].width = rects[i].height = 4.0f;
    rects[i].srcX = 0.5f;
    rects[i].srcW = 0.5f;
    rects[i].srcH = 0.5f;
  }
  r.DrawImageRects(image.get(), rects, 2);
  const auto px = this->h.EndFrameAndRead();
  ASSERT_EQ(px.size(), static_cast<size_t>(kPixelW * kPixelH));
  EXPECT_RGB_NEAR(this->At(px, 2, 3), 0x336699u, 1);
  EXPECT_RGB_NEAR(this->At(px, 11, 7), 0x336699u, 1);
  EXPECT_RGB_NEAR(this->At(px, 11, 8), 0x000000u, 1);
  EXPECT_RGB_NEAR(this->At(px, 2, 2), 0x000000u, 1);
  EXPECT_RGB_NEAR(this->At(px, 20, 10), 0xFF0000u, 1);
  EXPECT_RGB_NEAR(this->At(px, 27, 10), 0x00FF00u, 1);
  EXPECT_RGB_NEAR(this->At(px, 20, 17), 0x0000FFu, 1);
  // Half-transparent white over black, blended by source alpha.
  EXPECT_NEAR(Channel(this->At(px, 27, 17), 16), 128, 2);
  EXPECT_RGB_NEAR(this->At(px, 40, 4), 0x000000u, 1);
  EXPECT_RGB_NEAR(this->At(px, 47, 4), 0x00FF00u, 1);
  EXPECT_RGB_NEAR(this->At(px, 40, 11), 0x0000FFu, 1);
  EXPECT_RGB_NEAR(this->At(px, 39, 4), 0x000000u, 1);
  EXPECT_RGB_NEAR(this->At(px, 48, 4), 0x000000u, 1);
  for (int x : {2, 5, 8, 11}) EXPECT_RGB_NEAR(this->At(px, x, 31), 0x00FF00u, 1) << "x " << x;
  EXPECT_RGB_NEAR(this->At(px, 6, 31), 0x000000u, 1);
}

TYPED_TEST_P(RendererPixelChecks, BlendPairs) {
  struct Case {
    int src, dst;
    std::uint32_t color;
    std::uint32_t expected;  // over a 0x808080 background
  };
  using Kit::BlendFactor::DestColor;
  using Kit::BlendFactor::InvSrcAlpha;
  using Kit::BlendFactor::One;
  using Kit::BlendFactor::SrcAlpha;
  using Kit::BlendFactor::SrcColor;
  using Kit::BlendFactor::Zero;
  const Case cases[] = {
      {SrcAlpha, InvSrcAlpha, 0x80FF0000, 0xBF4040},  // normal
      {SrcAlpha, One, 0x80FF0000, 0xFF8080},          // additive, red saturates
      {Zero, SrcColor, 0xFF00FF80, 0x008040},         // multiply by the source colour
      {DestColor, Zero, 0xFFFFFF00, 0x808000},        // source times destination
      {One, Zero, 0x40123456, 0x123456},              // replace, alpha ignored
  };
  auto& r = this->R();
  ASSERT_TRUE(r.BeginFrame());
  r.FillRect(0.0f, 0.0f, 64.0f, 48.0f, 0xFF808080);
  int x = 0;
  for (const Case& c : cases) {
    r.SetBlendEnable(true);
    r.SetBlendFunc(c.src, c.dst);
    // FillRect prepares its own state but keeps the blend factors.
    r.FillRect(static_cast<float>(x), 0.0f, 8.0f, 8.0f, c.color);
    x += 10;
  }
  const auto px = this->h.EndFrameAndRead();
  ASSERT_EQ(px.size(), static_cast<size_t>(kPixelW * kPixelH));
  x = 0;
  for (const Case& c : cases) {
    EXPECT_RGB_NEAR(this->At(px, x + 4, 4), c.expected, 2) << "blend " << c.src << ", " << c.dst;
    x += 10;
  }
  EXPECT_RGB_NEAR(this->At(px, 9, 4), 0x808080u, 1);
}

TYPED_TEST_P(RendererPixelChecks, RenderTargetIsDrawnIntoReadBackAndDrawnUpright) {
  auto& r = this->R();
  if (!r.SupportsRenderTargets()) GTEST_SKIP() << "no render targets on this device";
  auto target = r.CreateImage();
  ASSERT_TRUE(target->Create(30, 20, 0));
  int tw = 0, th = 0;
  ASSERT_TRUE(target->GetTextureSize(tw, th));
  ASSERT_TRUE(r.SetRenderTarget(target.get()));
  r.SetClearColor(0xFF102030);
  ASSERT_TRUE(r.BeginFrame());
  r.FillRect(0.0f, 0.0f, 4.0f, 4.0f, 0xFFFF8000);
  r.FillRect(26.0f, 16.0f, 4.0f, 4.0f, 0xFF0080FF);
  ASSERT_TRUE(r.EndFrame());
  std::vector<std::uint32_t> bits(30 * 20);
  ASSERT_TRUE(target->GetBits(bits.data(), static_cast<int>(bits.size() * 4)));
  EXPECT_RGB_NEAR(bits[0], 0xFF8000u, 1);
  EXPECT_RGB_NEAR(bits[3 * 30 + 3], 0xFF8000u, 1);
  EXPECT_RGB_NEAR(bits[5 * 30 + 5], 0x102030u, 1);
  EXPECT_RGB_NEAR(bits[19 * 30 + 29], 0x0080FFu, 1);
  EXPECT_RGB_NEAR(bits[19 * 30 + 0], 0x102030u, 1);

  // Drawn on the screen the target shows as it was drawn: orange top left.
  ASSERT_TRUE(r.SetRenderTarget(nullptr));
  r.SetClearColor(0xFF000000);
  ASSERT_TRUE(r.BeginFrame());
  this->PointFilter();
  r.DrawImage(target.get(), 10.0f, 10.0f, 0xFFFFFFFF);
  const auto px = this->h.EndFrameAndRead();
  ASSERT_EQ(px.size(), static_cast<size_t>(kPixelW * kPixelH));
  EXPECT_RGB_NEAR(this->At(px, 10, 10), 0xFF8000u, 1);
  EXPECT_RGB_NEAR(this->At(px, 39, 29), 0x0080FFu, 1);
  EXPECT_RGB_NEAR(this->At(px, 20, 20), 0x102030u, 1);
  EXPECT_RGB_NEAR(this->At(px, 40, 30), 0x000000u, 1);
}

TYPED_TEST_P(RendererPixelChecks, Dxt5TextureUploadsDrawsAndReadsBack) {
  auto& r = this->R();
  TempFolder folder;
  ASSERT_TRUE(WriteDxt5Fixture(folder.File("blocks.dds")));
  auto texture = r.CreateTexture();
  ASSERT_TRUE(texture);
  ASSERT_TRUE(texture->LoadDDS(folder.File("blocks"), 8, 8));
  EXPECT_EQ(texture->GetFormat(), Kit::TextureFormat::DXT5);
  texture->Upload();
  auto image = r.CreateImage();
  image->SetTexture(texture);
  ASSERT_TRUE(r.BeginFrame());
  this->PointFilter();
  r.FillRect(0.0f, 0.0f, 64.0f, 48.0f, 0xFF000000);
  Kit::DrawParams params;
  params.flags =
      Kit::DrawParams::kWidth | Kit::DrawParams::kHeight | Kit::DrawParams::kSourceTexCoords;
  params.width = 16;
  params.height = 16;
  params.srcW = 1.0f;
  params.srcH = 1.0f;
  r.DrawImage(image.get(), 4.0f, 4.0f, &params);
  const auto px = this->h.EndFrameAndRead();
  ASSERT_EQ(px.size(), static_cast<size_t>(kPixelW * kPixelH));
  EXPECT_RGB_NEAR(this->At(px, 4, 4), 0xFF0000u, 8);
  EXPECT_RGB_NEAR(this->At(px, 19, 4), 0x0000FFu, 8);
  EXPECT_RGB_NEAR(this->At(px, 4, 19), 0x00FF00u, 8);
  EXPECT_NEAR(Channel(this->At(px, 19, 19), 8), 128, 8);
  EXPECT_RGB_NEAR(this->At(px, 20, 20), 0x000000u, 1);

  // Reading back decodes the blocks, red, green and blue in place.
  std::vector<std::uint32_t> bits(4);
  ASSERT_TRUE(image->ReadPixels(3, 3, 2, 2, bits.data()));
  EXPECT_RGB_NEAR(bits[0], 0xFF0000u, 8);
  EXPECT_RGB_NEAR(bits[1], 0x0000FFu, 8);
  EXPECT_RGB_NEAR(bits[2], 0x00FF00u, 8);
  EXPECT_NEAR(Channel(bits[3], 24), 128, 8);
  EXPECT_FALSE(image->ReadPixels(7, 0, 2, 1, bits.data()));
}

// Lines light the same pixels on every backend, away from their ends
// (where each API has its own rule); the alpha test drops the texels it
// rejects and keeps the others, which blend as usual.
TYPED_TEST_P(RendererPixelChecks, LinesAndTheAlphaTest) {
  auto& r = this->R();
  std::vector<std::uint32_t> pixels = {0x40FFFFFF, 0xC0FFFFFF, 0xFFFF0000, 0x10FF0000};
  auto image = r.CreateImage();
  ASSERT_TRUE(image->CreateFromPixels(2, 2, pixels.data()));

  ASSERT_TRUE(r.BeginFrame());
  r.DrawLine(4.0f, 10.0f, 30.0f, 10.0f, 0xFFFFFFFF);
  r.DrawLine(40.0f, 4.0f, 40.0f, 30.0f, 0xFF00FF00);
  r.DrawRect(10.0f, 20.0f, 10.0f, 10.0f, 0xFF0000FF);

  r.FillRect(44.0f, 32.0f, 16.0f, 16.0f, 0xFF808080);
  this->PointFilter();
  r.SetAlphaTestEnable(true);
  r.SetAlphaFunc(Kit::AlphaCompare::Greater);
  r.SetAlphaRef(0x80);
  Kit::DrawParams params;
  params.flags = Kit::DrawParams::kWidth | Kit::DrawParams::kHeight;
  params.width = 16;
  params.height = 16;
  r.DrawImage(image.get(), 44.0f, 32.0f, &params);
  r.SetAlphaTestEnable(false);
  const auto px = this->h.EndFrameAndRead();
  ASSERT_EQ(px.size(), static_cast<size_t>(kPixelW * kPixelH));

  for (const int x : {6, 17, 28}) {
    EXPECT_RGB_NEAR(this->At(px, x, 10), 0xFFFFFFu, 1) << "x " << x;
    EXPECT_RGB_NEAR(this->At(px, x, 9), 0x000000u, 1) << "x " << x;
    EXPECT_RGB_NEAR(this->At(px, x, 11), 0x000000u, 1) << "x " << x;
  }
  for (const int y : {6, 17, 28}) {
    EXPECT_RGB_NEAR(this->At(px, 40, y), 0x00FF00u, 1) << "y " << y;
    EXPECT_RGB_NEAR(this->At(px, 39, y), 0x000000u, 1) << "y " << y;
    EXPECT_RGB_NEAR(this->At(px, 41, y), 0x000000u, 1) << "y " << y;
  }
  EXPECT_RGB_NEAR(this->At(px, 15, 20), 0x0000FFu, 1);
  EXPECT_RGB_NEAR(this->At(px, 10, 25), 0x0000FFu, 1);
  EXPECT_RGB_NEAR(this->At(px, 20, 25), 0x0000FFu, 1);
  EXPECT_RGB_NEAR(this->At(px, 15, 30), 0x0000FFu, 1);
  EXPECT_RGB_NEAR(this->At(px, 15, 25), 0x000000u, 1) << "an outline, not a fill";
  EXPECT_RGB_NEAR(this->At(px, 21, 25), 0x000000u, 1);

  // Alpha 0x40 and 0x10 fail "greater than 0x80" and leave the grey; 0xC0
  // blends white over it, 0xFF is opaque red.
  EXPECT_RGB_NEAR(this->At(px, 46, 34), 0x808080u, 1);
  EXPECT_RGB_NEAR(this->At(px, 57, 45), 0x808080u, 1);
  EXPECT_NEAR(Channel(this->At(px, 57, 34), 8), (255 * 0xC0 + 128 * 0x3F) / 255, 2);
  EXPECT_RGB_NEAR(this->At(px, 46, 45), 0xFF0000u, 1);
}

REGISTER_TYPED_TEST_SUITE_P(RendererPixelChecks, FillAndTexturedQuads, BlendPairs,
                            LinesAndTheAlphaTest, RenderTargetIsDrawnIntoReadBackAndDrawnUpright,
                            Dxt5TextureUploadsDrawsAndReadsBack);

}  // namespace KitTest
