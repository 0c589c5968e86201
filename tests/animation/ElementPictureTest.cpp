// A fixture scene with every kind of content element, loaded with images and
// a font of a manifest and drawn through the Direct3D 9 renderer onto the
// software device, after one second of updates, and compared with its
// expected picture in tests/data/animation/.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "Renderer/DirectX/D3D9Renderer.h"
#include "Renderer/ImageFileReader.h"
#include "animation/elements/AnimationSceneElements.h"
#include "clip/Clip.h"
#include "clip/Scene.h"
#include "graphics/Graphics.h"
#include "resources/ImageLib.h"
#include "resources/ResourceManager.h"
#include "support/GoldenPicture.h"
#include "support/ImageMaker.h"
#include "support/SoftDeviceHarness.h"
#include "support/TempFolder.h"
#include "support/TestRegistry.h"
#include "support/TextFiles.h"

namespace Kit {
namespace {

// The size of the back buffer, the clip rectangle and the expected picture; At also uses the width
// as its row stride, so these must change together.
constexpr int kW = 256;
constexpr int kH = 192;
constexpr std::uint32_t kBackground = 0xFF102030u;

// The width is widened before the multiplication, so the pixel count is computed as a size_t
// rather than an int.
KitTest::TestPicture Solid(int w, int h, std::uint32_t argb) {
  return {w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, argb)};
}

class ElementPicture : public ::testing::Test, public KitTest::SoftDeviceHarness<D3D9Renderer> {
 protected:
  // Each step leans on the one before: the renderer opens first, the decoders are installed before
  // any image is read, the art is written before the manifest names it, and the group is loaded
  // before a scene asks for its images and font.
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(Open(why, L"element picture", "Direct3D 9", CreateD3D9Renderer, kW, kH, &mRegistry))
        << why;
    ImageLib::InstallImageDecoders();
    mRenderer->SetClipRect(0, 0, kW, kH);
    mRenderer->SetClearColor(kBackground);
    mRegistry.SetResourceManager(mResources);
    WriteArt();
    // The name is relative although the file is written under mFolder, so the temporary folder has
    // to be the current one here.
    ASSERT_TRUE(mResources->LoadResourceManifest("manifest.xml")) << mResources->GetErrorText();
    ASSERT_TRUE(mResources->LoadGroup("Art")) << mResources->GetErrorText();
    RegisterAnimationSceneElements();
    Scene::SetLoadErrorRecorder([this](const SceneLoadError& e) { mErrors.push_back(e.mMessage); });
  }
  // The registry's reference and the fixture's own are both dropped before Close, so that the
  // images they hold can be released while the renderer still exists.
  void TearDown() override {
    Scene::SetLoadErrorRecorder(nullptr);
    mRegistry.SetResourceManager(nullptr);
    mResources.reset();
    SetImageFileDecoder(nullptr);
    Close();
  }

