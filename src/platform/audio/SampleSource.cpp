#include "platform/audio/SampleSource.h"

#include <array>

namespace Kit {

namespace {

// Tried in this order, each from the file's start. Ogg first: its capture
// pattern is checked at once, while the MPEG reader scans for a frame.
constexpr std::array<SampleSourceOpener, 2> kOpeners = {OpenOggSampleSource, OpenMp3SampleSource};

}  // namespace

std::unique_ptr<SampleSource> OpenSampleSource(StreamFile* file) {
  if (!file) return nullptr;
  const StreamFileRef held(file);
  for (const SampleSourceOpener open : kOpeners) {
    if (!held->Seek(0, StreamFile::kSeekBegin)) return nullptr;
    if (auto source = open(held)) return source;
  }
  return nullptr;
}

}  // namespace Kit
