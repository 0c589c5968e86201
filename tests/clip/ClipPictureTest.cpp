// A clip tree built in code, drawn through the Direct3D 9 renderer onto the
// software device and compared with the expected picture in
// tests/data/clip/. Set KIT_UPDATE_RENDER_PICTURES=1 to write the picture
// afresh after a deliberate change, then look at it before committing it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Renderer/DirectX/D3D9Renderer.h"
#include "support/RendererPixelChecks.h"
#include "support/SoftDeviceHarness.h"
#include "clip/Clip.h"
#include "support/ClipProbes.h"
#include "clip/Scene.h"
#include "graphics/Graphics.h"
#include "resources/ImageLib.h"
#include "support/ImageMaker.h"

// The harness brings the renderer suites' shared checks, which only the
// renderer tests run.
namespace KitTest {
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RendererPixelChecks);
}

namespace {

using Kit::Clip;
using Kit::ClipBase;
using Kit::Color;
using Kit::KitTransform2D;
using KitTest::kPixelH;
using KitTest::kPixelW;
using KitTest::ProbeContent;

constexpr int kTolerance = 2;  // per channel

std::string PicturePath() {
  const char* data = std::getenv("KIT_TEST_DATA");
  return std::string(data ? data : "tests/data") + "/clip/clip_tree.png";
}

class ClipPicture : public ::testing::Test, public KitTest::SoftDeviceHarness<Kit::D3D9Renderer> {
 protected:
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(Open(why, L"clip picture", "Direct3D 9", Kit::CreateD3D9Renderer, KitTest::kPixelW,
                     KitTest::kPixelH))
        << why;
  }
  void TearDown() override { Close(); }

  std::vector<std::uint32_t> EndFrameAndRead() {
    EXPECT_TRUE(mRenderer->EndFrame());
    std::vector<std::uint32_t> out = BackBuffer();
    for (auto& p : out) p |= 0xFF000000u;
    return out;
  }
};

ClipBase::Ptr AddBox(const ClipBase::Ptr& parent, const std::string& name, float w, float h,
                     float x, float y) {
  auto clip = parent->AddChild(std::make_shared<ProbeContent>(name, w, h), name);
  clip->SetPosition(x, y);
  return clip;
}

// A scene whose root holds a red panel turned by 90 degrees with a
// half-transparent child, a tinted group whose colour reaches a grandchild,
// a hidden box, a box of a group the scene leaves out, and a box moved by a
// transform modifier.
std::shared_ptr<Kit::Scene> BuildScene() {
  auto scene = Kit::Scene::Create();
  scene->mGroupMask = 0b01;
  scene->mRoot = Clip::Create("_root", scene);
  const ClipBase::Ptr& root = scene->mRoot;

  auto panel = AddBox(root, "panel", 20, 10, 14, 14);
  panel->SetRotation(1.5707964f);
  panel->SetColor(Color(220, 40, 40));
  auto dot = AddBox(panel, "dot", 6, 6, 6, 0);
  dot->SetColor(Color(255, 255, 255, 128));

  auto group = root->AddChild(std::make_shared<ProbeContent>(), "group");
  group->SetPosition(40, 12);
  auto outer = AddBox(group, "outer", 16, 16, 0, 0);
  AddBox(outer, "inner", 8, 8, 0, 0)->SetColor(Color(255, 128, 128));
  group->SetColor(Color(40, 200, 255));

  AddBox(root, "hidden", 10, 10, 10, 40)->SetVisible(false);
  AddBox(root, "left out", 10, 10, 24, 40)->SetGroupMask(0b10);

  auto moved = AddBox(root, "moved", 8, 8, 40, 36);
  moved->SetColor(Color(250, 250, 60));
  moved->SetTransModifier(
      std::make_shared<KitTest::FixedModifier>(KitTransform2D::MakeTranslation(8, 4)));
  return scene;
}

}  // namespace

TEST_F(ClipPicture, TreeDrawsIntoTheExpectedPicture) {
  const auto scene = BuildScene();
  mRenderer->SetClearColor(0xFF102030);
  ASSERT_TRUE(mRenderer->BeginFrame());
  Kit::Graphics g;
  scene->mRoot->DrawAt(&g, 2, 0);
  const std::vector<std::uint32_t> got = EndFrameAndRead();
  const auto at = [&](int x, int y) { return got[static_cast<size_t>(y) * kPixelW + x]; };

  // Pixels that follow from the tree alone. The panel stands upright (10 by
  // 20 around (16, 14)); the quarter turn takes the dot's (6, 0) to (0, -6),
  // above the panel's centre.
  EXPECT_EQ(at(16, 20), 0xFFDC2828u) << "panel";
  EXPECT_EQ(at(24, 14), 0xFF102030u) << "the panel turned: nothing right of it";
  EXPECT_NEAR(KitTest::Channel(at(16, 8), 8), (40 * 127 + 255 * 128) / 255, 2) << "dot";
  EXPECT_EQ(at(49, 12), 0xFF28C8FFu) << "outer box in the group's tint";
  // 200 x 128 / 255 = 100.4 and 255 x 128 / 255 = 128, truncated.
  EXPECT_EQ(at(42, 12), 0xFF286480u) << "inner box: its colour times the tint";
  EXPECT_EQ(at(14, 40), 0xFF102030u) << "hidden";
  EXPECT_EQ(at(28, 40), 0xFF102030u) << "left out by the group mask";
  EXPECT_EQ(at(52, 40), 0xFFFAFA3Cu) << "moved by the modifier";

  const std::string path = PicturePath();
  if (const char* update = std::getenv("KIT_UPDATE_RENDER_PICTURES");
      update && std::string(update) == "1") {
    KitTest::TestPicture picture;
    picture.mWidth = kPixelW;
    picture.mHeight = kPixelH;
    picture.mPixels = got;
    ASSERT_TRUE(KitTest::WriteBytes(path, KitTest::MakePng(picture, KitTest::PngKind::Rgb)));
  }
  const auto expected = Kit::ImageLib::LoadPngImage(path);
  ASSERT_TRUE(expected) << path;
  ASSERT_EQ(expected->mWidth, kPixelW);
  ASSERT_EQ(expected->mHeight, kPixelH);
  int wrong = 0;
  for (int i = 0; i < kPixelW * kPixelH; ++i) {
    if (KitTest::RgbDistance(got[i], expected->mPixels[i]) > kTolerance && ++wrong <= 10) {
      ADD_FAILURE() << "pixel " << i % kPixelW << "," << i / kPixelW << " is " << std::hex << got[i]
                    << ", expected " << expected->mPixels[i];
    }
  }
  EXPECT_EQ(wrong, 0);
}
