// Particle descriptions as the particle resources load them: the XML
// archive first, then the binary one.
#include "FuzzInput.h"

#include "particles/hgeParticleSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = KitFuzz::WriteInput(data, size, "effect.psi");
  HGE::hgeParticleSystem system;
  system.LoadFromFile(path, false);
  return 0;
}
