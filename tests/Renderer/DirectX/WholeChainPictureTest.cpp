// A small test screen drawn the way the game draws: through a Graphics
// context, the shared renderer and the Direct3D 9 renderer onto the software
// device, read back from the back buffer and compared with the expected
// picture in tests/data/render/. Set KIT_UPDATE_RENDER_PICTURES=1 to write
// the picture afresh after a deliberate change, then look at it before
// committing it.

#include "Renderer/DirectX/D3D9Renderer.h"
#include "Renderer/Image.h"
#include "app/core/Color.h"
#include "app/core/System.h"
#include "clip/transform/KitTransform2D.h"
#include "graphics/Graphics.h"
#include "resources/ImageLib.h"
#include "support/ImageMaker.h"
#include "support/SoftDeviceHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace Kit {
namespace {

constexpr int kW = 96, kH = 64;
constexpr int kTolerance = 2;  // per channel

int Ch(std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

std::string PicturePath() {
  const char* data = std::getenv("KIT_TEST_DATA");
  return std::string(data ? data : "tests/data") + "/render/whole_chain.png";
}

class WholeChainPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(device.Open(why, L"picture", "Direct3D 9", CreateD3D9Renderer, kW, kH)) << why;
    renderer = device.Device();
  }
  void TearDown() override {
    images.clear();
    renderer.reset();
    device.Close();
  }

  Image* MakeImage(int w, int h, const std::vector<std::uint32_t>& pixels) {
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
    Image* image = MakeImage(4, 4, checker);

    Graphics g;
    g.SetColor(Color(200, 30, 30));
    g.FillRect(4, 4, 30, 20);
    g.SetColor(Color(0, 255, 0, 128));
    g.FillRect(20, 12, 30, 20);

    g.SetColor(Color(255, 255, 255));
    g.SetLinearFilter(false);
    g.DrawImageScaled(image, 56, 4, 16, 16);
    g.SetLinearFilter(true);
    g.DrawImageScaled(image, 76, 4, 16, 16);
    g.SetLinearFilter(false);
    g.SetColor(Color(255, 255, 0));
    g.DrawImageScaled(image, 56, 22, 8, 8);
    g.SetColor(Color(255, 255, 255));
    g.DrawImageTransformed(
        image, KitTransform2D::MakeScale(3, 3) * KitTransform2D::MakeRotationDeg(30), 80, 30);

    g.PushState();
    g.Translate(6, 40);
    g.SetDrawMode(DrawMode::Additive);
    g.SetColor(Color(0, 0, 255, 255));
    g.FillRect(0, 0, 20, 16);
    g.PopState();

    g.SetColor(Color(255, 255, 255));
    g.DrawLine(2, 62, 92, 34);
    g.DrawRect(34, 38, 20, 20);

    g.PushState();
    g.ClipRect(60, 40, 16, 16);
    g.SetColor(Color(255, 128, 0));
    g.FillRect(50, 34, 40, 40);
    g.PopState();
  }

  std::vector<std::uint32_t> BackBuffer() { return device.BackBuffer(); }

  KitTest::SoftDeviceHarness<D3D9Renderer> device;
  std::shared_ptr<D3D9Renderer> renderer;
  std::vector<std::shared_ptr<Image>> images;
};

TEST_F(WholeChainPicture, TestScreenMatchesTheExpectedPicture) {
  renderer->SetClearColor(0xFF203040);
  ASSERT_TRUE(renderer->BeginFrame());
  DrawTestScreen();
  ASSERT_TRUE(renderer->EndFrame());
  const std::vector<std::uint32_t> got = BackBuffer();

  // A few pixels whose colour follows from the draw calls alone.
  EXPECT_EQ(got[0], 0xFF203040u) << "cleared background";
  EXPECT_EQ(got[6 * kW + 6], 0xFFC81E1Eu) << "opaque fill";
  // Half-clear green over the red block: each channel is s * a + d * (1 - a).
  const std::uint32_t over = got[20 * kW + 24];
  EXPECT_NEAR(Ch(over, 16), 200 * 127 / 255, 1);
  EXPECT_NEAR(Ch(over, 8), (255 * 128 + 30 * 127) / 255, 1);
  EXPECT_EQ(got[5 * kW + 57], 0xFFFF0000u) << "point-filtered texel";
  EXPECT_EQ(got[5 * kW + 61], 0xFF00FF00u) << "point-filtered texel";
  EXPECT_EQ(got[22 * kW + 62], 0xFFFFFF00u) << "white texel tinted yellow";
  EXPECT_EQ(got[22 * kW + 60], 0xFF000000u) << "blue texel tinted yellow";
  EXPECT_EQ(got[48 * kW + 10], 0xFF2030FFu) << "additive blue";
  EXPECT_EQ(got[45 * kW + 65], 0xFFFF8000u) << "clipped fill inside the clip";
  EXPECT_EQ(got[36 * kW + 55], 0xFF203040u) << "clipped fill outside the clip";

  const std::string path = PicturePath();
  if (const char* update = std::getenv("KIT_UPDATE_RENDER_PICTURES");
      update && std::string(update) == "1") {
    KitTest::TestPicture picture;
    picture.mWidth = kW;
    picture.mHeight = kH;
    picture.mPixels = got;
    ASSERT_TRUE(KitTest::WriteBytes(path, KitTest::MakePng(picture, KitTest::PngKind::Rgb)));
  }
  const auto expected = ImageLib::LoadPngImage(path);
  ASSERT_TRUE(expected) << path;
  ASSERT_EQ(expected->mWidth, kW);
  ASSERT_EQ(expected->mHeight, kH);
  int wrong = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const std::uint32_t a = got[y * kW + x], b = expected->mPixels[y * kW + x];
      for (int sh = 0; sh < 24; sh += 8)
        if (std::abs(Ch(a, sh) - Ch(b, sh)) > kTolerance) {
          if (++wrong <= 10)
            ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << a << ", expected "
                          << b;
          break;
        }
    }
  EXPECT_EQ(wrong, 0) << "pixels off by more than " << kTolerance << " in a channel";
}

}  // namespace
}  // namespace Kit
