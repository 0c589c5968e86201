// An image clip and a text clip drawn through the Direct3D 9 renderer onto
// the software device; the pixels that matter follow from the contents'
// placement rules alone.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Renderer/DirectX/D3D9Renderer.h"
#include "Renderer/ImageFileReader.h"
#include "Renderer/ImageResourceInfo.h"
#include "support/RendererPixelChecks.h"
#include "animation/TFader.h"
#include "animation/TImageExRenderable.h"
#include "animation/TRenderableString.h"
#include "clip/Clip.h"
#include "graphics/Graphics.h"
#include "resources/ImageLib.h"
#include "resources/ResourceManager.h"
#include "resources/SimpleFont.h"
#include "support/ImageMaker.h"
#include "support/SoftDeviceHarness.h"
#include "support/TempFolder.h"
#include "support/TextFiles.h"

namespace KitTest {
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RendererPixelChecks);
}

namespace Kit {
namespace {

using KitTest::kPixelH;
using KitTest::kPixelW;

constexpr std::uint32_t kBackground = 0xFF102030u;

// One glyph, "A", a solid 6 by 8 block whose top sits on the line's top.
const char* const kBlockFont =
    "Define CharList\n('A')\n"
    "Define WidthList\n(7)\n"
    "Define RectList\n((0, 0, 6, 8))\n"
    "Define OffsetList\n((0, 0))\n"
    "CreateLayer               Main;\n"
    "LayerSetImage Main 'block';\n"
    "LayerSetAscent Main 8;\n"
    "LayerSetAscentPadding Main 0;\n"
    "LineSpacingOffset Main 2;\n"
    "LayerSetPointSize Main 8;\n";

class ContentPicture : public ::testing::Test, public KitTest::SoftDeviceHarness<D3D9Renderer> {
 protected:
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(Open(why, L"content picture", "Direct3D 9", CreateD3D9Renderer, kPixelW, kPixelH))
        << why;
    ImageLib::InstallImageDecoders();
    gSystem->SetResourceManager(std::make_shared<ResourceManager>());
    mRenderer->SetClearColor(kBackground);
    mRenderer->SetClipRect(0, 0, kPixelW, kPixelH);
  }
  void TearDown() override {
    gSystem->SetResourceManager(nullptr);
    SetImageFileDecoder(nullptr);
    Close();
  }

  // Draws the tree and reads the frame back, opaque.
  std::vector<std::uint32_t> Frame(ClipBase& root) {
    EXPECT_TRUE(mRenderer->BeginFrame());
    Graphics g;
    root.DrawAt(&g);
    EXPECT_TRUE(mRenderer->EndFrame());
    std::vector<std::uint32_t> out = BackBuffer();
    for (auto& p : out) p |= 0xFF000000u;
    return out;
  }
  static std::uint32_t At(const std::vector<std::uint32_t>& frame, int x, int y) {
    return frame[static_cast<std::size_t>(y) * kPixelW + x];
  }
};

TEST_F(ContentPicture, AnimatedImageClipShowsItsCelsCentredOnTheClip) {
  // A 16 x 8 sheet of two 8 x 8 cels, red then blue, looping at a tenth of
  // a second per cel.
  std::vector<std::uint32_t> pixels(16 * 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) pixels[y * 16 + x] = x < 8 ? 0xFFFF0000u : 0xFF0000FFu;
  const std::shared_ptr<Image> sheet = mRenderer->CreateImage();
  ASSERT_TRUE(sheet->CreateFromPixels(16, 8, pixels.data()));
  ImageResourceInfo info;
  info.mCelWidth = 8;
  info.mCelHeight = 8;
  info.mAnimInfo.mAnimType = AnimLoop;
  info.mAnimInfo.mFrameDelay = 10;
  info.mAnimInfo.Compute(2, 0, 0, 0);
  sheet->SetResource(&info);

  auto root = Clip::CreateDetached("_root");
  auto image = std::make_shared<TImageExRenderable>(sheet);
  image->SetStartFrame(0);
  auto clip = root->AddChild(image, "sprite");
  clip->SetPosition(20, 16);

  std::vector<std::uint32_t> frame = Frame(*root);
  EXPECT_EQ(At(frame, 16, 12), 0xFFFF0000u) << "top-left pixel of the first cel";
  EXPECT_EQ(At(frame, 23, 19), 0xFFFF0000u);
  EXPECT_EQ(At(frame, 15, 12), kBackground);
  EXPECT_EQ(At(frame, 24, 16), kBackground);

  root->UpdateClip(0.15f);
  frame = Frame(*root);
  EXPECT_EQ(At(frame, 20, 16), 0xFF0000FFu) << "the second cel";

  // A fader as the clip's alpha source halves it over the background.
  auto fader = std::make_shared<TFader>();
  fader->SetAlpha(0.5f);
  clip->SetAlphaSource(fader);
  frame = Frame(*root);
  EXPECT_NEAR(KitTest::Channel(At(frame, 20, 16), 0), (0x30 * 128 + 255 * 127) / 255, 2);
}

TEST_F(ContentPicture, TextClipDrawsItsBlockFromTheBoxCorner) {
  KitTest::TempFolder folder(true);
  std::filesystem::create_directories(folder.File("fonts"));
  KitTest::TestPicture glyphs{6, 8, std::vector<std::uint32_t>(6 * 8, 0xFFFFFFFFu)};
  ASSERT_TRUE(KitTest::WriteBytes(folder.File("fonts/_block.tga"), KitTest::MakeTga(glyphs)));
  ASSERT_TRUE(KitTest::WriteFileBytes(folder.File("fonts/block.txt"), kBlockFont));
  SimpleFont font;
  ASSERT_TRUE(font.Load("FONT_BLOCK", "fonts/block.txt"));

  auto root = Clip::CreateDetached("_root");
  auto text = std::make_shared<TRenderableString>("", &font);
  text->SetWrapWidth(20);
  text->SetTextW(L"AA A");
  text->SetColor(Color(0, 255, 0));
  text->SetSize(40, 30);
  text->SetHAlign(1);
  text->SetVAlign(1);
  auto clip = root->AddChild(text, "label");
  clip->SetPosition(10, 6);

  // Right-aligned in a 40 wide box: "AA" (two advances of 7) ends at
  // x = 50, so its glyphs cover 36..41 and 43..48, rows 6..13; "A" sits
  // one line spacing (10) lower, also ending at 50.
  const std::vector<std::uint32_t> frame = Frame(*root);
  EXPECT_EQ(At(frame, 36, 6), 0xFF00FF00u) << "first glyph of the first line";
  EXPECT_EQ(At(frame, 48, 13), 0xFF00FF00u) << "second glyph of the first line";
  EXPECT_EQ(At(frame, 42, 8), kBackground) << "between the glyphs";
  EXPECT_EQ(At(frame, 35, 10), kBackground);
  EXPECT_EQ(At(frame, 36, 14), kBackground);
  EXPECT_EQ(At(frame, 43, 16), 0xFF00FF00u) << "the wrapped line";
  EXPECT_EQ(At(frame, 48, 23), 0xFF00FF00u);
  EXPECT_EQ(At(frame, 42, 16), kBackground);
  EXPECT_EQ(At(frame, 10, 6), kBackground) << "nothing at the box's left";
}

}  // namespace
}  // namespace Kit
