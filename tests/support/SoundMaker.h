#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace KitTest {

// Sound files made byte for byte for the sound loaders: WAV files chunk by
// chunk (including the game's own "dep " and "xor " chunks and odd sizes),
// Sun AU files, and real Ogg Vorbis files encoded with libvorbisenc. Bytes
// are held in std::string, as the other file makers do.

struct WavChunk {
  std::string mId;    // four characters
  std::string mBody;  // written as is, no pad byte after an odd size
};

WavChunk FmtChunk(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                  std::uint16_t formatTag = 1);
// The samples exclusive-or-ed with the key, as a scrambled file stores them.
WavChunk DataChunk(const std::string& samples, std::uint8_t key = 0);
WavChunk XorChunk(std::uint8_t key);
// Names a source file and its last-write time as a FILETIME.
WavChunk DepChunk(const std::string& sourceName, std::uint64_t fileTime);

// "RIFF", size, "WAVE" and the chunks in order.
std::string MakeWav(const std::vector<WavChunk>& chunks);
// A plain PCM file: "fmt " then "data".
std::string MakeSimpleWav(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                          const std::string& samples);

// AU: encoding 1 (µ-law) or 2 (signed 8-bit); `gap` bytes of annotation
// between the 24-byte header and the data.
std::string MakeAu(std::uint32_t encoding, std::uint32_t rate, std::uint32_t channels,
                   const std::string& data, std::uint32_t gap = 0);

// Ogg Vorbis of interleaved 16-bit samples (frames × channels values).
std::string MakeOgg(int channels, int rate, const std::vector<std::int16_t>& samples);

// An mp3 of a WAV file's sound, encoded with the lame tool at test time
// (constant 64 kbit/s, with its gapless header); empty when lame is not
// installed or fails.
std::string EncodeMp3WithLame(const std::string& wav);

// 16-bit little-endian bytes of the samples.
std::string Pcm16(const std::vector<std::int16_t>& samples);
// `frames` frames of a sine of the frequency and peak amplitude.
std::vector<std::int16_t> Sine(double frequency, int rate, int frames, double amplitude,
                               int channels = 1);

// Samples pulled from 16-bit stereo mixer output.
struct StereoStats {
  double mPeakLeft = 0, mPeakRight = 0;
  double mRmsLeft = 0, mRmsRight = 0;
  // Rising zero crossings of the left channel per second of output.
  double mFrequency = 0;
};
StereoStats MeasureStereo(const std::vector<std::int16_t>& interleaved, int rate);

}  // namespace KitTest
