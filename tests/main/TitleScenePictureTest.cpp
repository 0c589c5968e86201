// The main menu's title scene from the game's own archives, loaded with the
// game's manifests and drawn through the Direct3D 9 renderer onto the
// software device: the background, the flapping bat, the title and the
// fading subtitle show where the layout puts them, and the chime plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Renderer/DirectX/D3D9Renderer.h"
#include "Renderer/ImageFileReader.h"
#include "animation/Path.h"
#include "animation/TFader.h"
#include "animation/TRectRenderable.h"
#include "animation/elements/AnimationSceneElements.h"
#include "app/core/PakInterface.h"
#include "clip/Clip.h"
#include "clip/Scene.h"
#include "clip/TSoundXAudio.h"
#include "graphics/Graphics.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SoundDevice.h"
#include "resources/ImageLib.h"
#include "resources/PropertiesParser.h"
#include "resources/ResourceManager.h"
#include "sound/DSoundManager.h"
#include "support/SoftDeviceHarness.h"
#include "support/TestRegistry.h"
#include "support/TextTableApp.h"

namespace {

const std::string kBuildDir = KIT_GAMEDATA_DIR;
constexpr int kW = 1024;
constexpr int kH = 768;

int Channel(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance) return false;
  return true;
}

// The sky of the title background at row y, as the data tool draws it.
std::uint32_t Sky(int y) {
  const double t = y / static_cast<double>(kH - 1);
  return 0xFF000000u | static_cast<std::uint32_t>(40 + 60 * t) << 16 |
         static_cast<std::uint32_t>(20 + 30 * t) << 8 | static_cast<std::uint32_t>(70 + 40 * t);
}

class TitleScenePicture : public ::testing::Test,
                          public KitTest::SoftDeviceHarness<Kit::D3D9Renderer> {
 protected:
  static void SetUpTestSuite() {
    Kit::PakInterface& paks = Kit::GetPakInterface();
    ASSERT_TRUE(paks.AddPakFile(kBuildDir + "/Game.pak", "")) << paks.GetLastError();
    ASSERT_TRUE(paks.AddPakFile(kBuildDir + "/Game_en.pak", "")) << paks.GetLastError();
  }

  void SetUp() override {
    std::string why;
    ASSERT_TRUE(
        Open(why, L"title scene", "Direct3D 9", Kit::CreateD3D9Renderer, kW, kH, &mRegistry))
        << why;
    Kit::ImageLib::InstallImageDecoders();
    // As the frame loop does: the whole logical screen is drawn.
    mRenderer->SetClipRect(0, 0, kW, kH);
    Kit::PropertiesParser texts(mApp.get());
    ASSERT_TRUE(texts.ParsePropertiesFile("properties/localized/Text.xml"));
    mRegistry.SetApplication(mApp);
    ASSERT_TRUE(mSounds->Init());
    mRegistry.SetSoundManager(mSounds);
    mResources = std::make_shared<Kit::ResourceManager>();
    mRegistry.SetResourceManager(mResources);
    for (const char* path :
         {"properties/ResourceManifest.xml", "properties/ResourceManifest_fonts.xml"}) {
      ASSERT_TRUE(mResources->LoadResourceManifest(path)) << mResources->GetErrorText();
    }
    for (const char* group : {"Init", "TitleScreen"}) {
      ASSERT_TRUE(mResources->LoadGroup(group)) << mResources->GetErrorText();
    }
    Kit::RegisterAnimationSceneElements();
    Kit::Scene::SetLoadErrorRecorder(
        [this](const Kit::SceneLoadError& e) { mErrors.push_back(e.mMessage); });
    mScene = Kit::Scene::Create();
    ASSERT_TRUE(mScene->LoadSceneFile("properties/menu/MenuMain.xml"));
  }
  void TearDown() override {
    Kit::Scene::SetLoadErrorRecorder(nullptr);
    mScene.reset();
    mRegistry.SetResourceManager(nullptr);
    mResources.reset();
    Kit::SetImageFileDecoder(nullptr);
    Close();
  }

  std::vector<std::uint32_t> Frame() {
    EXPECT_TRUE(mRenderer->BeginFrame());
    Kit::Graphics g;
    mScene->mRoot->DrawAt(&g);
    EXPECT_TRUE(mRenderer->EndFrame());
    return BackBuffer();
  }
  static std::uint32_t At(const std::vector<std::uint32_t>& frame, int x, int y) {
    return frame[static_cast<std::size_t>(y) * kW + x] | 0xFF000000u;
  }
  // Pixels of the rectangle near the colour.
  static int Count(const std::vector<std::uint32_t>& frame, int x0, int y0, int x1, int y1,
                   std::uint32_t colour, int tolerance) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += Near(At(frame, x, y), colour, tolerance) ? 1 : 0;
    return n;
  }

  KitTest::TestRegistry mRegistry;
  std::shared_ptr<KitTest::TextTableApp> mApp = std::make_shared<KitTest::TextTableApp>();
  std::shared_ptr<Kit::Mixer> mMixer = std::make_shared<Kit::Mixer>();
  std::shared_ptr<Kit::DSoundManager> mSounds = std::make_shared<Kit::DSoundManager>(
      [this] { return std::make_shared<Kit::SoundDevice>(mMixer); }, [] { return 0u; });
  std::shared_ptr<Kit::ResourceManager> mResources;
  std::shared_ptr<Kit::Scene> mScene;
  std::vector<std::string> mErrors;
};

