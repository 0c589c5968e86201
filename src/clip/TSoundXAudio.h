#pragma once

#include <memory>
#include <string>

#include "clip/transform/TClipContent.h"

namespace Kit {

class SoundInstance;

// A content that holds one sound effect of the sound manager: it neither
// draws nor updates, it plays, stops and sets the volume of its instance.
class TSoundXAudio : public TUpdatable {
 public:
  // The id may be a sound resource id or a sound file path.
  explicit TSoundXAudio(const std::string& soundId);
  TSoundXAudio(const TSoundXAudio&) = delete;
  TSoundXAudio& operator=(const TSoundXAudio&) = delete;
  ~TSoundXAudio() override;

  // A copy with an instance of its own, so that releasing one of the two
  // never silences the other.
  TClipContent* Clone() override;

  // An equal id changes nothing; an id that yields no instance keeps the
  // old id with no instance.
  void SetSound(const std::string& soundId);
  // Plays once; the instance is released when it has finished.
  void Play();
  void Stop();
  void SetVolume(float volume);
  std::string GetSoundId() const { return mSoundId; }
  bool IsPlaying() const { return mPlaying; }
  const std::shared_ptr<SoundInstance>& GetInstance() const { return mInstance; }

 private:
  static std::shared_ptr<SoundInstance> NewInstance(const std::string& soundId);

  std::shared_ptr<SoundInstance> mInstance;
  std::string mSoundId;
  bool mPlaying = false;
};

}  // namespace Kit
