#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/log/Log.h"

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

// A track of a play list, played from mMinRepeats up to one less than
// mMaxRepeats times in a row (exactly mMinRepeats when both are equal).
struct PlaylistEntry {
  int mTrackId = -1;
  int mMinRepeats = 1;
  int mMaxRepeats = 1;
};

struct Playlist {
  std::vector<PlaylistEntry> mEntries;
  // Entries are picked at random, never the same track twice in a row.
  bool mShuffle = true;
  // Tracks cross-fade over 2 seconds.
  bool mFade = true;
  std::string mName;
  // Four seconds of silence between tracks.
  bool mMakePause = false;
};

// The music service: streamed tracks under integer ids, each playing at
// master volume x music volume x its own volume, with fades, and the play
// lists of a music list that change track by themselves as the frames pass.
// How a track is opened is the backend's (LoadMusic). Main thread only.
class MusicInterface {
 public:
  // The application's real frame time in seconds (unclamped and unscaled):
  // a play-list track's time runs down by it, since the stream plays in
  // real time whatever the game's time scale. Without one, the time given
  // to Update counts.
  using FrameTimeSource = std::function<float()>;

  explicit MusicInterface(FrameTimeSource frameTime = {});

  // Loads the music resource under a new id and appends it to the current
  // play list; -1 when it can't be loaded.
  virtual int AddTrack(const std::string& resourceId);
  virtual void AddToPlaylist(int trackId);
  virtual ~MusicInterface();
  virtual bool LoadMusic(int trackId, const std::string& path) = 0;
  // The path of a music resource of the resource manager; false when there
  // is no manager or no such resource.
  virtual bool LoadMusicResource(int trackId, const std::string& resourceId);
  // At full track volume, without fade; an offset of -1 keeps the position.
  virtual void PlayMusic(int trackId, int offset = 0, bool noLoop = false);
  virtual void StopMusic(int trackId);
  virtual void PauseMusic(int trackId);
  virtual void ResumeMusic(int trackId);
  // Every track silenced, stopped and rewound.
  virtual void StopAllMusic();
  // Seconds; 0 for an id that names no track.
  virtual float GetMusicLength(int trackId);
  // The track goes; play-list entries that name it stay.
  virtual void UnloadMusic(int trackId);
  virtual void UnloadAllMusic();
  // Pauses the playing tracks and marks them, so ResumeAllMusic restarts
  // exactly those.
  virtual void PauseAllMusic();
  virtual void ResumeAllMusic();
  virtual void ResumeAllMusicAfter(float seconds);
  // Plays the track, fading from its current volume to `target` in
  // `fadeTime` seconds.
  virtual void FadeIn(int trackId, int offset, double fadeTime, bool noLoop, float target = 1.0f);
  // Fades to silence at one full volume unit per `fadeTime` seconds.
  virtual void FadeOut(int trackId, bool stopWhenFaded, double fadeTime);
  virtual void FadeOutAll(bool stopWhenFaded, double fadeTime);
  virtual void SetTrackVolume(int trackId, float volume);
  // Moves by the target's size per `fadeTime` seconds, whatever the start.
  virtual void FadeTrackTo(int trackId, float target, float fadeTime);
  virtual void FadeAllTo(float target, float fadeTime);
  virtual bool IsPlaying(int trackId);
  // The music volume, clamped to 0 .. 1; ends every fade to a target.
  virtual void SetVolume(float volume);
  virtual void Update(float dt);
  // Starts the entry holding the track, or a random one; nothing while a
  // play-list track runs.
  virtual void PlayPlaylist(int trackId = -1);
  // With fade the current track fades out over 2 seconds and the list then
  // goes on with its next track; without, the music stops at once.
  virtual void StopPlaylist(bool fade);
  virtual void SelectPlaylist(const std::string& name);
  // Play lists from a scene file: each child of the root clip is a list
  // named after it (replacing one of the same name), its children the
  // option words and the music resources. A file that doesn't load has
  // said so through the scene loader and adds what it read before the
  // error.
  virtual void LoadMusicList(const std::string& path);
  // Unclamped, as the application hands it over (0 while muted).
  virtual void SetMasterVolume(float volume);

  float GetVolume() const { return mMusicVolume; }
  float GetMasterVolume() const { return mMasterVolume; }
  const Playlist& GetCurrentPlaylist() const { return mCurrentPlaylist; }
  const std::map<std::string, Playlist>& GetPlaylists() const { return mPlaylists; }
  int GetCurrentTrack() const { return mCurrentTrack; }
  bool IsPlaylistPlaying() const { return mPlaylistPlaying; }
  bool IsPausing() const { return mPausing; }
  float GetRemainingTime() const { return mRemainingTime; }
  // Null for an id that names no track.
  const MusicInfo* FindTrack(int trackId) const;

 protected:
  void ApplyStreamVolume(MusicInfo& track) const;
  MusicInfo* Find(int trackId);
  // An id of 100000 or more that no track has.
  int NewTrackId() const;
  // One child clip of a play list in a music list: an option word, or a
  // music resource whose position (x, y) gives its repeat counts.
  void ReadListEntry(Playlist& list, const std::string& name, float x, float y);
  // Says once per text what could not be loaded.
  void ReportLoadProblem(const std::string& text);

  std::map<int, MusicInfo> mTracks;
  float mMusicVolume = 1.0f;
  float mMasterVolume = 1.0f;
  float mResumeDelay = 0.0f;
  Playlist mCurrentPlaylist;
  bool mPlaylistPlaying = false;
  bool mPausing = false;
  float mPauseTimer = 0.0f;
  int mCurrentTrack = -1;
  float mNextVolume = 1.0f;
  float mRemainingTime = 0.0f;
  std::map<std::string, Playlist> mPlaylists;

 private:
  void PlayEntry(std::size_t index);
  // The change to the next track, through the pause when the list has one.
  void Advance();
  // The next entry by the list's order or at random, started at once.
  void ChooseNext();
  void EndTrack();
  void FadeOutCurrent();
  void UpdateFade(int trackId, MusicInfo& track, float dt);

  FrameTimeSource mFrameTime;
  ReportOnce mReports;
};

}  // namespace Kit
