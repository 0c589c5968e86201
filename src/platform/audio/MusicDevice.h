#pragma once

#include <memory>

namespace Kit {

class AudioOutput;
class Mixer;
class MusicStream;
class SampleSource;

// The music device: opens streaming tracks that play through one mixer.
// Over an open AudioOutput it is heard (the device sound effects use, too);
// over a bare mixer (tests) its samples are pulled with Mixer::Mix.
class MusicDevice {
 public:
  explicit MusicDevice(std::shared_ptr<Mixer> mixer, std::shared_ptr<AudioOutput> output = nullptr);

  // A stopped stream over the decoder, at its start; null without one.
  std::shared_ptr<MusicStream> OpenStream(std::unique_ptr<SampleSource> source) const;

  const std::shared_ptr<Mixer>& GetMixer() const { return mMixer; }

 private:
  const std::shared_ptr<Mixer> mMixer;
  const std::shared_ptr<AudioOutput> mOutput;
};

// The device on the process's audio output; null when there is none.
std::shared_ptr<MusicDevice> CreateMusicDevice();

}  // namespace Kit
