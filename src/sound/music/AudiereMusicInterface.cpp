/*
 * Opens music files as streams on the music device and enters them in the track map of the base
 * class, which does the playing, fading and playlists. LoadMusic goes from file to decoder to
 * stream, and a failure at any of these steps is reported and leaves the map unchanged.
 */
#include "sound/music/AudiereMusicInterface.h"

#include "sound/music/AudiereMusicSource.h"
#include "sound/music/TAudiereFile.h"

#include "platform/audio/MusicDevice.h"
#include "platform/audio/MusicStream.h"
#include "platform/audio/SampleSource.h"

namespace Kit {

AudiereMusicInterface::AudiereMusicInterface(FrameTimeSource frameTime, DeviceFactory device)
    : MusicInterface(std::move(frameTime)), mDevice(device ? device() : CreateMusicDevice()) {}

// The tracks give their streams back before the device goes.
AudiereMusicInterface::~AudiereMusicInterface() { UnloadAllMusic(); }

bool AudiereMusicInterface::LoadMusic(int trackId, const std::string& path) {
  if (!mDevice) return false;
  const StreamFileRef file(new TAudiereFile(path));
  if (!static_cast<TAudiereFile*>(file.Get())->HasFile()) {
    ReportLoadProblem("can't open " + path);
    return false;
  }
  std::unique_ptr<SampleSource> source = OpenSampleSource(file.Get());
  if (!source) {
    ReportLoadProblem("can't decode " + path);
    return false;
  }
  // The rate is read before the decoder is moved into the stream, since the pointer is empty
  // afterwards. GetMusicLength needs it to turn frames into seconds.
  const int rate = source->GetSampleRate();
  std::shared_ptr<MusicStream> stream = mDevice->OpenStream(std::move(source));
  if (!stream) {
    ReportLoadProblem("can't stream " + path);
    return false;
  }
  MusicInfo info;
  info.mSource = std::make_shared<AudiereMusicSource>(std::move(stream));
  info.mSampleRate = rate;
  // An id already loaded keeps its track; the new stream is dropped.
  mTracks.emplace(trackId, std::move(info));
  return true;
}

bool AudiereMusicInterface::LoadMusicResource(int trackId, const std::string& resourceId) {
  // Without a device the resource is not even looked up, so no load problem is reported.
  return mDevice && MusicInterface::LoadMusicResource(trackId, resourceId);
}

void AudiereMusicInterface::Update(float dt) {
  if (mDevice) MusicInterface::Update(dt);
}

}  // namespace Kit
