// What streaming music costs the audio callback: one Ogg Vorbis track
// decoded block by block while the mixer fills callback-sized buffers, next
// to the yardstick of the same tone mixed from a sound buffer already in
// memory. Both are checked by the level of what they mixed.
#include "platform/audio/Mixer.h"
#include "platform/audio/MusicDevice.h"
#include "platform/audio/MusicStream.h"
#include "platform/audio/SampleSource.h"
#include "platform/audio/SoundBuffer.h"
#include "platform/audio/SoundDevice.h"

#include "BenchFigures.h"
#include "support/SoundMaker.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kRate = 44100;
// At 44100 frames a second, 1024 frames are about 23 ms of sound.
constexpr std::size_t kCallbackFrames = 1024;
constexpr int kSeconds = 10;
constexpr double kAmplitude = 12000;

// An encoded track held in memory, so that no disk access enters the measured time. The benchmarks
// keep it as a local variable, hence the empty AddRef and Release: a reference count must not free
// it, and it has to outlive the stream reading from it.
class MemoryFile final : public Kit::StreamFile {
 public:
  explicit MemoryFile(std::string bytes) : mBytes(std::move(bytes)) {}
  void AddRef() override {}
  void Release() override {}
  int Read(void* buffer, int size) override {
    // A read past the end is cut short: with 100 bytes and the position at 90, asking for 20 gives
    // 10, and the next read gives 0.
    const int count = std::clamp(static_cast<int>(mBytes.size()) - mPosition, 0, size);
    std::memcpy(buffer, mBytes.data() + mPosition, static_cast<std::size_t>(count));
    mPosition += count;
    return count;
  }
  bool Seek(int position, SeekMode mode) override {
    const int base = mode == kSeekBegin     ? 0
                     : mode == kSeekCurrent ? mPosition
                                            : static_cast<int>(mBytes.size());
    // Targets outside the data are pulled to its nearest end and still count as success: in 100
    // bytes, 30 back from the end lands on 70, and 5 beyond it on 100.
    mPosition = std::clamp(base + position, 0, static_cast<int>(mBytes.size()));
    return true;
  }
  int Tell() override { return mPosition; }

 private:
  std::string mBytes;
  int mPosition = 0;
};

const std::vector<std::int16_t>& Tone() {
  static const std::vector<std::int16_t> tone =
      KitTest::Sine(440, kRate, kRate * kSeconds, kAmplitude, 2);
  return tone;
}

// Mixes the whole length in callback-sized pieces; answers the RMS heard.
double MixAll(Kit::Mixer& mixer) {
  std::vector<std::int16_t> out(kCallbackFrames * 2);
  double sum = 0;
  std::size_t count = 0;
  // Only whole callbacks are mixed: 441000 frames give 430 pieces, or 440320 frames, and the last
  // 680 are left out.
  for (std::size_t done = 0; done + kCallbackFrames <= static_cast<std::size_t>(kRate) * kSeconds;
       done += kCallbackFrames) {
    mixer.Mix(out.data(), kCallbackFrames);
    for (const std::int16_t v : out) sum += static_cast<double>(v) * v;
    count += out.size();
  }
  return std::sqrt(sum / static_cast<double>(count));
}

// A sine's RMS is its peak over the square root of 2, here about 8485, so levels between 7985 and
// 8985 pass and silence fails. The margin is needed because Vorbis is lossy.
bool HeardTheTone(double rms) { return std::abs(rms - kAmplitude / std::sqrt(2.0)) < 500; }

double StreamSeconds(MemoryFile& file, double& rms) {
  auto mixer = std::make_shared<Kit::Mixer>(kRate);
  const Kit::MusicDevice device(mixer);
  // Callers pass the same file again and again, and the previous run left its position further on.
  file.Seek(0, Kit::StreamFile::kSeekBegin);
  const auto stream = device.OpenStream(Kit::OpenSampleSource(&file));
  // On failure rms keeps its old value and the negative time tells the caller.
  if (!stream) return -1;
  stream->Play();
  return KitBench::SecondsOf([&] { rms = MixAll(*mixer); });
}

double BufferSeconds(double& rms) {
  auto mixer = std::make_shared<Kit::Mixer>(kRate);
  const Kit::SoundDevice device(mixer);
  Kit::WaveFormat format;
  format.mChannels = 2;
  format.mSamplesPerSec = kRate;
  format.mBitsPerSample = 16;
  // Two channels of 2 bytes make 4 bytes a frame, and so 176400 bytes a second below.
  format.mBlockAlign = 4;
  format.mAvgBytesPerSec = kRate * 4;
  const std::string bytes = KitTest::Pcm16(Tone());
  Kit::SoundBufferDesc desc;
  desc.mBufferBytes = static_cast<std::uint32_t>(bytes.size());
  desc.mFormat = &format;
  const auto buffer = device.CreateSoundBuffer(desc);
  void* data = nullptr;
  std::uint32_t length = 0;
  if (!buffer || !buffer->Lock(0, 0, &data, &length)) return -1;
  std::memcpy(data, bytes.data(), length);
  buffer->Unlock(data, length);
  buffer->Play(0);
  // The buffer is filled before the clock starts, so the copy is not part of the yardstick.
  return KitBench::SecondsOf([&] { rms = MixAll(*mixer); });
}

void BM_OggStreamInTheCallback(benchmark::State& state) {
  MemoryFile file(KitTest::MakeOgg(2, kRate, Tone()));
  double rms = 0;
  for (auto _ : state) benchmark::DoNotOptimize(StreamSeconds(file, rms));
  if (!HeardTheTone(rms)) state.SkipWithError("the stream did not mix the tone");
}
BENCHMARK(BM_OggStreamInTheCallback)->Unit(benchmark::kMillisecond);

// The headline: the share of the audio thread's real time that streaming
// takes, beside the same for a sound already in memory.
void BM_Figures(benchmark::State& state) {
  MemoryFile file(KitTest::MakeOgg(2, kRate, Tone()));
  double streamRms = 0, bufferRms = 0;
  double stream = 1e30, buffer = 1e30;
  for (auto _ : state) {
    for (int i = 0; i < 3; ++i) {
      // The smallest of three runs counts. A failed run's -1 is smaller than any real time, so it
      // stays to the end and is caught by the check below.
      stream = std::min(stream, StreamSeconds(file, streamRms));
      buffer = std::min(buffer, BufferSeconds(bufferRms));
    }
  }
  if (!HeardTheTone(streamRms) || !HeardTheTone(bufferRms) || stream < 0 || buffer < 0) {
    KitBench::PrintUnchecked("music_stream_realtime_percent", "the mixed level was wrong");
    return;
  }
  // Processing time over playing time: 0.05 s spent on the 10 s track would print 0.5.
  KitBench::PrintFigure("music_stream_realtime_percent", 100.0 * stream / kSeconds, "%");
  KitBench::PrintFigure("sound_buffer_realtime_percent", 100.0 * buffer / kSeconds, "%");
}
// The fixed count keeps the library from calling the function repeatedly to choose one, which
// would print the figures each time.
BENCHMARK(BM_Figures)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
