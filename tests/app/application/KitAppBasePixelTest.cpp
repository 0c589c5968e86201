#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "support/AppBaseTestApp.h"
#include "Renderer/DirectX/D3D9Renderer.h"
#include "app/core/System.h"
#include "graphics/Graphics.h"
#include "support/TestRegistry.h"
#include "support/SoftDeviceHarness.h"

namespace {

using KitTest::TestApp;

// A screen that paints one red square on nothing.
class SquareScreen : public Kit::Widget {
 public:
  void Draw(Kit::Graphics& g) override {
    Kit::Widget::Draw(g);
    g.SetColor(Kit::Color(255, 0, 0, 255));
    g.FillRect(4.0f, 4.0f, 8.0f, 8.0f);
  }
};

// A whole frame of a 32 by 24 game shown twice as large in a 64 by 48
// window, drawn by the Direct3D 9 renderer and read back from its screen.
class FramePixelsTest : public testing::Test {
 protected:
  static constexpr int kW = 64, kH = 48;

  void SetUp() override {
    std::string why;
    ASSERT_TRUE(
        mDevice.Open(why, L"test", "Direct3D 9", Kit::CreateD3D9Renderer, kW, kH, &mRegistry))
        << why;
    mZoom->mSource = {0, 0, 32, 24};
    mZoom->mDest = {0, 0, kW, kH};
    mZoom->mRotated = {0, 0, kW, kH};
    mRegistry.SetZoomManager(mZoom);
    mRegistry.SetServices(std::make_shared<KitTest::FakeServices>());
  }
  void TearDown() override { mDevice.Close(); }

  std::vector<std::uint32_t> Screen() { return mDevice.BackBuffer(); }

  // Starts the application, shows the square and draws one frame.
  std::vector<std::uint32_t> DrawOneFrame(bool throughBackBuffer) {
    TestApp app;
    app.SetGameSize(32, 24);
    app.Init();
    EXPECT_TRUE(app.UsesBackBuffer()) << "the Direct3D 9 renderer renders into images";
    if (!throughBackBuffer) app.SetUseBackBuffer(false);
    app.AddScreen(std::make_shared<SquareScreen>(), false);
    app.StepFrame();
    app.Redraw();
    std::vector<std::uint32_t> pixels = Screen();
    app.Shutdown();
    return pixels;
  }

  KitTest::TestRegistry mRegistry;
  KitTest::SoftDeviceHarness<Kit::D3D9Renderer> mDevice;
  std::shared_ptr<KitTest::FakeZoom> mZoom = std::make_shared<KitTest::FakeZoom>();
};

TEST_F(FramePixelsTest, TheSquareLandsScaledOnBothPaths) {
  for (const bool backBuffer : {true, false}) {
    const std::vector<std::uint32_t> px = DrawOneFrame(backBuffer);
    ASSERT_EQ(px.size(), static_cast<std::size_t>(kW * kH));
    const auto at = [&](int x, int y) {
      return px[static_cast<std::size_t>(y * kW + x)] & 0xFFFFFFu;
    };
    // Game square 4..12 covers window pixels 8..23; points off its edges so
    // that the filtered stretch gives whole colours.
    EXPECT_EQ(at(10, 10), 0xFF0000u) << "back buffer " << backBuffer;
    EXPECT_EQ(at(21, 21), 0xFF0000u) << "back buffer " << backBuffer;
    EXPECT_EQ(at(4, 4), 0x000000u) << "back buffer " << backBuffer;
    EXPECT_EQ(at(27, 12), 0x000000u) << "back buffer " << backBuffer;
    EXPECT_EQ(at(60, 44), 0x000000u) << "back buffer " << backBuffer;
  }
}

}  // namespace
