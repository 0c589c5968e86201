/*
 * Applies pause, resume, stop and volume changes to all music tracks in a map, where a track may
 * have no source. A track's stream volume is the product of master, music and track volume, so a
 * change to either shared factor is pushed to each track again.
 */
#include "sound/MusicInterface.h"

#include <algorithm>

#include "sound/MusicSource.h"

namespace Kit {

MusicInterface::~MusicInterface() {
  for (auto& [id, track] : mTracks) track.mSource.reset();
  mTracks.clear();
}

void MusicInterface::ApplyStreamVolume(MusicInfo& track) const {
  if (track.mSource) track.mSource->SetVolume(mMasterVolume * mMusicVolume * track.mVolume);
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

void MusicInterface::PauseAllMusic() {
  for (auto& [id, track] : mTracks) {
    // Tracks that aren't playing are passed over, so a mark from an earlier pause stays.
    if (!track.mSource || !track.mSource->IsPlaying()) continue;
    track.mSource->Pause();
    track.mPaused = true;
  }
}

void MusicInterface::ResumeAllMusic() {
  for (auto& [id, track] : mTracks) {
    if (!track.mPaused) continue;
    if (track.mSource) track.mSource->Play();
    // The mark is cleared even without a source, so it can't carry over to a later resume.
    track.mPaused = false;
  }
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

}  // namespace Kit
