/*
 * Holds PCM bytes and mixes them, resampled and weighted by volume and pan, into the mixer's float
 * output. Create checks the description and fills the samples with silence; callers then write
 * through Lock and Unlock and start the sound with Play. MixInto advances a fractional frame
 * position at mFrequency and applies the two gains that UpdateGains derives from mVolume and mPan.
 * Duplicates share mSamples, so bytes written through one are heard in all of them.
 */
#include "platform/audio/SoundBuffer.h"

#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace Kit {

namespace {

// The largest buffer the game's sound interface allows.
constexpr std::uint32_t kMaxBufferBytes = 0x0FFFFFFF;

bool IsPlayableFormat(const WaveFormat& f) {
  if (f.mFormatTag != kWaveFormatPcm) return false;
  if (f.mChannels != 1 && f.mChannels != 2) return false;
  if (f.mBitsPerSample != 8 && f.mBitsPerSample != 16) return false;
  if (f.mSamplesPerSec < kFrequencyMin || f.mSamplesPerSec > kFrequencyMax) return false;
  // The frame size must agree with the other fields, since all frame addressing divides or
  // multiplies by it: 2 channels of 16 bits need 2 * 16 / 8 = 4. The average byte rate is not
  // checked.
  return f.mBlockAlign == f.mChannels * f.mBitsPerSample / 8;
}

}  // namespace

// The divisor 2000 is 100 steps per decibel times the 20 of an amplitude ratio: -2000 is -20 dB, a
// gain of 0.1. Positive input gives 1, so nothing is ever amplified.
float GainFromMillibels(long millibels) {
  if (millibels <= kVolumeMin) return 0.0f;
  if (millibels >= 0) return 1.0f;
  return static_cast<float>(std::pow(10.0, static_cast<double>(millibels) / 2000.0));
}

std::shared_ptr<SoundBuffer> SoundBuffer::Create(const std::shared_ptr<Mixer>& mixer,
                                                 const SoundBufferDesc& desc) {
  // The format is copied into the buffer, so the caller's WaveFormat need not outlive this call.
  if (!mixer || !desc.mFormat || !IsPlayableFormat(*desc.mFormat)) return nullptr;
  if (desc.mBufferBytes == 0 || desc.mBufferBytes > kMaxBufferBytes) return nullptr;
  auto samples = std::make_shared<std::vector<std::uint8_t>>(desc.mBufferBytes);
  // Silence: 8-bit samples are unsigned around 128.
  if (desc.mFormat->mBitsPerSample == 8) std::fill(samples->begin(), samples->end(), 0x80);
  // The constructor is private, which std::make_shared could not reach.
  return std::shared_ptr<SoundBuffer>(
      new SoundBuffer(mixer, std::move(samples), *desc.mFormat, desc.mFlags));
}

SoundBuffer::SoundBuffer(std::shared_ptr<Mixer> mixer,
                         std::shared_ptr<std::vector<std::uint8_t>> samples,
                         const WaveFormat& format, std::uint32_t flags)
    : mMixer(std::move(mixer)),
      mSamples(std::move(samples)),
      mFormat(format),
      mFlags(flags),
      mFrequency(format.mSamplesPerSec) {}

SoundBuffer::~SoundBuffer() { mMixer->Remove(this); }

// Only the settings are copied: position, playing, looping and lock state start fresh. The copied
// values bypass the setters, so UpdateGains has to run before the copy is handed out.
std::shared_ptr<SoundBuffer> SoundBuffer::Duplicate() {
  const std::lock_guard guard(mMixer->GetLock());
  std::shared_ptr<SoundBuffer> copy(new SoundBuffer(mMixer, mSamples, mFormat, mFlags));
  copy->mVolume = mVolume;
  copy->mPan = mPan;
  copy->mFrequency = mFrequency;
  copy->UpdateGains();
  return copy;
}

