#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Renderer/DirectX/D3D9Renderer.h"
#include "Renderer/Image.h"
#include "Renderer/ImageResourceInfo.h"
#include "app/input/InputManager.h"
#include "app/cursors/WinCursorManager.h"
#include "app/zoom/WinZoomManager.h"
#include "graphics/Graphics.h"
#include "platform/window/WindowMessages.h"
#include "support/TestRegistry.h"
#include "support/SoftDeviceHarness.h"

namespace {

constexpr int kW = 64;
constexpr int kH = 48;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kGreen = 0xFF00FF00u;
constexpr std::uint32_t kBlack = 0xFF000000u;

class MouseAt : public Kit::WinZoomManager {
 public:
  Kit::KitVector2 GetMouseUnrotatedPos() const override { return {30.0f, 20.0f}; }
};

// The software cursor drawn into a real frame of the Direct3D 9 renderer on
// a hidden window of the dummy video driver.
class SoftwareCursorFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(
        device.Open(why, L"cursor", "Direct3D 9", Kit::CreateD3D9Renderer, kW, kH, &registry))
        << why;
    renderer = device.Device();
    registry.SetZoomManager(std::make_shared<MouseAt>());
    renderer->SetClearColor(kBlack);
  }
  void TearDown() override {
    cursors.reset();
    renderer.reset();
    device.Close();
  }

  std::uint32_t Pixel(const std::vector<std::uint32_t>& px, int x, int y) { return px[y * kW + x]; }

  std::vector<std::uint32_t> BackBuffer() { return device.BackBuffer(); }

  KitTest::TestRegistry registry;
  KitTest::SoftDeviceHarness<Kit::D3D9Renderer> device;
  std::shared_ptr<Kit::D3D9Renderer> renderer;
  std::unique_ptr<Kit::WinCursorManager> cursors;
  Kit::ImageResourceInfo info;
};

}  // namespace

TEST_F(SoftwareCursorFrameTest, HotSpotPixelLandsOnTheMouse) {
  // 48 by 48: too large for a desktop cursor. "HotSpotX" 5 puts the hot
  // spot 5 pixels below the middle (24, 29), painted red; the point 5 to
  // the right of the middle, painted green, must not be the one.
  std::vector<std::uint32_t> pixels(48 * 48, kWhite);
  pixels[29 * 48 + 24] = kRed;
  pixels[24 * 48 + 29] = kGreen;
  auto image = renderer->CreateImage();
  ASSERT_TRUE(image->CreateFromPixels(48, 48, pixels.data()));
  info.mCelWidth = 48.0f;
  info.mCelHeight = 48.0f;
  info.mHotSpotX = 5;
  image->SetResource(&info);

  cursors = std::make_unique<Kit::WinCursorManager>();
  cursors->SetCursorImage(0, image);
  cursors->SetCursor(0);
  ASSERT_EQ(cursors->GetIcon(0), nullptr);
  ASSERT_TRUE(cursors->IsSoftwareCursorShown());

  ASSERT_TRUE(renderer->BeginFrame());
  renderer->ClearColorBuffer();
  Kit::Graphics g;
  cursors->DrawSoftwareCursor(g);
  ASSERT_TRUE(renderer->EndFrame());

  const std::vector<std::uint32_t> px = BackBuffer();
  EXPECT_EQ(Pixel(px, 30, 20), kRed);
  EXPECT_EQ(Pixel(px, 35, 15), kGreen);
  // The cel spans x 6..53 and y -9..38.
  EXPECT_EQ(Pixel(px, 6, 0), kWhite);
  EXPECT_EQ(Pixel(px, 5, 0), kBlack);
  EXPECT_EQ(Pixel(px, 53, 38), kWhite);
  EXPECT_EQ(Pixel(px, 53, 39), kBlack);
  EXPECT_EQ(Pixel(px, 54, 38), kBlack);
}
