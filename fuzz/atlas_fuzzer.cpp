// Atlas descriptions (an atlas set, or a meta atlas of sets) as the
// resource manager reads them from its atlas folder.
#include "FuzzInput.h"

#include "resources/ResourceManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  KitFuzz::WriteInput(data, size, "atlas.xml");
  Kit::ResourceManager manager;
  manager.SetAtlasFolder(KitFuzz::InputFolder() + "/");
  manager.LoadMetaAtlas("atlas.xml");
  return 0;
}
