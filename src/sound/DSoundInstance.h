#pragma once

#include "sound/SoundInstance.h"

#include <cstdint>
#include <memory>

namespace Kit {

class DSoundManager;
class SoundBuffer;

// A sound instance over a duplicate of one loaded buffer; with no buffer it
// is silent and every operation on the sound does nothing.
class DSoundInstance : public SoundInstance {
 public:
  // The semitone ratio 2^(1/12).
  static constexpr double kSemitone = 1.0594631433486938;

  DSoundInstance(DSoundManager* manager, const std::shared_ptr<SoundBuffer>& source);
  ~DSoundInstance() override = default;
  DSoundInstance(const DSoundInstance&) = delete;
  DSoundInstance& operator=(const DSoundInstance&) = delete;

  void Release() override;
  void SetBaseVolume(float volume) override;
  void SetBasePan(int pan) override;
  void AdjustPitch(float steps) override;
  void SetVolume(float volume) override;
  void SetPan(int pan) override;
  float GetDuration() override;
  bool Play(bool looping, bool autoRelease) override;
  void Stop() override;
  void Pause() override;
  bool IsPlaying() override;
  bool IsReleased() override;
  float GetVolume() override;
  void UpdateFade(float dt) override;
  void SetFadeOutStep(float step) override;

  // The instance's own buffer; null when silent.
  const std::shared_ptr<SoundBuffer>& GetSoundBuffer() const { return mSoundBuffer; }

  // The attenuation in hundredths of a decibel for a linear volume:
  // trunc((log10(1 + 9v) - 1) * 2333), silent below -2000. The volume is
  // clamped to 0 .. 1 first, so no product of volumes boosts a sound.
  static long VolumeToAttenuation(float volume);

 private:
  friend class DSoundManager;

  void ApplyVolume();

  DSoundManager* const mSoundManager;
  std::shared_ptr<SoundBuffer> mSoundBuffer;
  bool mAutoRelease = false;
  bool mHasPlayed = false;
  bool mReleased = false;
  bool mPaused = false;
  int mBasePan = 0;
  float mBaseVolume = 1.0f;
  int mPan = 0;
  float mVolume = 1.0f;
  std::uint32_t mDefaultFrequency = 44100;
  float mFadeOutStep = 0.0f;
};

}  // namespace Kit
