#pragma once

// Stage 0 of the game's own Level_00.xml, as the build packs it, set up by
// the hotel core with the game's own pictures.
#include "hotel/core/ShiftFixture.h"

#include "animation/elements/AnimationSceneElements.h"
#include "app/core/PakInterface.h"
#include "hotel/core/THotelImpl.h"
#include "resources/ResourceManager.h"
#include "support/ImageMemoryBackend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace GameLevelTest {

inline const std::string kBuildDir = KIT_GAMEDATA_DIR;

class GameLevelSetUpTest : public ShiftTest::ShiftFixture {
 protected:
  static void SetUpTestSuite() {
    Kit::PakInterface& paks = Kit::GetPakInterface();
    ASSERT_TRUE(paks.AddPakFile(kBuildDir + "/Game.pak", "")) << paks.GetLastError();
    Kit::RegisterAnimationSceneElements();
  }
  // The game's own pictures, so that the level's image clips are made as
  // the game makes them.
  void SetUp() override {
    ShiftFixture::SetUp();
    mRegistry.SetRenderer(std::make_shared<KitTest::ImageMemoryRenderer>());
    mRegistry.SetResourceManager(resources);
    ASSERT_TRUE(resources->LoadResourceManifest("properties/ResourceManifest.xml"));
    for (const char* group : {"Menu", "CommonGame", "Level_00"})
      ASSERT_TRUE(resources->LoadGroup(group)) << group;
    const auto scene = screen->GetScene();
    scene->Clear();
    scene->mGraphs.clear();
    scene->mGroupMask = 1;
    ASSERT_TRUE(scene->LoadSceneFile("properties/level/Level_00.xml"));
    ChangeLevel(*scene);
    Start();
    shift = std::dynamic_pointer_cast<THotelImpl>(hotel);
  }

  // A test's own change to the loaded level, before the shift is made.
  virtual void ChangeLevel(Kit::Scene&) {}

  std::shared_ptr<Kit::ResourceManager> resources = std::make_shared<Kit::ResourceManager>();
  std::shared_ptr<THotelImpl> shift;
};

}  // namespace GameLevelTest
