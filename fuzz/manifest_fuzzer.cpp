// Resource manifests as the start-up reads them, every element kind.
#include "FuzzInput.h"

#include "resources/ResourceManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = KitFuzz::WriteInput(data, size, "ResourceManifest.xml");
  Kit::ResourceManager manager;
  manager.LoadResourceManifest(path);
  manager.GetErrorText();
  return 0;
}
