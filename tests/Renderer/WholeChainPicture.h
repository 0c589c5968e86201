#pragma once
// The whole drawing chain on one small test screen: a Graphics context, the
// shared renderer and a backend, read back from the back buffer and compared
// with the one expected picture in tests/data/render/ that every backend
// must draw. Set KIT_UPDATE_RENDER_PICTURES=1 (with the Direct3D 9 suite)
// to write the picture afresh after a deliberate change, then look at it
// before committing it. A backend's test file instantiates the suite with
// its harness, whose SetUp takes the window size:
//   INSTANTIATE_TYPED_TEST_SUITE_P(Gl, WholeChainPicture, GlHarness);

#include "Renderer/Image.h"
#include "Renderer/Renderer.h"
#include "app/core/Color.h"
#include "clip/transform/KitTransform2D.h"
#include "graphics/Graphics.h"
#include "resources/ImageLib.h"
#include "support/ImageMaker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace KitTest {

template <class Harness>
class WholeChainPicture : public ::testing::Test {
 protected:
  static constexpr int kW = 96, kH = 64;
  static constexpr int kTolerance = 2;  // per channel

  void SetUp() override {
    std::string why;
    if (!h.SetUp(why, kW, kH)) GTEST_SKIP() << why;
    renderer = &h.GetRenderer();
  }
  void TearDown() override {
    images.clear();
    h.TearDown();
  }

