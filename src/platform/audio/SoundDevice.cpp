/*
 * Forwards buffer requests to SoundBuffer with the device's mixer, and builds a device over the
 * acquired audio output. The device keeps a reference to that output for its whole life.
 */
#include "platform/audio/SoundDevice.h"

#include "platform/audio/AudioOutput.h"
#include "platform/audio/SoundBuffer.h"

namespace Kit {

SoundDevice::SoundDevice(std::shared_ptr<Mixer> mixer, std::shared_ptr<AudioOutput> output)
    : mMixer(std::move(mixer)), mOutput(std::move(output)) {}

std::shared_ptr<SoundBuffer> SoundDevice::CreateSoundBuffer(const SoundBufferDesc& desc) const {
  return SoundBuffer::Create(mMixer, desc);
}

std::shared_ptr<SoundBuffer> SoundDevice::DuplicateSoundBuffer(
    const std::shared_ptr<SoundBuffer>& source) const {
  return source ? source->Duplicate() : nullptr;
}

std::shared_ptr<SoundDevice> CreateSoundDevice() {
  auto output = AudioOutput::Acquire();
  if (!output) return nullptr;
  // Fetched while output is still valid, since the next line moves it away.
  auto mixer = output->GetMixer();
  return std::make_shared<SoundDevice>(std::move(mixer), std::move(output));
}

}  // namespace Kit
