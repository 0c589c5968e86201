#pragma once

#include "platform/audio/MixSource.h"
#include "platform/audio/SampleSource.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Kit {

class Mixer;

// One streamed music track on the mixer. Frames are decoded in small blocks
// inside the mixer's callback as they are played, and resampled linearly to
// the mixer's rate; nothing is decoded ahead of that. Stopping keeps the
// position; a track that plays to its end without repeat stops and goes
// back to its start. A stream stopped or destroyed while it sounds leaves
// its level with the mixer to fade out over a few milliseconds. The volume
// is a linear gain and may exceed 1. Every operation takes the mixer's
// lock.
class MusicStream final : public MixSource {
 public:
  MusicStream(std::shared_ptr<Mixer> mixer, std::unique_ptr<SampleSource> source);
  ~MusicStream() override;
  MusicStream(const MusicStream&) = delete;
  MusicStream& operator=(const MusicStream&) = delete;

  void Play();
  void Stop();
  // Back to the first frame; a playing stream goes on playing from there.
  void Reset();
  bool IsPlaying();
  void SetVolume(float volume);
  float GetVolume();
  void SetRepeat(bool repeat);
  bool GetRepeat();
  int GetLength();
  void SetPosition(int frame);
  // The frame being played.
  int GetPosition();
  int GetSampleRate() const { return mRate; }
  int GetChannelCount() const { return mChannels; }

  bool MixInto(float* out, std::size_t frames, unsigned rate) override;

 private:
  // The next decoded frame into `left` and `right`; false at the end of a
  // stream that does not repeat.
  bool NextFrame(float& left, float& right);
  // Leaves the level this stream sounds at with the mixer to fade out, when
  // it is sounding: called as it stops or goes.
  void FadeOutOnMixer();
  bool Refill();
  void Restart();

  const std::shared_ptr<Mixer> mMixer;
  const std::unique_ptr<SampleSource> mSource;
  const int mChannels;
  const int mRate;

  bool mPlaying = false;
  bool mRepeat = false;
  float mVolume = 1.0f;

  std::vector<std::int16_t> mBlock;
  int mBlockFrames = 0;
  int mBlockIndex = 0;
  // The two decoded frames the output lies between, and how far along.
  bool mPrimed = false;
  bool mEnding = false;
  float mPrev[2] = {};
  float mNext[2] = {};
  double mPhase = 0.0;
  int mPrevFrame = 0;
};

}  // namespace Kit
