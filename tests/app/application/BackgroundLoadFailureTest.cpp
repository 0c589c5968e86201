/*
 * Loads two resource groups in the background, with two broken entries in the first, and checks
 * that neither failure stops the rest. The fixture writes real files and a manifest into a
 * temporary folder, opens the device, and registers the sound and resource managers that the
 * loader works on. The test queues both groups, starts the loader and waits for its end before it
 * reads states, error texts and finally the pixels of the broken image.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/AppBaseTestApp.h"
#include "Renderer/DirectX/D3D9Renderer.h"
#include "app/core/GroupLoader.h"
#include "app/core/System.h"
#include "graphics/Graphics.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SoundDevice.h"
#include "resources/ResourceManager.h"
#include "sound/DSoundManager.h"
#include "support/ImageMaker.h"
#include "support/SoftDeviceHarness.h"
#include "support/SoundMaker.h"
#include "support/TempFolder.h"
#include "support/TestRegistry.h"

namespace {

using KitTest::TestApp;

// Two groups loaded by the background loader on the real resource manager,
// sound manager (on a bare mixer) and Direct3D 9 renderer: the first with a
// missing sound, an image that does not decode and a good image.
class BackgroundLoadFailureTest : public testing::Test {
 protected:
  static constexpr int kW = 64, kH = 48;

  void SetUp() override {
    std::string why;
    // A fatal failure here leaves SetUp at once and skips the test body, but TearDown still runs,
    // so it has to cope with an empty mRenderer.
    ASSERT_TRUE(
        mDevice.Open(why, L"test", "Direct3D 9", Kit::CreateD3D9Renderer, kW, kH, &mRegistry))
        << why;
    mRenderer = mDevice.Device();
    mRegistry.SetServices(std::make_shared<KitTest::FakeServices>());
    mSounds->Init();
    mRegistry.SetSoundManager(mSounds);
    mRegistry.SetResourceManager(std::make_shared<Kit::ResourceManager>());

    Write("sounds/ok.wav", KitTest::MakeSimpleWav(1, 22050, 16, std::string(400, '\0')));
    // The hex escape ends at P, which is no hex digit. The file therefore exists and starts like a
    // PNG, yet cannot be decoded.
    Write("images/broken.png", "\x89PNG but not really");
    Write("images/good.png", KitTest::MakePng(KitTest::MakeGradient(4, 4)));
    Write("images/later.png", KitTest::MakePng(KitTest::MakeGradient(2, 2)));
    // Manifest paths carry no extension although the files written above do. No file is written
    // for sounds/gone, and it stands first, so the entries behind it show that loading goes on.
    Write("properties/resources.xml", R"(<ResourceManifest>
<Resources id="First">
  <Sound id="SOUND_GONE" path="sounds/gone"/>
  <Image id="IMAGE_BROKEN" path="images/broken"/>
  <Image id="IMAGE_GOOD" path="images/good"/>
</Resources>
<Resources id="Second">
  <Image id="IMAGE_LATER" path="images/later"/>
  <Sound id="SOUND_OK" path="sounds/ok"/>
</Resources>
</ResourceManifest>
)");
  }

  // The registry lets go of the resource manager first and the fixture of its renderer next, so
  // neither holds on when the device closes.
  void TearDown() override {
    mRegistry.SetResourceManager(nullptr);
    mRenderer.reset();
    mDevice.Close();
  }

  void Write(const std::string& relative, const std::string& bytes) {
    // Creates the subfolder on first use and does nothing for the later files in the same one.
    std::filesystem::create_directories(
        std::filesystem::path(mFolder.File(relative)).parent_path());
    KitTest::WriteBytes(mFolder.File(relative), bytes);
  }

  std::vector<std::uint32_t> Screen() { return mDevice.BackBuffer(); }

  KitTest::TempFolder mFolder{true};
  KitTest::TestRegistry mRegistry;
  KitTest::SoftDeviceHarness<Kit::D3D9Renderer> mDevice;
  std::shared_ptr<Kit::D3D9Renderer> mRenderer;
  std::shared_ptr<Kit::Mixer> mMixer = std::make_shared<Kit::Mixer>();
  // The first lambda reads mMixer only when it is called, through this, so the sound manager must
  // not open a device after the fixture is gone.
  std::shared_ptr<Kit::DSoundManager> mSounds = std::make_shared<Kit::DSoundManager>(
      [this] { return std::make_shared<Kit::SoundDevice>(mMixer); }, [] { return 0u; });
};

TEST_F(BackgroundLoadFailureTest, EveryGroupLoadsAndEachFailureIsNamedOnce) {
  TestApp app;
  app.Init();
  const std::shared_ptr<Kit::ResourceManager> resources = Kit::System::GetResourceManager();
  ASSERT_TRUE(resources->LoadResourceManifest("properties/resources.xml"))
      << resources->GetErrorText();

  // The qualified names call the versions in KitAppBase itself, bypassing any override in TestApp.
  const auto first = app.KitAppBase::GetResGroup("First");
  const auto second = app.KitAppBase::GetResGroup("Second");
  app.KitAppBase::QueueResGroup(first);
  app.KitAppBase::QueueResGroup(second);
  app.KitAppBase::StartResourceLoader();
  // A lookup that fails on the main thread meanwhile belongs to no group.
  EXPECT_THROW(resources->GetSoundThrow("SOUND_NOT_DECLARED"), Kit::ResourceManagerException);
  // The checks below read what the loader thread writes, so they must come after this wait.
  Kit::WaitForGroupLoader();

  EXPECT_FALSE(app.IsLoadingAborted());
  EXPECT_TRUE(first->IsReady());
  EXPECT_TRUE(second->IsReady());
  EXPECT_TRUE(resources->FindImageRes("IMAGE_GOOD")->mImage->IsLoaded());
  EXPECT_TRUE(resources->FindImageRes("IMAGE_LATER")->mImage->IsLoaded());
  EXPECT_GE(resources->GetSoundId("SOUND_OK"), 0);
  EXPECT_EQ(resources->GetSoundId("SOUND_GONE"), -1);

  // Asked for again by the game, the broken image is not read again.
  Kit::Image* const broken = resources->GetImagePtr("IMAGE_BROKEN");
  ASSERT_NE(broken, nullptr);
  EXPECT_EQ(resources->GetImagePtr("IMAGE_BROKEN"), broken);
  // The whole list is compared, in load order: two entries, named by path rather than by id. The
  // undeclared sound and the repeated requests add none.
  EXPECT_EQ(resources->GetLoadFailures(),
            (std::vector<std::string>{"Failed to load sound: sounds/gone",
                                      "Failed to load image: images/broken"}));

  // It draws as the checkerboard placeholder, red and blue by turns.
  mRenderer->SetViewport(0, 0, kW, kH);
  ASSERT_TRUE(mRenderer->BeginFrame());
  Kit::Graphics g;
  g.SetColor(Kit::Color(255, 255, 255));
  g.DrawImage(broken, 0.0f, 0.0f);
  ASSERT_TRUE(mRenderer->EndFrame());
  const std::vector<std::uint32_t> px = Screen();
  // Pixels lie row by row: at(5, 7) reads index 7 * 64 + 5 = 453.
  const auto at = [&](int x, int y) { return px[static_cast<std::size_t>(y * kW + x)]; };
  EXPECT_EQ(broken->GetWidthInt(), 32);
  // The mask drops the top byte. Red falls where x + y is even, as at 5 + 7 = 12, and blue where
  // it is odd, as at 31 + 30 = 61.
  EXPECT_EQ(at(0, 0) & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(at(1, 0) & 0xFFFFFFu, 0x0000FFu);
  EXPECT_EQ(at(5, 7) & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(at(31, 30) & 0xFFFFFFu, 0x0000FFu);
  EXPECT_EQ(at(40, 10) & 0xFFFFFFu, 0x000000u) << "nothing past the image";
  app.Shutdown();
}

}  // namespace
