#pragma once

namespace Kit {

// One opened music stream. Pause and Stop both keep the position; lengths
// and positions are in sample frames. Every operation answers false (or 0)
// when the stream is gone.
class MusicSource {
 public:
  virtual ~MusicSource() = default;
  virtual bool Play() = 0;
  virtual bool Pause() = 0;
  virtual bool Stop() = 0;
  virtual bool Rewind() = 0;
  virtual bool IsPlaying() = 0;
  virtual bool SetVolume(float volume) = 0;
  virtual bool SetLooping(bool looping) = 0;
  virtual bool SetPosition(int frame) = 0;
  virtual int GetLength() = 0;
};

}  // namespace Kit
