/*
 * These tests run particle descriptions through the real resource manager: a manifest in a
 * temporary folder names .psi files and images, and systems are then created by id or spawned by a
 * particle manager. They check how the texture named in a description is matched to an image, and
 * what happens when a file is missing. The constructor writes the picture and the descriptions
 * before a test loads its manifest, since the manifest refers to them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "particles/hgeParticleManager.h"
#include "particles/hgeParticleSystem.h"
#include "resources/ResourceManager.h"
#include "support/ImageMaker.h"
#include "support/ImageMemoryBackend.h"
#include "support/TempFolder.h"
#include "support/TestRegistry.h"
#include "support/TextFiles.h"

namespace {

std::string Fixture(const std::string& name) {
  const char* const root = std::getenv("KIT_TEST_DATA");
  return KitTest::ReadFileBytes(std::string(root ? root : "tests/data") + "/particles/" + name);
}

// Creates the folders above the file first, as the temporary folder starts without images, fx or
// properties.
void Write(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  KitTest::WriteFileBytes(path, bytes);
}

// A manifest with particle resources, read the way start-up reads it.
class ParticleResourceTest : public ::testing::Test {
 protected:
  ParticleResourceTest() {
    // Comes before any manifest is read, so that the resource manager has a maker for particle
    // systems when it meets a Particle entry.
    HGE::RegisterParticleSystemMaker();
    mRegistry.SetRenderer(std::make_shared<KitTest::ImageMemoryRenderer>());
    mRegistry.SetResourceManager(mResources);
    // Two by two white pixels. The width of 2 later identifies this picture as the one that was
    // found.
    KitTest::TestPicture dot{2, 2, {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}};
    Write(mFolder.File("images/spark.png"), KitTest::MakePng(dot));
    Write(mFolder.File("fx/sparks.psi"), Fixture("sparks_v5.psi"));
    // The picture this description asks for, glow.png, is deliberately not written.
    Write(mFolder.File("fx/glow.psi"), Fixture("glow_v3.psi"));
  }

  bool LoadManifest(const std::string& sections) {
    Write(mFolder.File("properties/m.xml"),
          "<ResourceManifest>\n" + sections + "\n</ResourceManifest>\n");
    return mResources->LoadResourceManifest("properties/m.xml");
  }

  KitTest::TempFolder mFolder{true};
  KitTest::TestRegistry mRegistry;
  std::shared_ptr<Kit::ResourceManager> mResources = std::make_shared<Kit::ResourceManager>();
};

TEST_F(ParticleResourceTest, ParticlesOfAManifestSpawnWithTheirTexture) {
  ASSERT_TRUE(LoadManifest(R"(<Resources id="Fx">
  <Image id="IMAGE_SPARK" path="images/spark"/>
  <Particle id="PARTICLE_SPARKS" path="fx/sparks.psi"/>
</Resources>)"))
      << mResources->GetErrorText();
  // The group is loaded after the manifest, and only then are systems asked for.
  ASSERT_TRUE(mResources->LoadGroup("Fx"));

  // AsParticleSystem turns what the resource manager returns into the particle system type. The
  // result is empty if nothing was made.
  const auto copy = HGE::AsParticleSystem(mResources->CreateParticleSystem("PARTICLE_SPARKS"));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetResourceId(), "PARTICLE_SPARKS");
  EXPECT_EQ(copy->GetTexturePath(), "images\\spark.png");
  // The texture is found by its path through the image record.
  EXPECT_EQ(copy->GetImage(), mResources->GetImagePtr("IMAGE_SPARK"));

  HGE::hgeParticleManager manager;
  // Goes through the manager, which asks for a system of its own and then places and fires it.
  const auto ps = manager.SpawnPSByName("PARTICLE_SPARKS", 300.0f, 200.0f);
  ASSERT_TRUE(ps);
  EXPECT_EQ(ps->GetTransform().m20, 300.0f);
  EXPECT_TRUE(ps->HasImage());
  EXPECT_NE(ps, copy) << "every request makes a new copy";
}

TEST_F(ParticleResourceTest, MissingFilesAndTexturesAreReportedAndSkipped) {
  ASSERT_TRUE(LoadManifest(R"(<Resources id="Fx">
  <Particle id="PARTICLE_GONE" path="fx/gone.psi"/>
  <Particle id="PARTICLE_GLOW" path="fx/glow.psi"/>
  <Image id="IMAGE_AFTER" path="images/spark"/>
</Resources>)"));
  // Only the missing description is reported here. The texture that glow lacks adds nothing to the
  // text.
  EXPECT_EQ(mResources->GetErrorText(),
            "ResourceManager::Particle file not found on Line 3 in File 'properties/m.xml'");
  // A missing particle file leaves a message but does not count as an error, which is why the
  // manifest load above returned true.
  EXPECT_FALSE(mResources->HadError());
  EXPECT_NE(mResources->FindImageRes("IMAGE_AFTER"), nullptr) << "the manifest went on";

  HGE::hgeParticleManager manager;
  EXPECT_FALSE(manager.SpawnPSByName("PARTICLE_GONE", 0.0f, 0.0f));
  // glow.png exists nowhere: the effect runs without being drawn.
  const auto glow = manager.SpawnPSByName("PARTICLE_GLOW", 0.0f, 0.0f);
  ASSERT_TRUE(glow);
  EXPECT_FALSE(glow->HasImage());
  // Only glow is in the list, since the failed spawn added nothing.
  EXPECT_EQ(manager.GetCount(), 1);
}

TEST_F(ParticleResourceTest, ATextureNamedFromTheWorkingFolderIsFoundThroughTheDescriptionsFolder) {
  // The texture name is no path below the description's folder but one
  // below the working folder.
  const std::string glow = Fixture("glow_v3.psi");
  // Swaps the eight characters of glow.png for the new path and keeps the text on both sides of
  // it.
  const std::string named = glow.substr(0, glow.find("glow.png")) + "images/spark.png" +
                            glow.substr(glow.find("glow.png") + 8);
  Write(mFolder.File("fx/deep/named.psi"), named);
  ASSERT_TRUE(LoadManifest(R"(<Resources id="Fx">
  <Particle id="PARTICLE_NAMED" path="fx/deep/named.psi"/>
</Resources>)"))
      << mResources->GetErrorText();
  // Taken from fx/deep, the name would mean fx/deep/images/spark.png, which does not exist. The
  // lookup has to fall back on the working folder.
  const auto ps = HGE::AsParticleSystem(mResources->CreateParticleSystem("PARTICLE_NAMED"));
  ASSERT_TRUE(ps);
  ASSERT_TRUE(ps->HasImage());
  EXPECT_EQ(ps->GetImage()->GetWidthInt(), 2);
  // The name becomes the path from the description's folder.
  EXPECT_EQ(ps->GetInfo().mTextureName, ".\\..\\..\\images\\spark.png");
}

}  // namespace
