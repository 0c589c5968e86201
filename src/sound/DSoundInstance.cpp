/*
 * Plays one sound effect on its own duplicate of a loaded buffer, so its volume, pan, pitch and
 * position are set apart from the source. The volume setters store their factor, then push the
 * product of the instance's and the manager's volumes to the buffer. Play records the flags that
 * IsReleased later reads to tell a finished sound from a paused or unplayed one. The manager is
 * held by plain pointer and must outlive any call that applies a volume.
 */
#include "sound/DSoundInstance.h"

#include "sound/DSoundManager.h"

#include "platform/audio/SoundBuffer.h"
#include "platform/audio/SoundDevice.h"

#include <algorithm>
#include <cmath>

namespace Kit {

DSoundInstance::DSoundInstance(DSoundManager* manager, const std::shared_ptr<SoundBuffer>& source)
    : mSoundManager(manager) {
  std::uint32_t status = 0;
  // A source whose status can't be read, or whose memory was lost, plays
  // nothing.
  const bool usable = source && source->GetStatus(&status) && status != kStatusBufferLost;
  if (usable && manager->mDirectSound)
    mSoundBuffer = manager->mDirectSound->DuplicateSoundBuffer(source);
  if (mSoundBuffer) {
    std::uint32_t frequency = 0;
    // If the rate can't be read, the 44100 default stays as the base for AdjustPitch.
    if (mSoundBuffer->GetFrequency(&frequency)) mDefaultFrequency = frequency;
  }
  ApplyVolume();
}

long DSoundInstance::VolumeToAttenuation(float volume) {
  const float v = std::clamp(volume, 0.0f, 1.0f);
  // Volume 1 gives log10(10) - 1 = 0, no attenuation, and 0.5 gives -605. Below about 0.043 the
  // result passes -2000 and becomes kVolumeMin.
  const float a = (std::log10(1.0f + 9.0f * v) - 1.0f) * 2333.0f;
  const long attenuation = static_cast<long>(a);
  return attenuation < -2000 ? kVolumeMin : attenuation;
}

void DSoundInstance::ApplyVolume() {
  if (!mSoundBuffer) return;
  const float v = mVolume * mBaseVolume * mSoundManager->mVolume * mSoundManager->mMasterVolume *
                  mSoundManager->mMuteFactor;
  mSoundBuffer->SetVolume(VolumeToAttenuation(v));
}

void DSoundInstance::Release() {
  if (mReleased) return;
  Stop();
  mReleased = true;
}

void DSoundInstance::SetBaseVolume(float volume) {
  mBaseVolume = volume;
  ApplyVolume();
}

void DSoundInstance::SetBasePan(int pan) {
  mBasePan = pan;
  if (mSoundBuffer) mSoundBuffer->SetPan(static_cast<long>(mBasePan) + mPan);
}

void DSoundInstance::AdjustPitch(float steps) {
  if (!mSoundBuffer) return;
  // The pitch starts from the default rate, not the current one, so calls don't add up: at 44100,
  // 12 steps give about 88200 before the clamp, however often they are set.
  const double frequency = std::pow(kSemitone, static_cast<double>(steps)) * mDefaultFrequency;
  const double clamped =
      std::clamp(frequency, static_cast<double>(kFrequencyMin), static_cast<double>(kFrequencyMax));
  mSoundBuffer->SetFrequency(static_cast<std::uint32_t>(clamped));
}

void DSoundInstance::SetVolume(float volume) {
  mVolume = std::clamp(volume, 0.0f, 1.0f);
  ApplyVolume();
}

void DSoundInstance::SetPan(int pan) {
  mPan = pan;
  if (mSoundBuffer) mSoundBuffer->SetPan(static_cast<long>(mBasePan) + mPan);
}

float DSoundInstance::GetDuration() {
  if (!mSoundBuffer) return 0.0f;
  SoundBufferCaps caps;
  WaveFormat format;
  if (!mSoundBuffer->GetCaps(&caps) || !mSoundBuffer->GetFormat(&format) ||
      format.mAvgBytesPerSec == 0)
    return 0.0f;
  return static_cast<float>(caps.mBufferBytes) / static_cast<float>(format.mAvgBytesPerSec);
}

bool DSoundInstance::Play(bool looping, bool autoRelease) {
  // The flags are set before the buffer check, so a silent auto-release instance counts as
  // finished and gives up its channel too.
  mAutoRelease = autoRelease;
  mHasPlayed = true;
  mPaused = false;
  if (!mSoundBuffer) return false;
  return mSoundBuffer->Play(looping ? kPlayLooping : 0);
}

void DSoundInstance::Stop() {
  if (!mSoundBuffer) return;
  mSoundBuffer->Stop();
  mSoundBuffer->SetCurrentPosition(0);
  // A stopped sound is no longer reaped as finished; its holder calls Release or passes
  // autoRelease to Play again.
  mAutoRelease = false;
}

void DSoundInstance::Pause() {
  if (!mSoundBuffer) return;
  mSoundBuffer->Stop();
  mAutoRelease = false;
  mPaused = true;
}

bool DSoundInstance::IsPlaying() {
  std::uint32_t status = 0;
  return mHasPlayed && mSoundBuffer && mSoundBuffer->GetStatus(&status) &&
         (status & kStatusPlaying) != 0;
}

bool DSoundInstance::IsReleased() {
  // The query itself releases an auto-release sound that has run out.
  if (!mReleased && mAutoRelease && mHasPlayed && !mPaused && !IsPlaying()) Release();
  return mReleased;
}

float DSoundInstance::GetVolume() { return mVolume; }

void DSoundInstance::UpdateFade(float) {
  if (mFadeOutStep <= 0.0f) return;
  // From volume 1 with a step of 0.25, the fourth call reaches 0 and releases the instance.
  mVolume -= mFadeOutStep;
  if (mVolume <= 0.0f) {
    Release();
    mFadeOutStep = 0.0f;
  } else {
    ApplyVolume();
  }
}

void DSoundInstance::SetFadeOutStep(float step) { mFadeOutStep = step; }

}  // namespace Kit
