/*
 * Keeps loaded sounds in a table of source buffers and hands out playing instances, each a
 * duplicate of a source held in one of a fixed set of channels. Channels are not freed by a
 * callback when a sound ends: finished ones are noticed when FindFreeChannel looks for room.
 * Volume, master volume and mute are stored here and read by the instances, so each change is
 * followed by a pass over the channels. Without a device, loads report success and instances are
 * silent.
 */
#include "sound/DSoundManager.h"

#include "sound/DSoundInstance.h"

#include "platform/audio/SoundBuffer.h"
#include "platform/audio/SoundDevice.h"
#include "platform/system/Clock.h"

#include <algorithm>

namespace Kit {

DSoundManager::DSoundManager() : DSoundManager(CreateSoundDevice, GetMillisecondClock) {}

DSoundManager::DSoundManager(DeviceFactory deviceFactory, TickSource ticks)
    : mDeviceFactory(std::move(deviceFactory)), mTicks(std::move(ticks)) {
  mBaseVolumes.fill(1.0f);
}

DSoundManager::~DSoundManager() {
  // Channels and source buffers are let go before the device they came from. An instance that a
  // caller still holds lives on past its channel.
  ReleaseChannels();
  ReleaseSounds();
  mDirectSound.reset();
}

bool DSoundManager::Init() {
  // Init can be run again: it drops all sounds and channels and puts base volumes and pans back to
  // their defaults. The mute factor is not touched.
  mMasterVolume = 1.0f;
  mVolume = 1.0f;
  mDirectSound.reset();
  mLastReapTime = 0;
  mBaseVolumes.fill(1.0f);
  mBasePans.fill(0);
  for (auto& sound : mSourceSounds) sound.reset();
  ReleaseChannels();
  // No audio output is the same as no sound library: the game runs silent.
  if (!mDeviceFactory) return true;
  mDirectSound = mDeviceFactory();
  if (!mDirectSound) return true;
  return mDirectSound->SetCooperativeLevel(kCooperativeNormal);
}

bool DSoundManager::IsInitialized() { return mDirectSound != nullptr; }

int DSoundManager::LoadSound(const std::string& fileName) {
  // Only a name that really loaded counts: a failed load keeps its name
  // but must not be handed out as a loaded sound.
  for (unsigned int id = 0; id < kMaxSounds; ++id)
    if (mSourceSounds[id] && mSourceFileNames[id] == fileName) return static_cast<int>(id);
  // Free ids are taken from the top down, while GetFreeSoundId looks from 0 up. Only the first
  // free slot is tried; if the load fails there, the result is -1.
  for (int id = kMaxSounds - 1; id >= 0; --id) {
    if (mSourceSounds[id]) continue;
    return LoadSound(static_cast<unsigned int>(id), fileName) ? id : -1;
  }
  return -1;
}

bool DSoundManager::LoadSound(unsigned int id, const std::string& fileName) {
  if (id >= kMaxSounds) return false;
  // The old sound under this id goes first, even when the new one then fails to load or there is
  // no device.
  ReleaseSound(id);
  if (!mDirectSound) return true;
  mSourceFileNames[id] = fileName;
  return LoadOggSound(id, fileName + ".ogg") || LoadWavSound(id, fileName + ".wav") ||
         LoadAuSound(id, fileName + ".au");
}

void DSoundManager::ReleaseSound(unsigned int id) {
  if (id >= kMaxSounds || !mSourceSounds[id]) return;
  mSourceSounds[id].reset();
  mSourceFileNames[id].clear();
}

void DSoundManager::SetVolume(float volume) {
  mVolume = std::clamp(volume, 0.0f, 1.0f);
  ApplyChannelVolumes();
}

bool DSoundManager::SetBaseVolume(unsigned int id, float volume) {
  if (id >= kMaxSounds) return false;
  mBaseVolumes[id] = volume;
  return true;
}

bool DSoundManager::SetBasePan(unsigned int id, int pan) {
  if (id >= kMaxSounds) return false;
  mBasePans[id] = pan;
  return true;
}

std::shared_ptr<SoundInstance> DSoundManager::GetSoundInstance(unsigned int id) {
  if (id >= kMaxSounds) return nullptr;
  const int channel = FindFreeChannel();
  if (channel < 0) return nullptr;
  // An empty id is refused only when there is a device; without one the instance is made over a
  // null source and stays silent.
  if (mDirectSound && !mSourceSounds[id]) return nullptr;
  auto instance = std::make_shared<DSoundInstance>(this, mSourceSounds[id]);
  // The channel is taken from here on. An instance that is never played doesn't count as finished,
  // so it holds its channel until Release is called.
  mPlayingSounds[channel] = instance;
  instance->SetBasePan(mBasePans[id]);
  instance->SetBaseVolume(mBaseVolumes[id]);
  return instance;
}

int DSoundManager::FindFreeChannel() {
  const std::uint32_t now = mTicks ? mTicks() : 0;
  // Unsigned subtraction survives the clock's wrap: from 4294966296 to 500 the difference is 1500,
  // which starts a sweep.
  if (now - mLastReapTime > kReapIntervalMs) {
    ReapChannels();
    mLastReapTime = now;
  }
  for (unsigned int i = 0; i < kMaxChannels; ++i) {
    auto& channel = mPlayingSounds[i];
    // The search ends at the first free channel, so finished instances in higher channels keep
    // their buffers until the periodic sweep.
    if (channel && channel->IsReleased()) channel.reset();
    if (!channel) return static_cast<int>(i);
  }
  return -1;
}

void DSoundManager::ReapChannels() {
  for (auto& channel : mPlayingSounds)
    if (channel && channel->IsReleased()) channel.reset();
}

float DSoundManager::GetSoundDuration(unsigned int id) {
  if (id >= kMaxSounds || !mSourceSounds[id]) return 0.0f;
  // The probe lives on the stack and takes no channel, so a duration can be asked for while all
  // channels are busy.
  DSoundInstance probe(this, mSourceSounds[id]);
  return probe.GetDuration();
}

void DSoundManager::ReleaseSounds() {
  for (auto& sound : mSourceSounds) sound.reset();
}

void DSoundManager::ReleaseChannels() {
  for (auto& channel : mPlayingSounds) channel.reset();
}

float DSoundManager::GetMasterVolume() { return mMasterVolume; }

void DSoundManager::SetMasterVolume(float volume) {
  // Not clamped here; VolumeToAttenuation clamps the final product.
  mMasterVolume = volume;
  ApplyChannelVolumes();
}

void DSoundManager::NoOperation() {}

void DSoundManager::StopAll() {
  for (auto& channel : mPlayingSounds) {
    if (!channel) continue;
    // Stop clears the flag; putting it back lets the sweep reap the channel.
    const bool autoRelease = channel->mAutoRelease;
    channel->Stop();
    channel->mAutoRelease = autoRelease;
  }
}

int DSoundManager::GetFreeSoundId() {
  for (unsigned int id = 0; id < kMaxSounds; ++id)
    if (!mSourceSounds[id]) return static_cast<int>(id);
  return -1;
}

int DSoundManager::GetNumSounds() {
  return static_cast<int>(std::count_if(mSourceSounds.begin(), mSourceSounds.end(),
                                        [](const auto& sound) { return sound != nullptr; }));
}

void DSoundManager::SetMuted(bool muted) {
  // Muting is a separate factor, so the stored volumes are intact when it returns to 1.
  mMuteFactor = muted ? 0.0f : 1.0f;
  ApplyChannelVolumes();
}

void DSoundManager::Update(float dt) {
  for (auto& channel : mPlayingSounds)
    if (channel) channel->UpdateFade(dt);
}

void DSoundManager::ApplyChannelVolumes() {
  for (auto& channel : mPlayingSounds)
    if (channel) channel->ApplyVolume();
}

std::shared_ptr<SoundBuffer> DSoundManager::GetSourceSound(unsigned int id) const {
  return id < kMaxSounds ? mSourceSounds[id] : nullptr;
}

}  // namespace Kit
