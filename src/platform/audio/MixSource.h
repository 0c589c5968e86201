#pragma once

#include <cstddef>

namespace Kit {

// Anything the mixer plays: sound-effect buffers now, music streams beside
// them. Called on the audio thread with the mixer's lock held.
class MixSource {
 public:
  virtual ~MixSource() = default;

  // Adds `frames` stereo frames at `rate` Hz to `out` (interleaved left,
  // right, full scale ±32768). Returns false once the source has finished,
  // and the mixer then drops it from its list.
  virtual bool MixInto(float* out, std::size_t frames, unsigned rate) = 0;
};

}  // namespace Kit
