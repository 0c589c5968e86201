#pragma once

namespace Kit {

// One playing sound effect, handed out by the sound manager in a shared
// pointer: a copy of a loaded sound with its own volume, pan, pitch, loop and
// fade state.
class SoundInstance {
 public:
  virtual ~SoundInstance() = default;

  // Stops the instance and marks it released; the manager reuses its channel.
  virtual void Release() = 0;
  virtual void SetBaseVolume(float volume) = 0;
  // Pans are in hundredths of a decibel, negative to the left.
  virtual void SetBasePan(int pan) = 0;
  // Semitones up (positive) or down from the sound's own rate.
  virtual void AdjustPitch(float steps) = 0;
  // 0 .. 1; values beyond are clamped.
  virtual void SetVolume(float volume) = 0;
  virtual void SetPan(int pan) = 0;
  // Seconds; 0 for a silent instance.
  virtual float GetDuration() = 0;
  // Plays from the current position. An auto-release instance is released
  // once it has finished on its own. False for a silent instance.
  virtual bool Play(bool looping, bool autoRelease) = 0;
  // Stops and rewinds to the start.
  virtual void Stop() = 0;
  // Stops and keeps the position.
  virtual void Pause() = 0;
  virtual bool IsPlaying() = 0;
  virtual bool IsReleased() = 0;
  virtual float GetVolume() = 0;
  // One fade step; the frame time is not used, the step is per call.
  virtual void UpdateFade(float dt) = 0;
  // The volume taken off per update while positive; reaching 0 releases.
  virtual void SetFadeOutStep(float step) = 0;
};

}  // namespace Kit