TEST_F(TitleScenePicture, BackgroundBatAndTitleDrawWhereTheLayoutPutsThem) {
  EXPECT_TRUE(mErrors.empty()) << mErrors.front();
  ASSERT_TRUE(mScene->GetClip("_root.Background"));
  ASSERT_TRUE(mScene->GetClip("_root.Bat.Wings"));
  const std::vector<std::uint32_t> first = Frame();
  EXPECT_TRUE(Near(At(first, 100, 300), Sky(300), 2)) << "the background fills the screen";
  EXPECT_TRUE(Near(At(first, 1000, 10), Sky(10), 2));
  const std::uint32_t bat = 0xFF281834u;
  EXPECT_TRUE(Near(At(first, 760, 110), bat, 2)) << "the bat's body on its clip";
  // "Gloamhall", three times the font's size, in its pale colour centred on
  // x 512.
  EXPECT_GT(Count(first, 340, 110, 512, 190, 0xFFF0E0B0u, 8), 300);
  EXPECT_GT(Count(first, 512, 110, 684, 190, 0xFFF0E0B0u, 8), 300);
  EXPECT_EQ(Count(first, 0, 110, 330, 190, 0xFFF0E0B0u, 8), 0) << "nothing far left of it";
  EXPECT_EQ(Count(first, 694, 110, 1024, 190, 0xFFF0E0B0u, 8), 0) << "nor far right";

  // A tenth of a second later the bat has flapped to its next cel and the
  // waver has carried it along: its pixels are not where they were.
  mScene->mRoot->UpdateClip(0.1f);
  const std::vector<std::uint32_t> second = Frame();
  int moved = 0;
  for (int y = 90; y < 140; ++y)
    for (int x = 720; x < 800; ++x) moved += Near(At(first, x, y), At(second, x, y), 2) ? 0 : 1;
  EXPECT_GT(moved, 40);
  EXPECT_GT(Count(second, 720, 90, 800, 140, bat, 2), 100) << "still a whole bat";
}

TEST_F(TitleScenePicture, SubtitleFadesWithTheGlowBehindIt) {
  const Kit::ClipBase::Ptr subtitle = mScene->GetClip("_root.Title.Subtitle");
  const auto glow = std::dynamic_pointer_cast<Kit::TFaderInf>(
      mScene->GetClip("_root.Title.SubtitleGlow")->GetContent());
  ASSERT_TRUE(subtitle && glow);
  // The screen links the subtitle to the glow, so both fade together.
  subtitle->SetAlphaSource(glow);
  const std::uint32_t ink = 0xFFF8F0E0u;
  const auto inked = [&](const std::vector<std::uint32_t>& frame) {
    return Count(frame, 392, 205, 632, 235, ink, 12);
  };
  mScene->mRoot->UpdateClip(1.5f);  // fully faded in
  EXPECT_FLOAT_EQ(glow->GetAlpha(), 1.0f);
  const int bright = inked(Frame());
  EXPECT_GT(bright, 100);
  mScene->mRoot->UpdateClip(2.5f);  // held, faded out, now at its low hold
  EXPECT_FLOAT_EQ(glow->GetAlpha(), 0.15f);
  EXPECT_LT(inked(Frame()), bright / 10) << "the faded text no longer shows its ink";
}

TEST_F(TitleScenePicture, AFramedPanelHoldsTheButtonsAndTheBatHasItsRoute) {
  const auto panel = std::dynamic_pointer_cast<Kit::TFrameRenderable>(
      mScene->GetClip("_root.Panel")->GetContent());
  ASSERT_TRUE(panel && panel->GetBorderImage() && panel->GetCornerImage());
  const std::vector<std::uint32_t> frame = Frame();
  // The panel spans 352..672 by 300..670; its border's gold middle runs
  // along the outline, the fill darkens the sky inside it.
  const std::uint32_t gold = 0xFFD6AA50u;
  EXPECT_TRUE(Near(At(frame, 420, 300), gold, 3)) << "top edge";
  EXPECT_TRUE(Near(At(frame, 352, 560), gold, 3)) << "left edge";
  EXPECT_TRUE(Near(At(frame, 672, 560), gold, 3)) << "right edge";
  EXPECT_LT(Channel(At(frame, 380, 320), 0), Channel(Sky(320), 0)) << "the translucent fill";
  EXPECT_TRUE(Near(At(frame, 340, 320), Sky(320), 2)) << "nothing outside it";

  const auto route =
      std::dynamic_pointer_cast<Kit::cBezierPath>(mScene->GetClip("_root.BatRoute")->GetContent());
  ASSERT_TRUE(route);
  EXPECT_EQ(route->GetSegmentCount(), 2);
  EXPECT_FLOAT_EQ(route->GetDuration(), 14.0f);
  EXPECT_FLOAT_EQ(route->GetPoint(7.0f).x, -600.0f) << "the middle of the route";
}

TEST_F(TitleScenePicture, TheChimeIsHeard) {
  const auto chime =
      std::dynamic_pointer_cast<Kit::TSoundXAudio>(mScene->GetClip("_root.Chime")->GetContent());
  ASSERT_TRUE(chime && chime->GetInstance());
  EXPECT_FALSE(mScene->GetClip("_root.Chime")->IsVisible());
  chime->Play();
  std::vector<std::int16_t> out(2 * 2048);
  mMixer->Mix(out.data(), 2048);
  int peak = 0;
  for (std::int16_t s : out) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_GT(peak, 3000);
}

}  // namespace
