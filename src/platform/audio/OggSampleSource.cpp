// Ogg Vorbis music through vorbisfile, reading the stream file through
// vorbisfile's callbacks.
#include "platform/audio/SampleSource.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace Kit {

namespace {

// Follows fread's contract: the result counts whole items, not bytes, and a failed read gives 0.
// The request is capped at INT_MAX because StreamFile::Read takes an int; a short count is fine,
// as vorbisfile asks again.
std::size_t ReadCallback(void* buffer, std::size_t size, std::size_t count, void* user) {
  const std::size_t bytes = size * count;
  if (bytes == 0) return 0;
  const int got = static_cast<StreamFile*>(user)->Read(
      buffer, static_cast<int>(std::min<std::size_t>(bytes, INT_MAX)));
  return got > 0 ? static_cast<std::size_t>(got) / size : 0;
}

int SeekCallback(void* user, ogg_int64_t offset, int whence) {
  // StreamFile seeks with an int, so an offset that would be cut short by the cast is refused
  // instead.
  if (offset < INT_MIN || offset > INT_MAX) return -1;
  const auto mode = whence == SEEK_CUR   ? StreamFile::kSeekCurrent
                    : whence == SEEK_END ? StreamFile::kSeekEnd
                                         : StreamFile::kSeekBegin;
  return static_cast<StreamFile*>(user)->Seek(static_cast<int>(offset), mode) ? 0 : -1;
}

long TellCallback(void* user) { return static_cast<StreamFile*>(user)->Tell(); }

class OggSampleSource final : public SampleSource {
 public:
  explicit OggSampleSource(StreamFileRef file) : mFile(std::move(file)) {}
  // ov_clear runs before the members are destroyed, so mFile still holds the file while the
  // decoder is torn down.
  ~OggSampleSource() override { ov_clear(&mVorbis); }
  OggSampleSource(const OggSampleSource&) = delete;
  OggSampleSource& operator=(const OggSampleSource&) = delete;

  // Must succeed before any other method is used; the opener discards the source when it returns
  // false.
  bool Open() {
    // The file's reference is the source's own, so vorbisfile closes nothing.
    const ov_callbacks callbacks{ReadCallback, SeekCallback, nullptr, TellCallback};
    if (ov_open_callbacks(mFile.Get(), &mVorbis, nullptr, 0, callbacks) != 0) {
      // A failed open has already cleared the decoder.
      std::memset(&mVorbis, 0, sizeof mVorbis);
      return false;
    }
    const vorbis_info* const info = ov_info(&mVorbis, -1);
    // Asks for the length over all logical streams. It is negative when the file cannot be seeked,
    // which the check below rejects along with lengths that do not fit an int.
    const ogg_int64_t total = ov_pcm_total(&mVorbis, -1);
    if (!info || info->channels < 1 || info->channels > 2 || info->rate <= 0 || total < 0 ||
        total > INT_MAX)
      return false;
    mChannels = info->channels;
    mRate = static_cast<int>(info->rate);
    mLength = static_cast<int>(total);
    return true;
  }

  int GetChannelCount() const override { return mChannels; }
  int GetSampleRate() const override { return mRate; }

  // ov_read hands out a packet's worth or less at a time, so the loop goes on until the buffer is
  // full or the data ends. A stereo request for 2048 frames is 8192 bytes; if 4096 arrive, filled
  // becomes 1024 and the next read asks for the rest.
  int Read(int frames, std::int16_t* buffer) override {
    const int bytesPerFrame = 2 * mChannels;
    int filled = 0;
    while (filled < frames) {
      int section = 0;
      // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples.
      const long got = ov_read(&mVorbis, reinterpret_cast<char*>(buffer + filled * mChannels),
                               (frames - filled) * bytesPerFrame, 0, 2, 1, &section);
      // A hole in the data is skipped; the end or a broken stream ends it.
      if (got == OV_HOLE) continue;
      if (got <= 0) break;
      filled += static_cast<int>(got) / bytesPerFrame;
    }
    return filled;
  }

  void Reset() override { ov_pcm_seek(&mVorbis, 0); }
  int GetLength() const override { return mLength; }
  void SetPosition(int frame) override { ov_pcm_seek(&mVorbis, std::clamp(frame, 0, mLength)); }
  int GetPosition() const override {
    return static_cast<int>(ov_pcm_tell(const_cast<OggVorbis_File*>(&mVorbis)));
  }

 private:
  StreamFileRef mFile;
  OggVorbis_File mVorbis{};
  int mChannels = 0;
  int mRate = 0;
  int mLength = 0;
};

}  // namespace

std::unique_ptr<SampleSource> OpenOggSampleSource(const StreamFileRef& file) {
  char magic[4] = {};
  if (file->Read(magic, 4) != 4 || std::memcmp(magic, "OggS", 4) != 0) return nullptr;
  // The four bytes just read belong to the first page, so the decoder has to start again from 0.
  if (!file->Seek(0, StreamFile::kSeekBegin)) return nullptr;
  auto source = std::make_unique<OggSampleSource>(file);
  if (!source->Open()) return nullptr;
  return source;
}

}  // namespace Kit
