// Scene files as the screens and levels load them: the clip tree with the
// scene system's and the animation layer's elements, and the variables,
// below fresh "_root" and "_library" clips; then one update of the tree, so
// the animations, faders and modifiers run on what the file set. As on a
// game screen there is a resource manager (its manifest names one image)
// and a particle manager, so the elements that look things up go their
// whole way; no renderer is made, so no image or effect is drawn.
#include "FuzzInput.h"

#include <memory>

#include "animation/elements/AnimationSceneElements.h"
#include "app/core/System.h"
#include "clip/Clip.h"
#include "clip/Scene.h"
#include "particles/hgeParticleManager.h"
#include "resources/ResourceManager.h"

namespace {

std::shared_ptr<HGE::hgeParticleManager> gParticles;

// The registry the scene's contents find their resources through.
class FuzzRegistry : public Kit::System {
 public:
  void Init() override {}
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Kit::RegisterAnimationSceneElements();
  Kit::Scene::SetLoadErrorRecorder(nullptr);
  const char manifest[] =
      "<ResourceManifest><Resources id=\"Fuzz\"><Image id=\"IMAGE_A\" path=\"a.png\"/>"
      "</Resources></ResourceManifest>";
  const std::string path = KitFuzz::WriteInput(reinterpret_cast<const std::uint8_t*>(manifest),
                                               sizeof manifest - 1, "ResourceManifest.xml");
  static FuzzRegistry registry;  // for the whole fuzzing process
  const auto resources = std::make_shared<Kit::ResourceManager>();
  registry.SetResourceManager(resources);
  resources->LoadResourceManifest(path);
  gParticles = std::make_shared<HGE::hgeParticleManager>();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = KitFuzz::WriteInput(data, size, "scene.xml");
  const std::shared_ptr<Kit::Scene> scene = Kit::Scene::Create();
  scene->SetParticleManager(gParticles);
  scene->LoadSceneFile(path);
  scene->mRoot->UpdateClip(0.1f);
  scene->Clear();
  return 0;
}
