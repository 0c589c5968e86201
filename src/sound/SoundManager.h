#pragma once

#include <memory>
#include <string>

namespace Kit {

class SoundInstance;

// The sound-effect service: up to 256 loaded sounds under ids 0 .. 255 and
// up to 32 playing channels.
class SoundManager {
 public:
  virtual ~SoundManager() = default;

  virtual bool Init() = 0;
  // Whether an audio device exists; without one everything runs silent.
  virtual bool IsInitialized() = 0;
  // Loads the file (name without extension) under a free id, or returns the
  // id it was already loaded under; -1 on failure.
  virtual int LoadSound(const std::string& fileName) = 0;
  virtual bool LoadSound(unsigned int id, const std::string& fileName) = 0;
  virtual void ReleaseSound(unsigned int id) = 0;
  // The effects volume, 0 .. 1.
  virtual void SetVolume(float volume) = 0;
  // Per-id base volume and pan for instances made afterwards.
  virtual bool SetBaseVolume(unsigned int id, float volume) = 0;
  virtual bool SetBasePan(unsigned int id, int pan) = 0;
  // Empty when the id is out of range or has no sound, or no channel is free.
  virtual std::shared_ptr<SoundInstance> GetSoundInstance(unsigned int id) = 0;
  virtual float GetSoundDuration(unsigned int id) = 0;
  virtual void ReleaseSounds() = 0;
  virtual void ReleaseChannels() = 0;
  virtual float GetMasterVolume() = 0;
  virtual void SetMasterVolume(float volume) = 0;
  virtual void NoOperation() = 0;
  virtual void StopAll() = 0;
  virtual int GetFreeSoundId() = 0;
  virtual int GetNumSounds() = 0;
  virtual void SetMuted(bool muted) = 0;
  virtual void Update(float dt) = 0;
};

}  // namespace Kit
