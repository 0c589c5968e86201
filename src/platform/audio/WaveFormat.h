#pragma once

#include <cstdint>

namespace Kit {

// The PCM description a sound buffer is made with, as the game's sound
// loaders fill it in.
struct WaveFormat {
  std::uint16_t mFormatTag = 1;
  std::uint16_t mChannels = 1;
  std::uint32_t mSamplesPerSec = 22050;
  std::uint32_t mAvgBytesPerSec = 44100;
  std::uint16_t mBlockAlign = 2;
  std::uint16_t mBitsPerSample = 16;
  std::uint16_t mExtraSize = 0;
};

constexpr std::uint16_t kWaveFormatPcm = 1;

// Buffer capability flags the game asks for; the mixer gives every buffer all
// of these controls, the flags are only kept and reported back.
constexpr std::uint32_t kBufferStatic = 0x2;
constexpr std::uint32_t kBufferSoftware = 0x8;
constexpr std::uint32_t kBufferCtrlFrequency = 0x20;
constexpr std::uint32_t kBufferCtrlPan = 0x40;
constexpr std::uint32_t kBufferCtrlVolume = 0x80;
constexpr std::uint32_t kBufferGlobalFocus = 0x8000;

struct SoundBufferDesc {
  std::uint32_t mSize = 20;
  std::uint32_t mFlags = 0;
  std::uint32_t mBufferBytes = 0;
  std::uint32_t mReserved = 0;
  const WaveFormat* mFormat = nullptr;
};

struct SoundBufferCaps {
  std::uint32_t mFlags = 0;
  std::uint32_t mBufferBytes = 0;
};

// Play flags and status bits.
constexpr std::uint32_t kPlayLooping = 0x1;
constexpr std::uint32_t kStatusPlaying = 0x1;
constexpr std::uint32_t kStatusBufferLost = 0x2;
constexpr std::uint32_t kStatusLooping = 0x4;

// Volume and pan in hundredths of a decibel; frequency in Hz.
constexpr long kVolumeMax = 0;
constexpr long kVolumeMin = -10000;
constexpr long kPanLeft = -10000;
constexpr long kPanRight = 10000;
constexpr std::uint32_t kFrequencyMin = 100;
constexpr std::uint32_t kFrequencyMax = 100000;

// The cooperative level the game sets; the mixer has only this one.
constexpr std::uint32_t kCooperativeNormal = 1;

}  // namespace Kit
