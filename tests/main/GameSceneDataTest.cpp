// The game's scene files as the build packs them into its archives, loaded
// through the file layer and the real scene loader.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "animation/elements/AnimationSceneElements.h"
#include "app/core/PakInterface.h"
#include "clip/Scene.h"
#include "resources/ResourceManager.h"
#include "support/ImageMemoryBackend.h"
#include "support/TestRegistry.h"

namespace {

const std::string kBuildDir = KIT_GAMEDATA_DIR;

int CountClips(const Kit::ClipBase::Ptr& clip) {
  int count = 1;
  for (const auto& child : clip->GetChildren()) count += CountClips(child);
  return count;
}

class GameSceneDataTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Kit::PakInterface& paks = Kit::GetPakInterface();
    ASSERT_TRUE(paks.AddPakFile(kBuildDir + "/Game.pak", "")) << paks.GetLastError();
    ASSERT_TRUE(paks.AddPakFile(kBuildDir + "/Game_en.pak", "")) << paks.GetLastError();
  }
  // The game's manifests and the groups its menus draw from, and every
  // content element the application registers at start-up.
  void SetUp() override {
    registry.mRenderer = std::make_shared<KitTest::ImageMemoryRenderer>();
    registry.mResourceManager = std::make_shared<Kit::ResourceManager>();
    previousResources = Kit::gResourceManager;
    Kit::gResourceManager = registry.mResourceManager;
    for (const char* path :
         {"properties/ResourceManifest.xml", "properties/ResourceManifest_fonts.xml"}) {
      ASSERT_TRUE(registry.mResourceManager->LoadResourceManifest(path));
    }
    for (const char* group : {"Init", "TitleScreen"}) {
      ASSERT_TRUE(registry.mResourceManager->LoadGroup(group));
    }
    Kit::RegisterAnimationSceneElements();
    Kit::Scene::SetLoadErrorRecorder(
        [this](const Kit::SceneLoadError& e) { errors.push_back(e.mMessage); });
  }
  void TearDown() override {
    Kit::Scene::SetLoadErrorRecorder(nullptr);
    Kit::gResourceManager = previousResources;
  }

  KitTest::TestRegistry registry;
  std::shared_ptr<Kit::ResourceManager> previousResources;
  std::vector<std::string> errors;
};

}  // namespace

TEST_F(GameSceneDataTest, MainMenuLoadsWithItsLayoutAndButtons) {
  const auto scene = Kit::Scene::Create();
  ASSERT_TRUE(scene->LoadSceneFile("properties/menu/MenuMain.xml"));
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_GE(CountClips(scene->mRoot), 30);

  // Every button variable names a holder clip that the layout has.
  int buttons = 0;
  for (const auto& [name, var] : scene->mVars) {
    if (name.size() < 6 || name.compare(name.size() - 6, 6, "Button") != 0) continue;
    ++buttons;
    std::string clip, text;
    EXPECT_TRUE(var->GetString("clip", clip, ""));
    EXPECT_NE(scene->GetClip(clip), nullptr) << name << ": " << clip;
    EXPECT_TRUE(var->GetString("text", text, ""));
    EXPECT_EQ(text.rfind("MENU_", 0), 0u) << name;
  }
  EXPECT_EQ(buttons, 6);

  // The imported slots are copies of the library template, each placed.
  const auto exit = scene->GetClip("_root.Menu.PIVOT_Buttons.Buttons.Exit");
  ASSERT_NE(exit, nullptr);
  EXPECT_NE(exit->FindChild("Glow"), nullptr);
  EXPECT_EQ(exit->GetWorldPosition(), Kit::KitVector2(512, 640));
  EXPECT_NE(exit->FindChild("Glow"), scene->GetClip("_library.ButtonSlot.Glow"));
  EXPECT_EQ(scene->GetClip("_root.Background")->GetPosition(), Kit::KitVector2(512, 384));
}
