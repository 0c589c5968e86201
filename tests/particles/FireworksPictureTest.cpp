// The game's own fireworks effect, read from the built game data and drawn
// through the Direct3D 9 renderer onto the software device. Where sparks lie
// follows from the live particles alone: every spark's centre is lit, and
// every pixel that no spark's quad reaches stays the background.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Renderer/DirectX/D3D9Renderer.h"
#include "Renderer/ImageFileReader.h"
#include "app/core/PakInterface.h"
#include "app/core/Random.h"
#include "graphics/Graphics.h"
#include "particles/hgeParticleManager.h"
#include "resources/ImageLib.h"
#include "resources/ResourceManager.h"
#include "support/SoftDeviceHarness.h"

namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 192;
constexpr std::uint32_t kBackground = 0xFF000000u;

class FireworksPicture : public ::testing::Test,
                         public KitTest::SoftDeviceHarness<Kit::D3D9Renderer> {
 protected:
  static void SetUpTestSuite() {
    Kit::PakInterface& paks = Kit::GetPakInterface();
    ASSERT_TRUE(paks.AddPakFile(std::string(KIT_GAMEDATA_DIR) + "/Game.pak", ""))
        << paks.GetLastError();
  }

  void SetUp() override {
    std::string why;
    ASSERT_TRUE(Open(why, L"fireworks", "Direct3D 9", Kit::CreateD3D9Renderer, kWidth, kHeight))
        << why;
    Kit::ImageLib::InstallImageDecoders();
    HGE::RegisterParticleSystemMaker();
    Kit::gSystem->SetResourceManager(std::make_shared<Kit::ResourceManager>());
    mRenderer->SetClearColor(kBackground);
    mRenderer->SetClipRect(0, 0, kWidth, kHeight);
  }
  void TearDown() override {
    Kit::gSystem->SetResourceManager(nullptr);
    Kit::SetImageFileDecoder(nullptr);
    Close();
  }

  std::vector<std::uint32_t> Frame(HGE::hgeParticleManager& effects) {
    EXPECT_TRUE(mRenderer->BeginFrame());
    Kit::Graphics g;
    effects.Render(&g);
    EXPECT_TRUE(mRenderer->EndFrame());
    return BackBuffer();
  }
};

int Brightness(std::uint32_t c) {
  return KitTest::Channel(c, 16) + KitTest::Channel(c, 8) + KitTest::Channel(c, 0);
}

TEST_F(FireworksPicture, SparksAreDrawnWhereTheParticlesAreAndNowhereElse) {
  Kit::ResourceManager& resources = *Kit::System::GetResourceManager();
  ASSERT_TRUE(resources.LoadResourceManifest("properties/ResourceManifest.xml"))
      << resources.GetErrorText();
  ASSERT_TRUE(resources.LoadGroup("Init")) << resources.GetErrorText();

  HGE::hgeParticleManager effects;
  const auto fireworks = effects.SpawnPSByName("PARTICLE_G_FIREWORKS", 128.0f, 90.0f);
  ASSERT_TRUE(fireworks);
  ASSERT_TRUE(fireworks->HasImage());
  Kit::SeedRandFloat(99);
  for (int frame = 0; frame < 4; ++frame) effects.Update(0.1f);
  ASSERT_GT(fireworks->GetAliveCount(), 100);

  const std::vector<std::uint32_t> frame = Frame(effects);
  const float side = fireworks->GetImage()->GetWidth();
  struct Spark {
    float x, y, reach;
  };
  std::vector<Spark> sparks;
  long red = 0;
  long blue = 0;
  for (int i = 0; i < fireworks->GetAliveCount(); ++i) {
    const HGE::Particle& p = fireworks->GetParticle(i);
    const Kit::KitVector2 at = p.transform.TransformPoint({p.locationX, p.locationY});
    // Half the quad's diagonal, and a pixel of filtering.
    sparks.push_back({at.x, at.y, p.size * side * 0.7072f + 1.0f});
    const int x = static_cast<int>(at.x);
    const int y = static_cast<int>(at.y);
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
    EXPECT_GT(Brightness(frame[static_cast<std::size_t>(y) * kWidth + x]), 40)
        << "spark " << i << " at " << at.x << ", " << at.y;
  }
  int dark = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::uint32_t pixel = frame[static_cast<std::size_t>(y) * kWidth + x];
      red += KitTest::Channel(pixel, 16);
      blue += KitTest::Channel(pixel, 0);
      const bool reached = std::any_of(sparks.begin(), sparks.end(), [&](const Spark& s) {
        return std::hypot(x + 0.5f - s.x, y + 0.5f - s.y) <= s.reach;
      });
      if (reached) continue;
      ++dark;
      ASSERT_EQ(pixel & 0x00FFFFFFu, kBackground & 0x00FFFFFFu) << x << ", " << y;
    }
  }
  EXPECT_GT(dark, kWidth * kHeight / 4) << "the burst covers part of the frame only";
  // Four tenths of a second in, the sparks are between their red and their
  // purple stop: red outweighs blue.
  EXPECT_GT(red, blue);

  // Once the sparks have fallen and faded the effect is gone.
  for (int frames = 0; frames < 20; ++frames) effects.Update(0.1f);
  EXPECT_EQ(effects.GetCount(), 0);
  const std::vector<std::uint32_t> after = Frame(effects);
  EXPECT_TRUE(std::all_of(after.begin(), after.end(),
                          [](std::uint32_t p) { return (p & 0x00FFFFFFu) == 0u; }));
}

}  // namespace
