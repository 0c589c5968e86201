// OGG sounds through the sound manager's LoadSound, which tries ".ogg",
// ".wav" and ".au" on the name; only the ".ogg" file is there.
#include "FuzzInput.h"

#include "FuzzSound.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  KitFuzz::WriteInput(data, size, "ogg_input.ogg");
  KitFuzz::LoadSoundFile(KitFuzz::InputFolder() + "/ogg_input");
  return 0;
}