  // Solid images, a two-cel sheet (red, then green), a frame's border and
  // corner, and a one-glyph block font.
  void WriteArt() {
    std::filesystem::create_directories(mFolder.File("art"));
    KitTest::TestPicture sheet = Solid(32, 16, 0xFFFF0000u);
    // Paints the right half green. With cols="2" in the manifest the 32 by 16 sheet becomes two
    // cels of 16 by 16, red at index 0 and green at index 1.
    for (int y = 0; y < 16; ++y)
      for (int x = 16; x < 32; ++x) sheet.mPixels[y * 32 + x] = 0xFF00FF00u;
    KitTest::TestPicture border = Solid(16, 4, 0xFFD0A040u);
    const std::pair<const char*, KitTest::TestPicture> images[] = {
        {"art/sheet.png", sheet},
        {"art/yellow.png", Solid(16, 16, 0xFFFFFF00u)},
        {"art/cyan.png", Solid(16, 16, 0xFF00FFFFu)},
        {"art/magenta.png", Solid(16, 16, 0xFFFF00FFu)},
        {"art/border.png", border},
        {"art/corner.png", Solid(6, 6, 0xFFFFFFFFu)},
        {"art/_block.png", Solid(6, 8, 0xFFFFFFFFu)}};
    for (const auto& [path, picture] : images) {
      ASSERT_TRUE(KitTest::WriteBytes(mFolder.File(path), KitTest::MakePng(picture)));
    }
    // The layer names its image 'block', while the picture above is written as _block.png.
    ASSERT_TRUE(KitTest::WriteFileBytes(mFolder.File("art/block.txt"),
                                        "Define CharList\n('A')\nDefine WidthList\n(7)\n"
                                        "Define RectList\n((0, 0, 6, 8))\n"
                                        "Define OffsetList\n((0, 0))\n"
                                        "CreateLayer               Main;\n"
                                        "LayerSetImage Main 'block';\nLayerSetAscent Main 8;\n"
                                        "LayerSetAscentPadding Main 0;\n"
                                        "LineSpacingOffset Main 2;\nLayerSetPointSize Main 8;\n"));
    // The prefix is joined to each id, giving names such as IMAGE_SHEET; the second SetDefaults
    // switches it, so the font becomes FONT_BLOCK.
    ASSERT_TRUE(KitTest::WriteFileBytes(mFolder.File("manifest.xml"), R"(<ResourceManifest>
  <Resources id="Art">
    <SetDefaults path="art" idprefix="IMAGE_"/>
    <Image id="SHEET" path="sheet" cols="2"/>
    <Image id="YELLOW" path="yellow"/>
    <Image id="CYAN" path="cyan"/>
    <Image id="MAGENTA" path="magenta"/>
    <Image id="BORDER" path="border"/>
    <Image id="CORNER" path="corner"/>
    <SetDefaults path="art" idprefix="FONT_"/>
    <Font id="BLOCK" path="block.txt"/>
  </Resources>
</ResourceManifest>)"));
  }

  // Alpha is forced to 0xFF after the read-back, so that whole pixels can be compared with opaque
  // constants whatever the device left in that byte. Failures are not fatal here because the
  // function returns a value.
  std::vector<std::uint32_t> Frame(ClipBase& root) {
    EXPECT_TRUE(mRenderer->BeginFrame());
    Graphics g;
    root.DrawAt(&g);
    EXPECT_TRUE(mRenderer->EndFrame());
    std::vector<std::uint32_t> pixels = BackBuffer();
    for (auto& p : pixels) p |= 0xFF000000u;
    return pixels;
  }
  static std::uint32_t At(const std::vector<std::uint32_t>& frame, int x, int y) {
    return frame[static_cast<std::size_t>(y) * kW + x];
  }

  // Declared first, so of these members it is created first and destroyed last, and the folder
  // outlasts the resource manager that reads from it.
  KitTest::TempFolder mFolder{true};
  KitTest::TestRegistry mRegistry;
  std::shared_ptr<ResourceManager> mResources = std::make_shared<ResourceManager>();
  std::vector<std::string> mErrors;
};

TEST_F(ElementPicture, EveryElementKindDrawsIntoTheExpectedPicture) {
  const std::filesystem::path scenePath = KitTest::TestDataPath("animation/picture.xml");
  const auto scene = Scene::Create();
  // Made absolute so that the load doesn't depend on the current folder.
  ASSERT_TRUE(scene->LoadSceneFile(std::filesystem::absolute(scenePath).string()));
  // The message is evaluated only when the check fails, which is when the list has a first entry
  // to print.
  EXPECT_TRUE(mErrors.empty()) << mErrors.front();
  EXPECT_FALSE(scene->GetClip("_root.Sparks")) << "no particle manager in this scene";
  EXPECT_FALSE(scene->GetClip("_root.Quiet"));
  EXPECT_TRUE(scene->GetClip("_root.Route"));
  // A quarter period of every wave: the sine fader at its top, the waver at
  // its widest, the scaler at twice its size.
  scene->mRoot->UpdateClip(std::numbers::pi_v<float> / 2.0f);
  const std::vector<std::uint32_t> frame = Frame(*scene->mRoot);

  EXPECT_EQ(At(frame, 40, 30), 0xFF3050A0u) << "the coloured rectangle";
  // The translucent rectangle: black at alpha 170 over the background.
  EXPECT_NEAR(KitTest::Channel(At(frame, 15, 15), 0), 0x30 * 85 / 255, 2);
  EXPECT_EQ(At(frame, 30, 100), 0xFF00FF00u) << "the sheet's second cel";
  // Red is the channel at bit 16: halfway between 255 and the background's 16 is 135, with 2
  // allowed for rounding.
  EXPECT_NEAR(KitTest::Channel(At(frame, 70, 100), 16), (0xFF + 0x10) / 2, 2) << "half yellow";
  EXPECT_EQ(At(frame, 150, 100), 0xFFFF00FFu) << "the sine fader at its top";
  EXPECT_EQ(At(frame, 200, 100), 0xFFFF0000u) << "the waver carried its image 10 to the right";
  EXPECT_EQ(At(frame, 190 - 9, 100), kBackground);
  // Columns 38 and 42 bracket the right edge. At twice its size the square reaches 10 from its
  // centre, so unscaled it reaches 5 and would leave column 38 uncovered.
  EXPECT_EQ(At(frame, 38, 150), 0xFFE08020u) << "the scaled square reaches 10 out";
  EXPECT_EQ(At(frame, 42, 150), kBackground);
  EXPECT_EQ(At(frame, 70, 140), 0xFF00FF00u) << "the text's first glyph at the box corner";
  EXPECT_EQ(At(frame, 150, 150), 0xFFFFFFFFu) << "the imported marker";
  // The single pixels above tell which element is wrong; the whole picture then catches a change
  // anywhere else.
  KitTest::ExpectMatchesPicture(frame, kW, kH, "animation/every_element.png");
}

}  // namespace
}  // namespace Kit
