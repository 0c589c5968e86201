#pragma once

#include <cstdint>
#include <memory>

namespace Kit {

class Mixer;

// The process's one audio device: 16-bit stereo at the mixer's rate, fed by
// the mixer from SDL's audio thread. Sound effects and music streams share
// it; it is opened by the first user and closed when the last lets go.
class AudioOutput {
 public:
  // The open device, opening it first if no one holds it; null when no
  // audio device can be opened (the game then runs silent).
  static std::shared_ptr<AudioOutput> Acquire();

  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  const std::shared_ptr<Mixer>& GetMixer() const { return mMixer; }

 private:
  AudioOutput(std::uint32_t device, std::shared_ptr<Mixer> mixer);

  const std::uint32_t mDevice;
  const std::shared_ptr<Mixer> mMixer;
};

}  // namespace Kit