// The mutex is held just for this call; the returned pointer is used after it is released. mLocked
// allows one open region per buffer and is not shared with duplicates.
bool SoundBuffer::Lock(std::uint32_t offset, std::uint32_t bytes, void** data,
                       std::uint32_t* length) {
  const std::lock_guard guard(mMixer->GetLock());
  const auto size = static_cast<std::uint32_t>(mSamples->size());
  if (!data || !length || mLocked || offset >= size) return false;
  if (bytes == 0) bytes = size - offset;
  // Compared by subtraction, as offset + bytes could overflow. The offset is already known to be
  // below size: with size 1000 and offset 900, 0 bytes means 100 and 200 bytes are refused.
  if (bytes > size - offset) return false;
  *data = mSamples->data() + offset;
  *length = bytes;
  mLocked = true;
  return true;
}

bool SoundBuffer::Unlock(void* data, std::uint32_t length) {
  const std::lock_guard guard(mMixer->GetLock());
  const std::uint8_t* begin = mSamples->data();
  const auto* p = static_cast<const std::uint8_t*>(data);
  if (!mLocked || p < begin || p + length > begin + mSamples->size()) return false;
  mLocked = false;
  return true;
}

// The position is left alone, so playing after Stop resumes where the sound was. On a buffer that
// is already playing this updates the looping choice.
bool SoundBuffer::Play(std::uint32_t flags) {
  const std::lock_guard guard(mMixer->GetLock());
  mLooping = (flags & kPlayLooping) != 0;
  mPlaying = true;
  mMixer->Add(this);
  return true;
}

bool SoundBuffer::Stop() {
  const std::lock_guard guard(mMixer->GetLock());
  mPlaying = false;
  mMixer->Remove(this);
  return true;
}

bool SoundBuffer::SetCurrentPosition(std::uint32_t position) {
  const std::lock_guard guard(mMixer->GetLock());
  if (position >= mSamples->size()) return false;
  // The integer division rounds down to a frame: with 4-byte frames, byte 10 becomes frame 2 and
  // reads back as 8.
  mPosition = position / mFormat.mBlockAlign;
  return true;
}

// The fraction of the position is dropped before scaling, so the answer is the start of the frame
// being played.
bool SoundBuffer::GetCurrentPosition(std::uint32_t* position) {
  if (!position) return false;
  const std::lock_guard guard(mMixer->GetLock());
  *position = static_cast<std::uint32_t>(mPosition) * mFormat.mBlockAlign;
  return true;
}

bool SoundBuffer::GetStatus(std::uint32_t* status) {
  if (!status) return false;
  const std::lock_guard guard(mMixer->GetLock());
  *status = 0;
  // Looping is reported only while the buffer plays, even though mLooping keeps its value after a
  // stop.
  if (mPlaying) *status |= kStatusPlaying | (mLooping ? kStatusLooping : 0);
  return true;
}

bool SoundBuffer::SetVolume(long volume) {
  const std::lock_guard guard(mMixer->GetLock());
  mVolume = std::clamp(volume, kVolumeMin, kVolumeMax);
  UpdateGains();
  return true;
}

bool SoundBuffer::GetVolume(long* volume) {
  if (!volume) return false;
  const std::lock_guard guard(mMixer->GetLock());
  *volume = mVolume;
  return true;
}

bool SoundBuffer::SetPan(long pan) {
  const std::lock_guard guard(mMixer->GetLock());
  mPan = std::clamp(pan, kPanLeft, kPanRight);
  UpdateGains();
  return true;
}

bool SoundBuffer::GetPan(long* pan) {
  if (!pan) return false;
  const std::lock_guard guard(mMixer->GetLock());
  *pan = mPan;
  return true;
}

// MixInto works out its step afresh on each call, so a change is heard from the next mix on.
bool SoundBuffer::SetFrequency(std::uint32_t frequency) {
  const std::lock_guard guard(mMixer->GetLock());
  mFrequency =
      frequency == 0 ? mFormat.mSamplesPerSec : std::clamp(frequency, kFrequencyMin, kFrequencyMax);
  return true;
}

