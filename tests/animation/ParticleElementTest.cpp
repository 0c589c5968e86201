/*
 * Checks how a particle element in a scene file becomes a clip whose content runs a particle
 * system. The fixture writes an image, a particle file and a manifest to a temporary folder and
 * loads them as a resource group. Load then writes a small scene around the given elements and
 * reads it back, with or without a particle manager, and the tests inspect the resulting clips.
 * The last test skips scene files and gives a system straight to the thinner content types.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "animation/TParticleControler.h"
#include "animation/TParticleRenderable.h"
#include "animation/elements/AnimationSceneElements.h"
#include "clip/Clip.h"
#include "clip/Scene.h"
#include "particles/hgeParticleManager.h"
#include "particles/hgeParticleSystem.h"
#include "resources/ResourceManager.h"
#include "support/ImageMaker.h"
#include "support/ImageMemoryBackend.h"
#include "support/TempFolder.h"
#include "support/TestRegistry.h"
#include "support/TextFiles.h"

namespace Kit {
namespace {

// The fallback is a relative path, so without the variable the tests must run from the folder that
// contains tests/data.
std::string Fixture(const std::string& name) {
  const char* const root = std::getenv("KIT_TEST_DATA");
  return KitTest::ReadFileBytes(std::string(root ? root : "tests/data") + "/particles/" + name);
}

// The nested folders have to exist before a file can be written into them. A failed ASSERT leaves
// this helper but not its caller, so SetUp would still go on to its own checks.
void Write(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  ASSERT_TRUE(KitTest::WriteFileBytes(path, bytes));
}

// A particle resource read from a manifest, and scene files that place it.
class ParticleElementTest : public ::testing::Test {
 protected:
  // The order matters: the makers, the renderer and the resource manager are registered and the
  // files written before the manifest and its group are loaded, since loading draws on them.
  void SetUp() override {
    HGE::RegisterParticleSystemMaker();
    RegisterAnimationSceneElements();
    mRegistry.SetRenderer(std::make_shared<KitTest::ImageMemoryRenderer>());
    mRegistry.SetResourceManager(mResources);
    KitTest::TestPicture dot{2, 2, {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}};
    Write(mFolder.File("images/spark.png"), KitTest::MakePng(dot));
    Write(mFolder.File("fx/sparks.psi"), Fixture("sparks_v5.psi"));
    Write(mFolder.File("properties/m.xml"), R"(<ResourceManifest><Resources id="Fx">
  <Image id="IMAGE_SPARK" path="images/spark"/>
  <Particle id="PARTICLE_SPARKS" path="fx/sparks.psi"/>
</Resources></ResourceManifest>)");
    ASSERT_TRUE(mResources->LoadResourceManifest("properties/m.xml"));
    ASSERT_TRUE(mResources->LoadGroup("Fx"));
    // The recorder is set on Scene itself and its lambda holds this fixture, so TearDown must
    // clear it before the fixture is destroyed.
    Scene::SetLoadErrorRecorder([this](const SceneLoadError& e) { mErrors.push_back(e.mMessage); });
  }
  void TearDown() override { Scene::SetLoadErrorRecorder(nullptr); }

  std::shared_ptr<Scene> Load(const std::string& root, bool withManager) {
    Write(mFolder.File("scene.xml"), "<scene><root name=\"R\">" + root + "</root></scene>");
    auto scene = Scene::Create();
    // The manager must be in place before the file is read, because particle elements are built
    // during loading and are left out without it.
    if (withManager) scene->SetParticleManager(std::make_shared<HGE::hgeParticleManager>());
    // An ASSERT cannot be used in a function that returns a value, so after a failed load the
    // caller still receives the scene.
    EXPECT_TRUE(scene->LoadSceneFile("scene.xml"));
    return scene;
  }

  // Declared first and so destroyed last, after the registry and the resource manager pointer.
  KitTest::TempFolder mFolder{true};
  KitTest::TestRegistry mRegistry;
  std::shared_ptr<ResourceManager> mResources = std::make_shared<ResourceManager>();
  std::vector<std::string> mErrors;
};

// The attributes are split between the clip, which takes the position, and the system, which takes
// the infinite and paused flags and the scale. The requested scale of 500 comes back as 100. The
// clip placed after the element shows that reading continued past it.
TEST_F(ParticleElementTest, AParticleElementRunsANewSystemOfItsResource) {
  const auto scene =
      Load(R"(<particle name="Sparks" Path="PARTICLE_SPARKS" transx="40" transy="30" delay="0.5"
                        bMoveParticles="false" bInfinite="true" Paused="true" scaleX="500"
                        color="0x80FF0000"/><clip name="After"/>)",
           true);
  EXPECT_TRUE(mErrors.empty());
  const ClipBase::Ptr clip = scene->GetClip("_root.Sparks");
  ASSERT_TRUE(clip);
  const auto controler = std::dynamic_pointer_cast<TParticleControler>(clip->GetContent());
  ASSERT_TRUE(controler);
  EXPECT_FALSE(controler->GetMoveParticles());
  const std::shared_ptr<HGE::hgeParticleSystem>& system = controler->GetParticleSystem();
  ASSERT_TRUE(system);
  EXPECT_EQ(system->GetResourceId(), "PARTICLE_SPARKS");
  EXPECT_TRUE(system->IsInfinite());
  EXPECT_TRUE(system->IsPaused());
  EXPECT_FLOAT_EQ(system->GetScale(), 100.0f) << "the system's setter clamps";
  EXPECT_FLOAT_EQ(clip->GetPosition().x, 40.0f);
  EXPECT_TRUE(scene->GetClip("_root.After"));
  EXPECT_EQ(scene->mParticleManager->GetCount(), 0) << "the manager only lets it be built";
}

// In both cases the element is dropped quietly: no clip, no recorded error, and its next sibling
// still loads.
TEST_F(ParticleElementTest, NothingIsAddedWithoutAManagerOrAResource) {
  const auto menu =
      Load(R"(<particle name="Sparks" Path="PARTICLE_SPARKS"/><clip name="After"/>)", false);
  EXPECT_FALSE(menu->GetClip("_root.Sparks")) << "menu scenes have no particle manager";
  EXPECT_TRUE(menu->GetClip("_root.After"));
  const auto unknown =
      Load(R"(<particle name="Sparks" Path="PARTICLE_NONE"/><clip name="After"/>)", true);
  EXPECT_FALSE(unknown->GetClip("_root.Sparks"));
  EXPECT_TRUE(unknown->GetClip("_root.After")) << "the scene goes on loading";
  EXPECT_TRUE(mErrors.empty());

  const auto plain = Load(R"(<particle name="Sparks" Path="PARTICLE_SPARKS" scaleX="1"/>)", true);
  const auto controler =
      std::dynamic_pointer_cast<TParticleControler>(plain->GetClip("_root.Sparks")->GetContent());
  ASSERT_TRUE(controler);
  EXPECT_TRUE(controler->GetMoveParticles());
  // The expected scale comes from a newly built system, so the test does not depend on the number.
  EXPECT_FLOAT_EQ(controler->GetParticleSystem()->GetScale(), HGE::hgeParticleSystem().GetScale())
      << "a scale of 1 leaves the system's own";
}

TEST_F(ParticleElementTest, ThinVariantsPlaceOrDrawTheirSystem) {
  auto system = HGE::AsParticleSystem(mResources->CreateParticleSystem("PARTICLE_SPARKS"));
  ASSERT_TRUE(system);
  TParticleUpdatable placing(system, true);
  placing.SetWorldTransform(KitTransform2D::MakeTranslation(70.0f, 20.0f));
  // Setting the world transform of the content moves the system itself; m20 holds the x
  // translation.
  EXPECT_FLOAT_EQ(system->GetTransform().m20, 70.0f);
  EXPECT_EQ(placing.Clone(), nullptr);
  TParticleRenderable drawing(system, false);
  EXPECT_EQ(drawing.Clone(), nullptr);
  TParticleRenderable empty(nullptr, false);
  // With no system Draw has to return before it touches the graphics, which is null here.
  empty.Draw(nullptr, KitTransform2D());
}

}  // namespace
}  // namespace Kit
