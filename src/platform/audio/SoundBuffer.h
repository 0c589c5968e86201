#pragma once

#include "platform/audio/MixSource.h"
#include "platform/audio/WaveFormat.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Kit {

class Mixer;

// A static PCM sound buffer (1 or 2 channels, 8-bit unsigned or 16-bit
// signed, any rate from 100 to 100000 Hz) with its own play position,
// volume, pan, frequency and status. Duplicates share the sample bytes and
// keep their own state. Every operation takes the mixer's lock.
class SoundBuffer final : public MixSource {
 public:
  // Null when the description or its format is not one the mixer plays.
  static std::shared_ptr<SoundBuffer> Create(const std::shared_ptr<Mixer>& mixer,
                                             const SoundBufferDesc& desc);
  ~SoundBuffer() override;
  SoundBuffer(const SoundBuffer&) = delete;
  SoundBuffer& operator=(const SoundBuffer&) = delete;

  // A new buffer over the same samples, stopped at position 0, with this
  // buffer's volume, pan and frequency.
  std::shared_ptr<SoundBuffer> Duplicate();

  // One region from `offset` of `bytes` bytes (0 bytes: to the end).
  bool Lock(std::uint32_t offset, std::uint32_t bytes, void** data, std::uint32_t* length);
  bool Unlock(void* data, std::uint32_t length);

  // Plays from the current position; kPlayLooping wraps at the end.
  bool Play(std::uint32_t flags);
  // Stops and keeps the position.
  bool Stop();
  // Positions are in bytes from the start; they are kept on block bounds.
  bool SetCurrentPosition(std::uint32_t position);
  bool GetCurrentPosition(std::uint32_t* position);
  bool GetStatus(std::uint32_t* status);

  // Hundredths of a decibel: volume 0 .. -10000, pan -10000 .. 10000
  // (positive attenuates the left channel); values beyond are clamped.
  bool SetVolume(long volume);
  bool GetVolume(long* volume);
  bool SetPan(long pan);
  bool GetPan(long* pan);
  // Hz, clamped to 100 .. 100000; 0 restores the format's own rate.
  bool SetFrequency(std::uint32_t frequency);
  bool GetFrequency(std::uint32_t* frequency);

  bool GetCaps(SoundBufferCaps* caps);
  bool GetFormat(WaveFormat* format);

  bool MixInto(float* out, std::size_t frames, unsigned rate) override;

 private:
  SoundBuffer(std::shared_ptr<Mixer> mixer, std::shared_ptr<std::vector<std::uint8_t>> samples,
              const WaveFormat& format, std::uint32_t flags);
  std::uint32_t GetFrameCount() const;
  float ReadSample(std::uint32_t frame, unsigned channel) const;
  void UpdateGains();

  const std::shared_ptr<Mixer> mMixer;
  const std::shared_ptr<std::vector<std::uint8_t>> mSamples;
  const WaveFormat mFormat;
  const std::uint32_t mFlags;

  double mPosition = 0.0;  // in frames
  bool mPlaying = false;
  bool mLooping = false;
  bool mLocked = false;
  long mVolume = 0;
  long mPan = 0;
  std::uint32_t mFrequency = 0;
  float mGainLeft = 1.0f;
  float mGainRight = 1.0f;
};

// The gain of an attenuation in hundredths of a decibel: 10^(mB/2000), and
// exactly 0 at -10000 and below.
float GainFromMillibels(long millibels);

}  // namespace Kit
