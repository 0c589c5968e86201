/*
 * Builds small sound files in memory as byte strings and measures mixer output, so sound tests
 * need no stored audio. WAV and AU data are written field by field through the byte helpers. Ogg
 * data goes through libvorbis for encoding and libogg for paging, and mp3 data through an external
 * tool working on temporary files. Generated sine samples can be turned into bytes for the WAV
 * maker or passed as they are to the Ogg encoder.
 */
#include "support/SoundMaker.h"

#include "support/TempFolder.h"
#include "support/TextFiles.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace KitTest {

namespace {

void PutU16LE(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

void PutU32LE(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Takes the highest byte first, as AU headers need: 24 becomes 00 00 00 18, where PutU32LE would
// give 18 00 00 00.
void PutU32BE(std::string& out, std::uint32_t v) {
  for (int i = 3; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The page only points into memory held by the ogg stream, so its bytes must be copied out before
// the stream is used again.
void AppendPage(std::string& out, const ogg_page& page) {
  out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
  out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
}

}  // namespace

// Derives the frame size and byte rate from the other fields: 2 channels of 16 bits at 44100 give
// an align of 4 and 176400 bytes per second.
WavChunk FmtChunk(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                  std::uint16_t formatTag) {
  std::string body;
  const auto align = static_cast<std::uint16_t>(std::uint32_t{channels} * bits / 8);
  PutU16LE(body, formatTag);
  PutU16LE(body, channels);
  PutU32LE(body, rate);
  PutU32LE(body, static_cast<std::uint32_t>(std::uint64_t{align} * rate));
  PutU16LE(body, align);
  PutU16LE(body, bits);
  return {"fmt ", body};
}

// Exclusive-or is its own inverse, so applying the same key again gives back the samples; the
// default key 0 leaves them unchanged.
WavChunk DataChunk(const std::string& samples, std::uint8_t key) {
  std::string body = samples;
  for (char& c : body) c = static_cast<char>(static_cast<std::uint8_t>(c) ^ key);
  return {"data", body};
}

WavChunk XorChunk(std::uint8_t key) { return {"xor ", std::string(1, static_cast<char>(key))}; }

// The name is preceded by its 16-bit length and has no terminator. The 64-bit time follows, low
// half first.
WavChunk DepChunk(const std::string& sourceName, std::uint64_t fileTime) {
  std::string body;
  PutU16LE(body, static_cast<std::uint16_t>(sourceName.size()));
  body += sourceName;
  PutU32LE(body, static_cast<std::uint32_t>(fileTime));
  PutU32LE(body, static_cast<std::uint32_t>(fileTime >> 32));
  return {"dep ", body};
}

// The RIFF size counts everything after its own field, "WAVE" included: one chunk with a 4-byte
// body gives 4 + 8 + 4 = 16 in a 24-byte file. With no padding, a chunk after an odd-sized one
// starts at an odd offset.
std::string MakeWav(const std::vector<WavChunk>& chunks) {
  std::string body = "WAVE";
  for (const WavChunk& chunk : chunks) {
    body += chunk.mId;
    PutU32LE(body, static_cast<std::uint32_t>(chunk.mBody.size()));
    body += chunk.mBody;
  }
  std::string out = "RIFF";
  PutU32LE(out, static_cast<std::uint32_t>(body.size()));
  return out + body;
}

std::string MakeSimpleWav(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                          const std::string& samples) {
  return MakeWav({FmtChunk(channels, rate, bits), DataChunk(samples)});
}

std::string MakeAu(std::uint32_t encoding, std::uint32_t rate, std::uint32_t channels,
                   const std::string& data, std::uint32_t gap) {
  std::string out = ".snd";
  // The data offset is counted from the start of the file, so a gap of 8 gives 32.
  PutU32BE(out, 24 + gap);
  PutU32BE(out, static_cast<std::uint32_t>(data.size()));
  PutU32BE(out, encoding);
  PutU32BE(out, rate);
  PutU32BE(out, channels);
  out.append(gap, 'A');
  return out + data;
}

std::string MakeOgg(int channels, int rate, const std::vector<std::int16_t>& samples) {
  vorbis_info info;
  vorbis_info_init(&info);
  // A channel count or rate the encoder refuses ends the whole test program, as there is no error
  // result to return.
  if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0) std::abort();
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);

  std::string out;
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  // Flushing forces the three headers out on their own pages, because Vorbis requires audio to
  // begin on a fresh page.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) AppendPage(out, page);

  // Values left over from an incomplete last frame are dropped: 5 stereo values make 2 frames.
  const int frames = static_cast<int>(samples.size()) / channels;
  // The encoder wants one float array per channel, so the loop separates the interleaved samples
  // and scales them to -1 up to just under 1; 16384 becomes 0.5.
  float** buffer = vorbis_analysis_buffer(&dsp, frames);
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c)
      buffer[c][f] =
          static_cast<float>(samples[static_cast<std::size_t>(f * channels + c)]) / 32768.0f;
  vorbis_analysis_wrote(&dsp, frames);
  // A count of zero marks the end of the input, which lets the encoder release its last blocks and
  // flag the final packet.
  vorbis_analysis_wrote(&dsp, 0);

  ogg_packet packet;
  // Each block is analysed, passed through bitrate management and drained of packets before the
  // next is taken. Here pageout yields only pages libogg considers full, so the flush after the
  // loop writes the remainder.
  while (vorbis_analysis_blockout(&dsp, &block) == 1) {
    vorbis_analysis(&block, nullptr);
    vorbis_bitrate_addblock(&block);
    while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
      ogg_stream_packetin(&stream, &packet);
      while (ogg_stream_pageout(&stream, &page) != 0) AppendPage(out, page);
    }
  }
  while (ogg_stream_flush(&stream, &page) != 0) AppendPage(out, page);

