// MPEG audio (mp3) music through libmpg123, reading the stream file through
// its replaced reader.
#include "platform/audio/SampleSource.h"

#include <mpg123.h>

#include <algorithm>
#include <climits>
#include <cstdio>

namespace Kit {

namespace {

// StreamFile::Read takes an int, so a larger request is capped at INT_MAX; the shorter count is
// returned as it is.
mpg123_ssize_t ReadCallback(void* user, void* buffer, std::size_t bytes) {
  return static_cast<StreamFile*>(user)->Read(
      buffer, static_cast<int>(std::min<std::size_t>(bytes, INT_MAX)));
}

// Works like lseek: returns the new position, or -1 on failure. Offsets that don't fit an int are
// refused before the narrowing cast could change them.
off_t SeekCallback(void* user, off_t offset, int whence) {
  if (offset < INT_MIN || offset > INT_MAX) return -1;
  auto* const file = static_cast<StreamFile*>(user);
  const auto mode = whence == SEEK_CUR   ? StreamFile::kSeekCurrent
                    : whence == SEEK_END ? StreamFile::kSeekEnd
                                         : StreamFile::kSeekBegin;
  if (!file->Seek(static_cast<int>(offset), mode)) return -1;
  return file->Tell();
}

// The static runs mpg123_init once, even with several threads calling, and keeps its result: a
// failed start is not tried again.
bool InitLibrary() {
  static const bool ready = mpg123_init() == MPG123_OK;
  return ready;
}

class Mp3SampleSource final : public SampleSource {
 public:
  explicit Mp3SampleSource(StreamFileRef file) : mFile(std::move(file)) {}
  ~Mp3SampleSource() override {
    // Null when Open failed before making a handle. Otherwise the handle goes first, while mFile,
    // destroyed after this body, still backs its callbacks.
    if (!mHandle) return;
    mpg123_close(mHandle);
    mpg123_delete(mHandle);
  }
  Mp3SampleSource(const Mp3SampleSource&) = delete;
  Mp3SampleSource& operator=(const Mp3SampleSource&) = delete;

  // The order matters: output formats and the replaced reader must be set before the handle is
  // opened. On failure the handle is left to the destructor.
  bool Open() {
    if (!InitLibrary()) return false;
    mHandle = mpg123_new(nullptr, nullptr);
    if (!mHandle) return false;
    mpg123_param(mHandle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Every rate, as 16-bit signed, mono or stereo as the file has it.
    mpg123_format_none(mHandle);
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (std::size_t i = 0; i < count; ++i)
      mpg123_format(mHandle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_replace_reader_handle(mHandle, ReadCallback, SeekCallback, nullptr) != MPG123_OK)
      return false;
    if (mpg123_open_handle(mHandle, mFile.Get()) != MPG123_OK) return false;
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(mHandle, &rate, &channels, &encoding) != MPG123_OK) return false;
    // Read counts two bytes per sample, so any other encoding is turned down here.
    if (rate <= 0 || channels < 1 || channels > 2 || encoding != MPG123_ENC_SIGNED_16) return false;
    // The exact length needs every frame header; the audio is not decoded.
    if (mpg123_scan(mHandle) != MPG123_OK) return false;
    const off_t length = mpg123_length(mHandle);
    // The length counts frames, not bytes, and must fit the int that GetLength returns: at 44100
    // Hz that is about 13.5 hours.
    if (length <= 0 || length > INT_MAX) return false;
    mRate = static_cast<int>(rate);
    mChannels = channels;
    mLength = static_cast<int>(length);
    return true;
  }

  int GetChannelCount() const override { return mChannels; }
  int GetSampleRate() const override { return mRate; }

  // Loops until the buffer is full, as one mpg123_read may give less than asked. Returns whole
  // frames, fewer at the end or on an error: for stereo, 1000 frames want 4000 bytes, and if 2600
  // arrive the result is 650.
  int Read(int frames, std::int16_t* buffer) override {
    const std::size_t bytesPerFrame = 2 * static_cast<std::size_t>(mChannels);
    std::size_t filled = 0;
    const std::size_t wanted = static_cast<std::size_t>(frames) * bytesPerFrame;
    while (filled < wanted) {
      std::size_t done = 0;
      const int result = mpg123_read(mHandle, reinterpret_cast<unsigned char*>(buffer) + filled,
                                     wanted - filled, &done);
      filled += done;
      // This result announces a format and can come with no data, so it is checked before done ==
      // 0 would end the loop.
      if (result == MPG123_NEW_FORMAT) continue;
      if (result != MPG123_OK || done == 0) break;
    }
    return static_cast<int>(filled / bytesPerFrame);
  }

  void Reset() override { mpg123_seek(mHandle, 0, SEEK_SET); }
  int GetLength() const override { return mLength; }
  void SetPosition(int frame) override {
    mpg123_seek(mHandle, std::clamp(frame, 0, mLength), SEEK_SET);
  }
  int GetPosition() const override { return static_cast<int>(mpg123_tell(mHandle)); }

 private:
  StreamFileRef mFile;
  mpg123_handle* mHandle = nullptr;
  int mChannels = 0;
  int mRate = 0;
  int mLength = 0;
};

}  // namespace

std::unique_ptr<SampleSource> OpenMp3SampleSource(const StreamFileRef& file) {
  auto source = std::make_unique<Mp3SampleSource>(file);
  if (!source->Open()) return nullptr;
  return source;
}

}  // namespace Kit
