// Scene files as the screens load them: the clip tree, its elements and
// variables, below fresh "_root" and "_library" clips.
#include "FuzzInput.h"

#include "clip/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = KitFuzz::WriteInput(data, size, "scene.xml");
  const std::shared_ptr<Kit::Scene> scene = Kit::Scene::Create();
  scene->LoadSceneFile(path);
  scene->Clear();
  return 0;
}
