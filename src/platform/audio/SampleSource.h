#pragma once

#include "platform/audio/StreamFile.h"

#include <cstdint>
#include <memory>

namespace Kit {

enum class SampleFormat { kU8, kS16 };

// A decoder over one stream file, handing out 16-bit interleaved frames on
// demand: nothing is decoded ahead of the reader. Lengths and positions are
// in sample frames. Used under the mixer's lock only.
class SampleSource {
 public:
  virtual ~SampleSource() = default;

  virtual int GetChannelCount() const = 0;
  virtual int GetSampleRate() const = 0;
  // What the decoder hands out: always 16-bit signed.
  SampleFormat GetSampleFormat() const { return SampleFormat::kS16; }

  // Up to `frames` frames into `buffer` (frames × channels values); 0 at
  // the end of the stream or on a decoding error.
  virtual int Read(int frames, std::int16_t* buffer) = 0;
  // Back to the first frame.
  virtual void Reset() = 0;
  virtual int GetLength() const = 0;
  // Clamped to the length.
  virtual void SetPosition(int frame) = 0;
  virtual int GetPosition() const = 0;
};

// One decodable format: answers a decoder when the file, read from its
// start, holds that format, and null otherwise.
using SampleSourceOpener = std::unique_ptr<SampleSource> (*)(const StreamFileRef& file);

std::unique_ptr<SampleSource> OpenOggSampleSource(const StreamFileRef& file);
std::unique_ptr<SampleSource> OpenMp3SampleSource(const StreamFileRef& file);

// The format found in the file's own bytes (Ogg Vorbis, then MPEG audio);
// null when neither decodes it.
std::unique_ptr<SampleSource> OpenSampleSource(StreamFile* file);

}  // namespace Kit