  static int Ch(std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

  static std::string PicturePath() {
    const char* data = std::getenv("KIT_TEST_DATA");
    return std::string(data ? data : "tests/data") + "/render/whole_chain.png";
  }

  Kit::Image* MakeImage(int w, int h, const std::vector<std::uint32_t>& pixels) {
    images.push_back(renderer->CreateImage());
    EXPECT_TRUE(images.back()->CreateFromPixels(w, h, pixels.data()));
    return images.back().get();
  }

  // Opaque rectangles, translucent and additive fills, an image point- and
  // linear-filtered, tinted and turned, lines, an outline and a clipped fill.
  void DrawTestScreen() {
    // A 4x4 checker of red, green, blue and white with one half-clear texel.
    std::vector<std::uint32_t> checker(16);
    const std::uint32_t colours[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    for (int i = 0; i < 16; ++i) checker[i] = colours[((i % 4) + (i / 4)) % 4];
    checker[15] = 0x80FFFFFF;
    Kit::Image* image = MakeImage(4, 4, checker);

    Kit::Graphics g;
    g.SetColor(Kit::Color(200, 30, 30));
    g.FillRect(4, 4, 30, 20);
    g.SetColor(Kit::Color(0, 255, 0, 128));
    g.FillRect(20, 12, 30, 20);

    g.SetColor(Kit::Color(255, 255, 255));
    g.SetLinearFilter(false);
    g.DrawImageScaled(image, 56, 4, 16, 16);
    g.SetLinearFilter(true);
    g.DrawImageScaled(image, 76, 4, 16, 16);
    g.SetLinearFilter(false);
    g.SetColor(Kit::Color(255, 255, 0));
    g.DrawImageScaled(image, 56, 22, 8, 8);
    g.SetColor(Kit::Color(255, 255, 255));
    g.DrawImageTransformed(
        image, Kit::KitTransform2D::MakeScale(3, 3) * Kit::KitTransform2D::MakeRotationDeg(30), 80,
        30);

    g.PushState();
    g.Translate(6, 40);
    g.SetDrawMode(Kit::DrawMode::Additive);
    g.SetColor(Kit::Color(0, 0, 255, 255));
    g.FillRect(0, 0, 20, 16);
    g.PopState();

    g.SetColor(Kit::Color(255, 255, 255));
    g.DrawLine(2, 62, 92, 34);
    g.DrawRect(34, 38, 20, 20);

    g.PushState();
    g.ClipRect(60, 40, 16, 16);
    g.SetColor(Kit::Color(255, 128, 0));
    g.FillRect(50, 34, 40, 40);
    g.PopState();
  }

  Harness h;
  Kit::Renderer* renderer = nullptr;
  std::vector<std::shared_ptr<Kit::Image>> images;
};

TYPED_TEST_SUITE_P(WholeChainPicture);

TYPED_TEST_P(WholeChainPicture, TestScreenMatchesTheExpectedPicture) {
  constexpr int kW = TestFixture::kW, kH = TestFixture::kH;
  auto* const renderer = this->renderer;
  renderer->SetClearColor(0xFF203040);
  ASSERT_TRUE(renderer->BeginFrame());
  this->DrawTestScreen();
  const std::vector<std::uint32_t> got = this->h.EndFrameAndRead();

  // A few pixels whose colour follows from the draw calls alone.
  EXPECT_EQ(got[0] & 0xFFFFFFu, 0x203040u) << "cleared background";
  EXPECT_EQ(got[6 * kW + 6] & 0xFFFFFFu, 0xC81E1Eu) << "opaque fill";
  // Half-clear green over the red block: each channel is s * a + d * (1 - a).
  const std::uint32_t over = got[20 * kW + 24];
  EXPECT_NEAR(TestFixture::Ch(over, 16), 200 * 127 / 255, 1);
  EXPECT_NEAR(TestFixture::Ch(over, 8), (255 * 128 + 30 * 127) / 255, 1);
  EXPECT_EQ(got[5 * kW + 57] & 0xFFFFFFu, 0xFF0000u) << "point-filtered texel";
  EXPECT_EQ(got[5 * kW + 61] & 0xFFFFFFu, 0x00FF00u) << "point-filtered texel";
  EXPECT_EQ(got[22 * kW + 62] & 0xFFFFFFu, 0xFFFF00u) << "white texel tinted yellow";
  EXPECT_EQ(got[22 * kW + 60] & 0xFFFFFFu, 0x000000u) << "blue texel tinted yellow";
  EXPECT_EQ(got[48 * kW + 10] & 0xFFFFFFu, 0x2030FFu) << "additive blue";
  EXPECT_EQ(got[45 * kW + 65] & 0xFFFFFFu, 0xFF8000u) << "clipped fill inside the clip";
  EXPECT_EQ(got[36 * kW + 55] & 0xFFFFFFu, 0x203040u) << "clipped fill outside the clip";

  const std::string path = TestFixture::PicturePath();
  if (const char* update = std::getenv("KIT_UPDATE_RENDER_PICTURES");
      update && std::string(update) == "1") {
    KitTest::TestPicture picture;
    picture.mWidth = kW;
    picture.mHeight = kH;
    picture.mPixels = got;
    ASSERT_TRUE(KitTest::WriteBytes(path, KitTest::MakePng(picture, KitTest::PngKind::Rgb)));
  }
  const auto expected = Kit::ImageLib::LoadPngImage(path);
  ASSERT_TRUE(expected) << path;
  ASSERT_EQ(expected->mWidth, kW);
  ASSERT_EQ(expected->mHeight, kH);
  // Where a line starts and ends each API has a rule of its own (and
  // OpenGL leaves it to the driver): the end pixels of the test screen's
  // lines are not compared.
  const auto lineEnd = [](int x, int y) {
    const int ends[][2] = {{2, 62}, {92, 34}, {34, 38}, {54, 38}, {54, 58}, {34, 58}};
    for (const auto& e : ends)
      if (e[0] == x && e[1] == y) return true;
    return false;
  };
  int wrong = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (lineEnd(x, y)) continue;
      const std::uint32_t a = got[y * kW + x], b = expected->mPixels[y * kW + x];
      for (int sh = 0; sh < 24; sh += 8)
        if (std::abs(TestFixture::Ch(a, sh) - TestFixture::Ch(b, sh)) > TestFixture::kTolerance) {
          if (++wrong <= 10)
            ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << a << ", expected "
                          << b;
          break;
        }
    }
  EXPECT_EQ(wrong, 0) << "pixels off by more than " << TestFixture::kTolerance << " in a channel";
}

REGISTER_TYPED_TEST_SUITE_P(WholeChainPicture, TestScreenMatchesTheExpectedPicture);

}  // namespace KitTest
