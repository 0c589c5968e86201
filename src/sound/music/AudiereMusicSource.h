#pragma once

#include "sound/music/MusicSource.h"

#include <memory>

namespace Kit {

class MusicStream;

// A music source over one stream of the music device.
class AudiereMusicSource final : public MusicSource {
 public:
  explicit AudiereMusicSource(std::shared_ptr<MusicStream> stream);

  bool Play() override;
  bool Pause() override;
  bool Stop() override;
  bool Rewind() override;
  bool IsPlaying() override;
  bool SetVolume(float volume) override;
  bool SetLooping(bool looping) override;
  // 0 rewinds.
  bool SetPosition(int frame) override;
  int GetLength() override;

 private:
  std::shared_ptr<MusicStream> mStream;
};

}  // namespace Kit
