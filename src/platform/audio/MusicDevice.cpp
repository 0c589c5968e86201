/*
 * Ties music streams to the shared audio output: the device holds the output, and the streams it
 * opens play through the mixer.
 */
#include "platform/audio/MusicDevice.h"

#include "platform/audio/AudioOutput.h"
#include "platform/audio/MusicStream.h"
#include "platform/audio/SampleSource.h"

namespace Kit {

MusicDevice::MusicDevice(std::shared_ptr<Mixer> mixer, std::shared_ptr<AudioOutput> output)
    : mMixer(std::move(mixer)), mOutput(std::move(output)) {}

std::shared_ptr<MusicStream> MusicDevice::OpenStream(std::unique_ptr<SampleSource> source) const {
  if (!source || !mMixer) return nullptr;
  return std::make_shared<MusicStream>(mMixer, std::move(source));
}

std::shared_ptr<MusicDevice> CreateMusicDevice() {
  auto output = AudioOutput::Acquire();
  if (!output) return nullptr;
  // A copy of the pointer, taken before output is moved from on the next line.
  auto mixer = output->GetMixer();
  return std::make_shared<MusicDevice>(std::move(mixer), std::move(output));
}

}  // namespace Kit
