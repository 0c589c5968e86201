/*
 * Plays one sound through an instance obtained from the sound manager. The object holds that
 * instance until it is destroyed or given another sound, and releases it at both points. Without
 * an instance, Play and SetVolume do nothing.
 */
#include "clip/TSoundXAudio.h"

#include "app/core/System.h"
#include "resources/ResourceManager.h"
#include "sound/SoundInstance.h"
#include "sound/SoundManager.h"

namespace Kit {

// Gives null when a manager is absent or the id lookup answers a negative number.
std::shared_ptr<SoundInstance> TSoundXAudio::NewInstance(const std::string& soundId) {
  const std::shared_ptr<SoundManager> sounds = System::GetSoundManager();
  if (!System::GetResourceManager() || !sounds) return {};
  const int id = System::GetResourceManager()->GetSoundId(soundId);
  if (id < 0) return {};
  return sounds->GetSoundInstance(static_cast<unsigned int>(id));
}

TSoundXAudio::TSoundXAudio(const std::string& soundId) : mInstance(NewInstance(soundId)) {
  if (mInstance) mSoundId = soundId;
}

TSoundXAudio::~TSoundXAudio() {
  if (mInstance) mInstance->Release();
}

TClipContent* TSoundXAudio::Clone() {
  // The copy asks for an instance of its own, since each object releases the one it holds. The
  // volume is carried over, but playback is not started.
  auto* copy = new TSoundXAudio(mSoundId);
  if (mInstance && copy->mInstance) copy->mInstance->SetVolume(mInstance->GetVolume());
  return copy;
}

void TSoundXAudio::SetSound(const std::string& soundId) {
  if (soundId == mSoundId) return;
  if (mInstance) {
    mInstance->Release();
    mPlaying = false;
  }
  mInstance = NewInstance(soundId);
  if (mInstance) mSoundId = soundId;
}

void TSoundXAudio::Play() {
  if (!mInstance) return;
  mInstance->Play(false, true);
  mPlaying = true;
}

void TSoundXAudio::Stop() {
  if (mInstance) mInstance->Stop();
  mPlaying = false;
}

void TSoundXAudio::SetVolume(float volume) {
  if (mInstance) mInstance->SetVolume(volume);
}

}  // namespace Kit
