// AU sounds through the sound manager's LoadSound, which tries ".ogg",
// ".wav" and ".au" on the name; only the ".au" file is there.
#include "FuzzInput.h"

#include "FuzzSound.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  KitFuzz::WriteInput(data, size, "au_input.au");
  KitFuzz::LoadSoundFile(KitFuzz::InputFolder() + "/au_input");
  return 0;
}
