#pragma once

#include "platform/audio/WaveFormat.h"

#include <memory>

namespace Kit {

class AudioOutput;
class Mixer;
class SoundBuffer;

// The sound-effect device: makes static buffers and duplicates that play
// through one mixer. Over an open AudioOutput it is heard; over a bare mixer
// (tests) its samples are pulled with Mixer::Mix.
class SoundDevice {
 public:
  explicit SoundDevice(std::shared_ptr<Mixer> mixer, std::shared_ptr<AudioOutput> output = nullptr);

  // Null when the description is not a playable PCM buffer.
  std::shared_ptr<SoundBuffer> CreateSoundBuffer(const SoundBufferDesc& desc) const;
  // Null when there is no source.
  std::shared_ptr<SoundBuffer> DuplicateSoundBuffer(
      const std::shared_ptr<SoundBuffer>& source) const;
  // Every buffer keeps playing whatever window has the focus; only the
  // normal level exists.
  bool SetCooperativeLevel(std::uint32_t level) const { return level == kCooperativeNormal; }

  const std::shared_ptr<Mixer>& GetMixer() const { return mMixer; }

 private:
  const std::shared_ptr<Mixer> mMixer;
  const std::shared_ptr<AudioOutput> mOutput;
};

// The device on the process's audio output; null when there is none.
std::shared_ptr<SoundDevice> CreateSoundDevice();

}  // namespace Kit
