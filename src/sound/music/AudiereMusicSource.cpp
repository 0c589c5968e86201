/*
 * Passes the calls of a music source on to one stream of the device. With a null stream the
 * commands return false; otherwise they return true once the call is made, which says nothing
 * about its outcome.
 */
#include "sound/music/AudiereMusicSource.h"

#include "platform/audio/MusicStream.h"

namespace Kit {

AudiereMusicSource::AudiereMusicSource(std::shared_ptr<MusicStream> stream)
    : mStream(std::move(stream)) {}

bool AudiereMusicSource::Play() {
  if (!mStream) return false;
  mStream->Play();
  return true;
}

// The stream keeps its position, so a pause is a stop.
bool AudiereMusicSource::Pause() { return Stop(); }

bool AudiereMusicSource::Stop() {
  if (!mStream) return false;
  // The position is kept here; going back to the start takes a separate Rewind.
  mStream->Stop();
  return true;
}

bool AudiereMusicSource::Rewind() {
  if (!mStream) return false;
  mStream->Reset();
  return true;
}

bool AudiereMusicSource::IsPlaying() { return mStream && mStream->IsPlaying(); }

bool AudiereMusicSource::SetVolume(float volume) {
  if (!mStream) return false;
  mStream->SetVolume(volume);
  return true;
}

bool AudiereMusicSource::SetLooping(bool looping) {
  if (!mStream) return false;
  mStream->SetRepeat(looping);
  return true;
}

bool AudiereMusicSource::SetPosition(int frame) {
  if (!mStream) return false;
  // Frame 0 takes the same Reset as Rewind instead of a seek.
  if (frame == 0)
    mStream->Reset();
  else
    mStream->SetPosition(frame);
  return true;
}

int AudiereMusicSource::GetLength() { return mStream ? mStream->GetLength() : 0; }

}  // namespace Kit
