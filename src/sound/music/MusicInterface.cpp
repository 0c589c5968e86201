/*
 * Plays music tracks by id, fades them and runs a playlist over them. Update drives it all: it
 * moves the fades, counts down the current track's remaining time and, when that runs out, either
 * fades the track out or ends it. Both ways lead to Advance, which may first hold a pause, and
 * then to ChooseNext and PlayEntry, which start the next entry and set its time. mCurrentTrack is
 * -1 when there is no current track, and mPlaylistPlaying is off between one entry's end and the
 * next one's start.
 */
#include "sound/music/MusicInterface.h"

#include "sound/music/MusicSource.h"

#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "resources/ResourceManager.h"

#include "app/core/Random.h"
#include "app/core/System.h"

#include <algorithm>
#include <cmath>

namespace Kit {

namespace {

constexpr float kCrossFadeSeconds = 2.0f;
constexpr float kPauseSeconds = 4.0f;
constexpr int kFirstListedId = 100000;
// Added to the first id this makes 2147483647, the largest 32-bit int, so a drawn id stays in
// range.
constexpr std::uint32_t kListedIdRange = 2147383647u;
constexpr float kMostRepeats = 1000000.0f;

}  // namespace

MusicInterface::MusicInterface(FrameTimeSource frameTime) : mFrameTime(std::move(frameTime)) {
  mCurrentPlaylist.mName = "DEFAULT";
}

MusicInterface::~MusicInterface() {
  for (auto& [id, track] : mTracks) track.mSource.reset();
  mPlaylists.clear();
  mTracks.clear();
}

MusicInfo* MusicInterface::Find(int trackId) {
  // Unlike FindTrack, this treats a track without a source as missing, so callers can use mSource
  // unchecked.
  const auto found = mTracks.find(trackId);
  return found == mTracks.end() || !found->second.mSource ? nullptr : &found->second;
}

const MusicInfo* MusicInterface::FindTrack(int trackId) const {
  const auto found = mTracks.find(trackId);
  return found == mTracks.end() ? nullptr : &found->second;
}

void MusicInterface::ApplyStreamVolume(MusicInfo& track) const {
  if (track.mSource) track.mSource->SetVolume(mMasterVolume * mMusicVolume * track.mVolume);
}

int MusicInterface::NewTrackId() const {
  int id = 0;
  do {
    id = kFirstListedId + RandInt(kListedIdRange);
  } while (mTracks.count(id) != 0);
  return id;
}

void MusicInterface::ReportLoadProblem(const std::string& text) {
  mReports.Report(LogLevel::Warning, "Music: " + text);
}

int MusicInterface::AddTrack(const std::string& resourceId) {
  const int id = NewTrackId();
  // The entry is added only after a successful load, so a failed track never enters the playlist.
  if (!LoadMusicResource(id, resourceId)) return -1;
  mCurrentPlaylist.mEntries.push_back({id, 1, 1});
  return id;
}

void MusicInterface::AddToPlaylist(int trackId) {
  if (Find(trackId)) mCurrentPlaylist.mEntries.push_back({trackId, 1, 1});
}

bool MusicInterface::LoadMusicResource(int trackId, const std::string& resourceId) {
  if (!System::GetResourceManager()) return false;
  std::string path;
  try {
    path = System::GetResourceManager()->GetMusicThrow(resourceId);
  } catch (const ResourceManagerException& error) {
    ReportLoadProblem(error.mMessage);
    return false;
  }
  return LoadMusic(trackId, path);
}

void MusicInterface::PlayMusic(int trackId, int offset, bool noLoop) {
  MusicInfo* const track = Find(trackId);
  if (!track) return;
  track->mVolume = track->mMaxVolume;
  // A fade time of 0 ends any running fade, since Update skips such tracks.
  track->mFadeTime = 0.0f;
  ApplyStreamVolume(*track);
  track->mSource->SetLooping(!noLoop);
  // An offset of -1 leaves the stream where it is, so a stopped track goes on from its old
  // position.
  if (offset != -1) track->mSource->SetPosition(offset);
  track->mSource->Play();
}

void MusicInterface::StopMusic(int trackId) {
  MusicInfo* const track = Find(trackId);
  if (!track) return;
  track->mSource->Stop();
  track->mSource->Rewind();
}

void MusicInterface::PauseMusic(int trackId) {
  MusicInfo* const track = Find(trackId);
  if (!track || !track->mSource->IsPlaying()) return;
  track->mSource->Pause();
  track->mPaused = true;
}

void MusicInterface::ResumeMusic(int trackId) {
  MusicInfo* const track = Find(trackId);
  if (!track) return;
  track->mSource->Play();
  track->mPaused = false;
}

void MusicInterface::StopAllMusic() {
  for (auto& [id, track] : mTracks) {
    track.mVolume = 0.0f;
    track.mFadeToTarget = false;
    if (!track.mSource) continue;
    track.mSource->Stop();
    track.mSource->Rewind();
  }
}

float MusicInterface::GetMusicLength(int trackId) {
  MusicInfo* const track = Find(trackId);
  if (!track || track->mSampleRate <= 0) return 0.0f;
  // The length is in frames: 1323000 frames at 44100 per second are 30 seconds.
  return static_cast<float>(track->mSource->GetLength()) / static_cast<float>(track->mSampleRate);
}

void MusicInterface::UnloadMusic(int trackId) {
  const auto found = mTracks.find(trackId);
  if (found == mTracks.end()) return;
  if (const auto& source = found->second.mSource) {
    // The source is shared, so it is stopped explicitly and not left to the erase, which may not
    // drop the last reference.
    source->Stop();
    source->Rewind();
  }
  mTracks.erase(found);
}

void MusicInterface::UnloadAllMusic() {
  for (auto& [id, track] : mTracks) {
    if (!track.mSource) continue;
    track.mSource->Stop();
    track.mSource->Rewind();
    track.mSource.reset();
  }
  mTracks.clear();
}

void MusicInterface::PauseAllMusic() {
  for (auto& [id, track] : mTracks) {
    if (!track.mSource || !track.mSource->IsPlaying()) continue;
    track.mSource->Pause();
    track.mPaused = true;
  }
}

void MusicInterface::ResumeAllMusic() {
  for (auto& [id, track] : mTracks) {
    if (!track.mPaused) continue;
    if (track.mSource) track.mSource->Play();
    track.mPaused = false;
  }
}

// Update counts the delay down and then resumes the paused tracks; 0 or less cancels a waiting
// resume. The count stands still during a playlist pause.
void MusicInterface::ResumeAllMusicAfter(float seconds) { mResumeDelay = seconds; }

void MusicInterface::FadeIn(int trackId, int offset, double fadeTime, bool noLoop, float target) {
  MusicInfo* const track = Find(trackId);
  if (!track) return;
  track->mFadeTime = static_cast<float>(fadeTime);
  track->mTargetVolume = target;
  track->mFadeToTarget = true;
  // The fade starts from the track's present volume, 0 for a newly loaded one. It is applied
  // before Play so the stream doesn't start at an older level.
  ApplyStreamVolume(*track);
  track->mSource->SetLooping(!noLoop);
  if (offset != -1) track->mSource->SetPosition(offset);
  track->mSource->Play();
}

void MusicInterface::FadeOut(int trackId, bool stopWhenFaded, double fadeTime) {
  MusicInfo* const track = Find(trackId);
  if (!track) return;
  // The negative sign makes UpdateFade lower the volume.
  track->mFadeTime = -static_cast<float>(fadeTime);
  track->mStopWhenFaded = stopWhenFaded;
  track->mFadeToTarget = false;
}

void MusicInterface::FadeOutAll(bool stopWhenFaded, double fadeTime) {
  for (auto& [id, track] : mTracks) FadeOut(id, stopWhenFaded, fadeTime);
}

void MusicInterface::SetTrackVolume(int trackId, float volume) {
  MusicInfo* const track = Find(trackId);
  if (!track) return;
  track->mVolume = volume;
  ApplyStreamVolume(*track);
  track->mFadeToTarget = false;
}

void MusicInterface::FadeTrackTo(int trackId, float target, float fadeTime) {
  MusicInfo* const track = Find(trackId);
  if (!track) return;
  track->mTargetVolume = target;
  track->mFadeToTarget = true;
  // The sign gives the direction, and UpdateFade also uses it to choose which side of the target
  // counts as reached.
  track->mFadeTime = target < track->mVolume ? -fadeTime : fadeTime;
}

void MusicInterface::FadeAllTo(float target, float fadeTime) {
  for (auto& [id, track] : mTracks) {
    // Tracks already fading keep their own fade.
    if (track.mSource && track.mSource->IsPlaying() && track.mFadeTime == 0.0f)
      FadeTrackTo(id, target, fadeTime);
  }
  // Between two entries there may be nothing to fade, so the target is kept for the entry that
  // PlayEntry starts next.
  if (!mPlaylistPlaying && mCurrentTrack != -1) mNextVolume = target;
}

bool MusicInterface::IsPlaying(int trackId) {
  MusicInfo* const track = Find(trackId);
  return track && track->mSource->IsPlaying();
}

void MusicInterface::SetVolume(float volume) {
  mMusicVolume = std::clamp(volume, 0.0f, 1.0f);
  for (auto& [id, track] : mTracks) {
    ApplyStreamVolume(track);
    track.mFadeToTarget = false;
  }
}

void MusicInterface::SetMasterVolume(float volume) {
  mMasterVolume = volume;
  for (auto& [id, track] : mTracks) ApplyStreamVolume(track);
}

void MusicInterface::UpdateFade(int trackId, MusicInfo& track, float dt) {
  if (track.mFadeToTarget) {
    // The step is scaled by the target, so a rise from 0 takes the whole fade time: with target
    // 0.5, 2 seconds and dt 0.5, each update adds 0.125 and the fourth arrives.
    track.mVolume += dt * track.mTargetVolume / track.mFadeTime;
    const bool reached = track.mFadeTime > 0.0f ? track.mVolume >= track.mTargetVolume
                                                : track.mVolume <= track.mTargetVolume;
    if (reached) {
      track.mVolume = track.mTargetVolume;
      track.mFadeTime = 0.0f;
      track.mFadeToTarget = false;
    }
    ApplyStreamVolume(track);
    return;
  }
  // A plain fade covers a full 0 to 1 range in its time. Fading out from 1 over 2 seconds with dt
  // 0.5 reaches exactly 0 on the fourth update; the test is for below 0, so the fifth ends it.
  track.mVolume += dt / track.mFadeTime;
  if (track.mVolume > track.mMaxVolume) {
    track.mVolume = track.mMaxVolume;
    track.mFadeTime = 0.0f;
  } else if (track.mVolume < 0.0f) {
    track.mVolume = 0.0f;
    track.mFadeTime = 0.0f;
    // The volume is applied first, so the stopped stream is silent when it
    // is played again.
    ApplyStreamVolume(track);
    if (track.mStopWhenFaded) {
      if (track.mSource->IsPlaying()) {
        track.mSource->Stop();
        track.mSource->Rewind();
      }
      // This is where a faded-out playlist track hands over to the next one.
      if (trackId == mCurrentTrack) Advance();
    }
    return;
  }
  ApplyStreamVolume(track);
}

void MusicInterface::Update(float dt) {
  // While the pause runs, nothing below happens: no fades, no remaining time, no delayed resume.
  // Advance is called with mPausing still set, which tells it that the pause is over.
  if (mPausing) {
    mPauseTimer -= dt;
    if (mPauseTimer <= 0.0f) {
      mPauseTimer = 0.0f;
      Advance();
    }
    return;
  }
  // The separate time source, when given, only counts the remaining time; fades and delays use dt.
  const float frameTime = mFrameTime ? mFrameTime() : dt;
  // UpdateFade can start the next entry from inside this loop. That is sound only because starting
  // an entry neither adds to nor erases from mTracks.
  for (auto& [id, track] : mTracks) {
    if (!track.mSource || !track.mSource->IsPlaying()) continue;
    if (track.mFadeTime != 0.0f) UpdateFade(id, track, dt);
    if (id == mCurrentTrack && !track.mPaused) mRemainingTime -= frameTime;
  }
  if (mPlaylistPlaying) {
    if (mCurrentPlaylist.mFade) {
      // With fading on, the track starts to fade when 2 seconds are left, so its last moments are
      // the fade. The value -1 marks a fade-out already begun.
      if (mRemainingTime <= kCrossFadeSeconds && mRemainingTime != -1.0f) FadeOutCurrent();
    } else if (mRemainingTime <= 0.0f) {
      EndTrack();
    }
  }
  if (mResumeDelay > 0.0f) {
    mResumeDelay -= dt;
    if (mResumeDelay <= 0.0f) {
      ResumeAllMusic();
      mResumeDelay = 0.0f;
    }
  }
}

void MusicInterface::FadeOutCurrent() {
  // With the playlist flag off, Update doesn't end the track a second time while it fades. The
  // next entry starts from UpdateFade when the fade is done, so the two tracks don't overlap.
  mPlaylistPlaying = false;
  FadeOut(mCurrentTrack, true, kCrossFadeSeconds);
  mRemainingTime = -1.0f;
}

void MusicInterface::PlayEntry(std::size_t index) {
  const PlaylistEntry entry = mCurrentPlaylist.mEntries[index];
  mPlaylistPlaying = true;
  mCurrentTrack = entry.mTrackId;
  // This reads the time left over from the previous track, so mRemainingTime may be set anew only
  // further down.
  if (mCurrentPlaylist.mFade || mRemainingTime > 0.0f) {
    FadeIn(entry.mTrackId, 0, kCrossFadeSeconds, false, mNextVolume);
  } else {
    PlayMusic(entry.mTrackId, 0, false);
    // PlayMusic puts the track at its maximum volume, so the wanted volume has to be set after it.
    SetTrackVolume(entry.mTrackId, mNextVolume);
  }
  // The volume kept by FadeAllTo serves one entry only.
  mNextVolume = 1.0f;
  const int spread = entry.mMaxRepeats - entry.mMinRepeats;
  const int plays = entry.mMinRepeats + RandInt(static_cast<std::uint32_t>(std::max(spread, 0)));
  // The stream loops, and this time decides when it ends: a 30 second track with 3 plays gets 90
  // seconds.
  mRemainingTime = GetMusicLength(entry.mTrackId) * static_cast<float>(plays);
}

void MusicInterface::Advance() {
  mPlaylistPlaying = false;
  const auto& entries = mCurrentPlaylist.mEntries;
  const bool listed = std::any_of(entries.begin(), entries.end(), [this](const PlaylistEntry& e) {
    return e.mTrackId == mCurrentTrack;
  });
  // The first call starts the pause and returns; the second, from Update, finds mPausing set and
  // goes on. If the current track isn't in the list, as after a switch of playlist, there is no
  // pause.
  if (!mPausing && mCurrentPlaylist.mMakePause && listed) {
    mPausing = true;
    mPauseTimer = kPauseSeconds;
    return;
  }
  mPausing = false;
  ChooseNext();
}

void MusicInterface::ChooseNext() {
  const auto& entries = mCurrentPlaylist.mEntries;
  if (entries.empty()) return;
  if (mCurrentPlaylist.mShuffle) {
    // A list whose every entry is the current track would never give
    // another: then any draw will do.
    const bool other = std::any_of(entries.begin(), entries.end(), [this](const PlaylistEntry& e) {
      return e.mTrackId != mCurrentTrack;
    });
    std::size_t index = 0;
    // Draws again until the track differs from the current one, so shuffle doesn't repeat a track
    // while the list offers another.
    do {
      index = static_cast<std::size_t>(RandInt(static_cast<std::uint32_t>(entries.size())));
    } while (other && entries.size() > 1 && entries[index].mTrackId == mCurrentTrack);
    PlayEntry(index);
    return;
  }
  const auto current = std::find_if(entries.begin(), entries.end(), [this](const PlaylistEntry& e) {
    return e.mTrackId == mCurrentTrack;
  });
  std::size_t index = 0;
  if (current != entries.end()) index = static_cast<std::size_t>(current - entries.begin()) + 1;
  // After the last entry the list starts over: with three entries, index 3 becomes 0. A current
  // track that isn't listed also leads to entry 0.
  if (index >= entries.size()) index = 0;
  PlayEntry(index);
}

void MusicInterface::EndTrack() {
  // A single entry without a pause is not stopped: Advance picks it again, and PlayMusic moves the
  // running stream back to 0.
  if (!mCurrentPlaylist.mMakePause && mCurrentPlaylist.mEntries.size() < 2) {
    Advance();
    return;
  }
  StopMusic(mCurrentTrack);
  Advance();
}

void MusicInterface::PlayPlaylist(int trackId) {
  const auto& entries = mCurrentPlaylist.mEntries;
  if (mPlaylistPlaying || entries.empty()) return;
  const auto found =
      std::find_if(entries.begin(), entries.end(),
                   [trackId](const PlaylistEntry& e) { return e.mTrackId == trackId; });
  if (found != entries.end()) {
    PlayEntry(static_cast<std::size_t>(found - entries.begin()));
    return;
  }
  // An id that isn't in the list starts a random entry, even when the list is played in order.
  PlayEntry(static_cast<std::size_t>(RandInt(static_cast<std::uint32_t>(entries.size()))));
}

void MusicInterface::StopPlaylist(bool fade) {
  if (fade) {
    FadeOutCurrent();
    return;
  }
  StopMusic(mCurrentTrack);
  // With -1 here, the next SelectPlaylist starts its list at once and doesn't wait for a fade-out.
  // The id is cleared after StopMusic, which still needs it.
  mCurrentTrack = -1;
  mPlaylistPlaying = false;
}

void MusicInterface::SelectPlaylist(const std::string& name) {
  const auto found = mPlaylists.find(name);
  if (found == mPlaylists.end()) return;
  if (mCurrentTrack >= 0 && mCurrentPlaylist.mName == name) return;
  // The list is copied, so tracks added later by AddTrack or AddToPlaylist don't change the stored
  // playlist.
  mCurrentPlaylist = found->second;
  if (mCurrentTrack == -1) {
    ChooseNext();
    return;
  }
  // The list is already replaced, so when this fade ends ChooseNext picks from the new one.
  FadeOutCurrent();
}

// Reads playlists from a scene: each child of the root is a list, and each of its children is an
// option or a track, told apart by name. A child's position carries the repeat counts. A list with
// a name already known replaces the earlier one.
void MusicInterface::LoadMusicList(const std::string& path) {
  const std::shared_ptr<Scene> scene = Scene::Create();
  scene->LoadSceneFile(path);
  const ClipBase::Ptr root = scene->GetClip("_root");
  if (!root) return;
  for (int i = 0; i < root->GetChildCount(); ++i) {
    const ClipBase::Ptr listed = root->GetChild(i);
    if (!listed) continue;
    Playlist list;
    list.mName = listed->GetName();
    for (int j = 0; j < listed->GetChildCount(); ++j) {
      const ClipBase::Ptr child = listed->GetChild(j);
      if (!child) continue;
      const KitVector2 at = child->GetPosition();
      ReadListEntry(list, child->GetName(), at.x, at.y);
    }
    mPlaylists[list.mName] = list;
  }
}

void MusicInterface::ReadListEntry(Playlist& list, const std::string& name, float x, float y) {
  if (name == "InOrder" || name == "inorder" || name == "Inorder") {
    list.mShuffle = false;
    return;
  }
  if (name == "nofade" || name == "NoFade" || name == "Nofade") {
    list.mFade = false;
    return;
  }
  if (name == "MakePause") {
    list.mMakePause = true;
    return;
  }
  const int id = NewTrackId();
  // Tracks are loaded while the list is read; one that fails is left out and the rest of the list
  // stays usable.
  if (!LoadMusicResource(id, name)) return;
  PlaylistEntry entry{id, 1, 1};
  // Counts beyond any real use are cut before the conversion can overflow.
  if (x > 0.0f) entry.mMinRepeats = static_cast<int>(std::min(x, kMostRepeats));
  if (y > 0.0f) entry.mMaxRepeats = static_cast<int>(std::min(y, kMostRepeats));
  // Fractions are cut off and the range put in order: x 0.5 becomes 0 and then 1, while x 3 with y
  // 0 leaves the maximum at 1, which is raised to 3.
  if (entry.mMinRepeats < 1) entry.mMinRepeats = 1;
  if (entry.mMaxRepeats < entry.mMinRepeats) entry.mMaxRepeats = entry.mMinRepeats;
  list.mEntries.push_back(entry);
}

}  // namespace Kit
