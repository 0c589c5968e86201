#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/AppBaseTestApp.h"
#include "Renderer/DirectX/D3D9Renderer.h"
#include "Renderer/DirectX8/D3D8Renderer.h"
#include "app/window/WinMainLoop.h"
#include "app/core/System.h"
#include "graphics/Graphics.h"
#include "support/HeadlessVideo.h"
#include "support/TempAppData.h"
#include "support/TestRegistry.h"

namespace {

// A screen that paints one red square on nothing.
class SquareScreen : public Kit::Widget {
 public:
  void Draw(Kit::Graphics& g) override {
    Kit::Widget::Draw(g);
    g.SetColor(Kit::Color(255, 0, 0, 255));
    g.FillRect(4.0f, 4.0f, 8.0f, 8.0f);
  }
};

// The game's own start-up: the main loop makes the window and binds the
// registered renderer to it (which turns vsync on, a device reset) and goes
// full screen on a screen of the game's size (another reset); then frames
// run through the loop's pass and are read back from the device.
class MainLoopPictureTest : public testing::TestWithParam<bool> {
 protected:
  static constexpr int kW = 32, kH = 24;

  void SetUp() override {
    ASSERT_TRUE(mVideo.Ready()) << mVideo.Error();
    mRenderer = std::dynamic_pointer_cast<Kit::D3D9Renderer>(
        GetParam() ? Kit::CreateD3D8Renderer() : Kit::CreateD3D9Renderer());
    ASSERT_TRUE(mRenderer);
    mRegistry.SetRenderer(mRenderer);
    auto services = std::make_shared<KitTest::FakeServices>();
    services->mScreenWidth = kW;
    services->mScreenHeight = kH;
    mRegistry.SetServices(services);
    mRegistry.SetApplication(mApp);
    mApp->SetGameSize(kW, kH);
  }
  void TearDown() override {
    mApp->Shutdown();
    mLoop.Shutdown();
    if (mRenderer) mRenderer->Shutdown();
    mRegistry.SetApplication(nullptr);
    mRegistry.SetRenderer(nullptr);
    mRenderer.reset();
  }

  // One pass of the loop, then the back buffer as the window was shown it.
  std::vector<std::uint32_t> Pass() {
    mLoop.RunPass();
    return Screen();
  }
  std::vector<std::uint32_t> Screen() { return KitTest::ReadBackBuffer(*mRenderer->GetDevice()); }

  // The square covers 4..11 of the 32 by 24 screen, the rest is black.
  static void ExpectSquare(const std::vector<std::uint32_t>& px, const std::string& when) {
    ASSERT_EQ(px.size(), static_cast<std::size_t>(kW * kH)) << when;
    const auto at = [&](int x, int y) {
      return px[static_cast<std::size_t>(y * kW + x)] & 0xFFFFFFu;
    };
    EXPECT_EQ(at(5, 5), 0xFF0000u) << when;
    EXPECT_EQ(at(10, 10), 0xFF0000u) << when;
    EXPECT_EQ(at(2, 2), 0x000000u) << when;
    EXPECT_EQ(at(20, 20), 0x000000u) << when;
  }

  // A frame drawn straight through the renderer, as a tool or a benchmark
  // does, which never changes the render target: it relies on the device
  // holding every state the renderer's caches say.
  std::vector<std::uint32_t> DirectFrame() {
    EXPECT_TRUE(mRenderer->BeginFrame());
    mRenderer->FillRect(4.0f, 4.0f, 8.0f, 8.0f, 0xFFFF0000u);
    EXPECT_TRUE(mRenderer->EndFrame());
    return Screen();
  }

  KitTest::HeadlessVideo mVideo;
  KitTest::TempAppData mAppData;
  KitTest::TestRegistry mRegistry;
  std::shared_ptr<KitTest::TestApp> mApp = std::make_shared<KitTest::TestApp>();
  std::shared_ptr<Kit::D3D9Renderer> mRenderer;
  Kit::WinMainLoop mLoop;
};

TEST_P(MainLoopPictureTest, FramesShowTheirPixelsAfterEveryReset) {
  mLoop.Init();
  ASSERT_TRUE(mRenderer->GetDevice()) << "the loop bound the renderer to its window";
  EXPECT_TRUE(mRenderer->GetVSync()) << "binding turned vsync on, resetting the device";
  ExpectSquare(DirectFrame(), "straight after start-up");
  mApp->AddScreen(std::make_shared<SquareScreen>(), false);
  for (const bool backBuffer : {true, false}) {
    const std::string path = backBuffer ? "through the back-buffer image" : "straight";
    if (!backBuffer) mApp->SetUseBackBuffer(false);
    ExpectSquare(Pass(), "after start-up, " + path);

    mRenderer->SetVSync(!mRenderer->GetVSync());
    ExpectSquare(Pass(), "after a vsync change, " + path);
    mRenderer->SetVSync(!mRenderer->GetVSync());
    ExpectSquare(DirectFrame(), "drawn straight after a vsync change, " + path);

    mRenderer->GetDevice()->LoseDevice();
    mLoop.RunPass();
    EXPECT_TRUE(mRenderer->IsDeviceLost()) << path;
    mRenderer->GetDevice()->AllowReset();
    mLoop.RunPass();  // the device is reset at the end of this frame
    EXPECT_FALSE(mRenderer->IsDeviceLost()) << path;
    ExpectSquare(Pass(), "after a device loss, " + path);
    mRenderer->GetDevice()->LoseDevice();
    EXPECT_FALSE(mRenderer->BeginFrame()) << path;
    EXPECT_TRUE(mRenderer->EndFrame()) << path;
    mRenderer->GetDevice()->AllowReset();
    EXPECT_FALSE(mRenderer->BeginFrame()) << path;
    EXPECT_TRUE(mRenderer->EndFrame()) << "resets the device, " << path;
    ExpectSquare(DirectFrame(), "drawn straight after a device loss, " + path);
  }
}

INSTANTIATE_TEST_SUITE_P(Direct3D, MainLoopPictureTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Direct3D8" : "Direct3D9");
                         });

}  // namespace