  // Torn down in reverse order of setup; the info goes last because the encoder state refers to
  // it.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

std::string Pcm16(const std::vector<std::int16_t>& samples) {
  std::string out;
  for (std::int16_t s : samples) PutU16LE(out, static_cast<std::uint16_t>(s));
  return out;
}

// Each frame's value is repeated for every channel. At rate 8000, a 1000 Hz sine has 8 frames per
// cycle and peaks at frame 2. The amplitude must fit 16 bits, since nothing is clamped.
std::vector<std::int16_t> Sine(double frequency, int rate, int frames, double amplitude,
                               int channels) {
  std::vector<std::int16_t> out;
  out.reserve(static_cast<std::size_t>(frames * channels));
  for (int f = 0; f < frames; ++f) {
    const double v = amplitude * std::sin(2.0 * std::numbers::pi * frequency * f / rate);
    for (int c = 0; c < channels; ++c) out.push_back(static_cast<std::int16_t>(std::lround(v)));
  }
  return out;
}

StereoStats MeasureStereo(const std::vector<std::int16_t>& interleaved, int rate) {
  StereoStats stats;
  const std::size_t frames = interleaved.size() / 2;
  // Returning the zeroed stats here avoids dividing by zero below.
  if (frames == 0) return stats;
  double sumLeft = 0, sumRight = 0;
  int crossings = 0;
  for (std::size_t i = 0; i < frames; ++i) {
    const double l = interleaved[i * 2], r = interleaved[i * 2 + 1];
    stats.mPeakLeft = std::max(stats.mPeakLeft, std::abs(l));
    stats.mPeakRight = std::max(stats.mPeakRight, std::abs(r));
    sumLeft += l * l;
    sumRight += r * r;
    // Counts a step from below zero to zero or above, so each cycle counts once: 220 crossings in
    // 22050 frames at 44100 give 440 Hz.
    if (i > 0 && interleaved[(i - 1) * 2] < 0 && l >= 0) ++crossings;
  }
  stats.mRmsLeft = std::sqrt(sumLeft / static_cast<double>(frames));
  stats.mRmsRight = std::sqrt(sumRight / static_cast<double>(frames));
  stats.mFrequency = crossings * static_cast<double>(rate) / static_cast<double>(frames);
  return stats;
}

std::string EncodeMp3WithLame(const std::string& wav) {
  if (std::system("command -v lame >/dev/null 2>&1") != 0) return {};
  const TempFolder folder;
  const std::string in = folder.File("in.wav");
  const std::string out = folder.File("out.mp3");
  if (!WriteFileBytes(in, wav)) return {};
  // The folder's own paths hold no quote, so single quotes keep them whole.
  const std::string command = "lame --quiet --cbr -b 64 '" + in + "' '" + out + "'";
  if (std::system(command.c_str()) != 0) return {};
  // The bytes are read into the result before the folder's destructor deletes both files.
  return ReadFileBytes(out);
}

}  // namespace KitTest
