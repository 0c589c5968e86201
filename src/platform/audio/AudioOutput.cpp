#include "platform/audio/AudioOutput.h"

#include "platform/audio/Mixer.h"

#include <SDL.h>

#include <mutex>

namespace Kit {

namespace {

constexpr Uint32 kFadeOutWaitMs = 100;

std::mutex gOutputLock;
std::weak_ptr<AudioOutput> gOutput;

void FillFromMixer(void* user, Uint8* stream, int length) {
  auto* mixer = static_cast<Mixer*>(user);
  mixer->Mix(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(length) / 4);
}

}  // namespace

std::shared_ptr<AudioOutput> AudioOutput::Acquire() {
  const std::lock_guard guard(gOutputLock);
  if (auto output = gOutput.lock()) return output;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;

  auto mixer = std::make_shared<Mixer>();
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(mixer->GetRate());
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = FillFromMixer;
  want.userdata = mixer.get();
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware wants.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::shared_ptr<AudioOutput> output(new AudioOutput(device, std::move(mixer)));
  SDL_PauseAudioDevice(device, 0);
  gOutput = output;
  return output;
}

AudioOutput::AudioOutput(std::uint32_t device, std::shared_ptr<Mixer> mixer)
    : mDevice(device), mMixer(std::move(mixer)) {}

AudioOutput::~AudioOutput() {
  // The last sound's fade-out is heard before the device goes: at most a
  // few callbacks, and never longer than kFadeOutWaitMs.
  for (Uint32 waited = 0; waited < kFadeOutWaitMs && mMixer->IsFadingOut(); ++waited) SDL_Delay(1);
  // Closing waits for the callback to return, so the mixer outlives it.
  SDL_CloseAudioDevice(mDevice);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace Kit