bool SoundBuffer::GetFrequency(std::uint32_t* frequency) {
  if (!frequency) return false;
  const std::lock_guard guard(mMixer->GetLock());
  *frequency = mFrequency;
  return true;
}

// Needs no lock: the flags are const and the sample vector keeps the size it was created with.
bool SoundBuffer::GetCaps(SoundBufferCaps* caps) {
  if (!caps) return false;
  caps->mFlags = mFlags;
  caps->mBufferBytes = static_cast<std::uint32_t>(mSamples->size());
  return true;
}

bool SoundBuffer::GetFormat(WaveFormat* format) {
  if (!format) return false;
  *format = mFormat;
  return true;
}

std::uint32_t SoundBuffer::GetFrameCount() const {
  return static_cast<std::uint32_t>(mSamples->size() / mFormat.mBlockAlign);
}

// Both formats come out on the 16-bit scale. An 8-bit 0 gives -32768, 128 gives 0 and 255 gives
// 32512; 16-bit samples are put together low byte first, and the cast restores the sign.
float SoundBuffer::ReadSample(std::uint32_t frame, unsigned channel) const {
  const std::uint8_t* p = mSamples->data() + static_cast<std::size_t>(frame) * mFormat.mBlockAlign;
  if (mFormat.mBitsPerSample == 8) return (static_cast<float>(p[channel]) - 128.0f) * 256.0f;
  const std::uint8_t* s = p + channel * 2;
  return static_cast<float>(static_cast<std::int16_t>(s[0] | (s[1] << 8)));
}

// Pan only turns down the side it moves away from. Volume -2000 with pan 2000 gives 0.1 * 0.1 =
// 0.01 on the left and 0.1 on the right. Must be called after each change of mVolume or mPan.
void SoundBuffer::UpdateGains() {
  const float gain = GainFromMillibels(mVolume);
  mGainLeft = gain * (mPan > 0 ? GainFromMillibels(-mPan) : 1.0f);
  mGainRight = gain * (mPan < 0 ? GainFromMillibels(mPan) : 1.0f);
}

// Adds to what out already holds, so several sources can share it. Returns false once the sound is
// no longer playing, leaving the remaining frames untouched.
bool SoundBuffer::MixInto(float* out, std::size_t frames, unsigned rate) {
  if (!mPlaying) return false;
  const std::uint32_t count = GetFrameCount();
  if (count == 0) {
    mPlaying = false;
    return false;
  }
  // Source frames per output frame: 11025 Hz into 44100 Hz gives 0.25, so each source frame spans
  // four outputs.
  const double step = static_cast<double>(mFrequency) / rate;
  const unsigned right = mFormat.mChannels == 2 ? 1 : 0;
  for (std::size_t i = 0; i < frames; ++i) {
    const auto index = static_cast<std::uint32_t>(mPosition);
    const float frac = static_cast<float>(mPosition - index);
    // The sample after the last is the first again when looping; otherwise
    // the last one holds.
    const std::uint32_t next = index + 1 < count ? index + 1 : (mLooping ? 0 : index);
    const float l0 = ReadSample(index, 0), l1 = ReadSample(next, 0);
    const float r0 = ReadSample(index, right), r1 = ReadSample(next, right);
    out[i * 2] += (l0 + (l1 - l0) * frac) * mGainLeft;
    out[i * 2 + 1] += (r0 + (r1 - r0) * frac) * mGainRight;
    mPosition += step;
    if (mPosition < count) continue;
    if (mLooping) {
      // Keeps the overshoot so the loop stays in time: with 100 frames, 100.5 becomes 0.5. It also
      // copes with a step longer than the whole sound.
      mPosition = std::fmod(mPosition, static_cast<double>(count));
      continue;
    }
    // A sound that played to its end stops and starts from the beginning
    // when it is played again.
    mPosition = 0.0;
    mPlaying = false;
    return false;
  }
  return true;
}

}  // namespace Kit
