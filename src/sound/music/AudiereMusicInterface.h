#pragma once

#include "sound/music/MusicInterface.h"

#include <functional>
#include <memory>

namespace Kit {

class MusicDevice;

// The music interface over the platform's music device: tracks are files
// of the file layer, decoded as they stream (Ogg Vorbis or mp3, found from
// the file's own bytes). Without a device nothing loads and Update does
// nothing; every other operation works on the empty track map.
class AudiereMusicInterface : public MusicInterface {
 public:
  using DeviceFactory = std::function<std::shared_ptr<MusicDevice>()>;

  // The device is the process's audio output unless a factory is given
  // (tests hand in a bare mixer).
  explicit AudiereMusicInterface(FrameTimeSource frameTime = {}, DeviceFactory device = {});
  ~AudiereMusicInterface() override;

  bool LoadMusic(int trackId, const std::string& path) override;
  bool LoadMusicResource(int trackId, const std::string& resourceId) override;
  void Update(float dt) override;

  bool HasDevice() const { return mDevice != nullptr; }

 private:
  std::shared_ptr<MusicDevice> mDevice;
};

}  // namespace Kit
