// WAV sounds through the sound manager's LoadSound, which tries ".ogg",
// ".wav" and ".au" on the name; only the ".wav" file is there.
#include "FuzzInput.h"

#include "FuzzSound.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  KitFuzz::WriteInput(data, size, "wav_input.wav");
  KitFuzz::LoadSoundFile(KitFuzz::InputFolder() + "/wav_input");
  return 0;
}
