#pragma once

#include <map>
#include <memory>
#include <string>

namespace Kit {

class MusicSource;

// One loaded music track and its own volume and fade state.
struct MusicInfo {
  std::shared_ptr<MusicSource> mSource;
  float mVolume = 0.0f;
  // Signed fade time in seconds; 0 while no fade runs.
  float mFadeTime = 0.0f;
  float mMaxVolume = 1.0f;
  float mTargetVolume = 1.0f;
  bool mFadeToTarget = false;
  bool mStopWhenFaded = false;
  int mSampleRate = 0;
  bool mPaused = false;
};

// The music service: streamed tracks under integer ids, each playing at
// master volume x music volume x its own volume. How a track is opened is
// the backend's (LoadMusic).
class MusicInterface {
 public:
  virtual ~MusicInterface();

  virtual bool LoadMusic(int trackId, const std::string& path) = 0;
  // Every track silenced, stopped and rewound.
  virtual void StopAllMusic();
  // Pauses the playing tracks and marks them, so ResumeAllMusic restarts
  // exactly those.
  virtual void PauseAllMusic();
  virtual void ResumeAllMusic();
  // The music volume, clamped to 0 .. 1; ends every fade to a target.
  virtual void SetVolume(float volume);
  // Unclamped, as the application hands it over (0 while muted).
  virtual void SetMasterVolume(float volume);

  float GetVolume() const { return mMusicVolume; }
  float GetMasterVolume() const { return mMasterVolume; }

 protected:
  void ApplyStreamVolume(MusicInfo& track) const;

  std::map<int, MusicInfo> mTracks;
  float mMusicVolume = 1.0f;
  float mMasterVolume = 1.0f;
};

}  // namespace Kit
