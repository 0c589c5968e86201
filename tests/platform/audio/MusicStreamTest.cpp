// Music streams decoded from memory files: Ogg Vorbis and mp3 detection,
// lengths, and what the mixer pulls as a stream plays, stops, repeats and
// ends.
#include "platform/audio/Mixer.h"
#include "platform/audio/MusicDevice.h"
#include "platform/audio/MusicStream.h"
#include "platform/audio/SampleSource.h"

#include "support/SoundMaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Kit {
namespace {

// A stream file over bytes in memory that counts its references and says
// how it was asked to seek.
class MemoryFile final : public StreamFile {
 public:
  explicit MemoryFile(std::string bytes) : mBytes(std::move(bytes)) {}
  void AddRef() override { ++mRefs; }
  void Release() override { --mRefs; }
  int Read(void* buffer, int size) override {
    const int count = std::clamp(static_cast<int>(mBytes.size()) - mPosition, 0, size);
    std::memcpy(buffer, mBytes.data() + mPosition, static_cast<std::size_t>(count));
    mPosition += count;
    return count;
  }
  bool Seek(int position, SeekMode mode) override {
    const int base = mode == kSeekBegin     ? 0
                     : mode == kSeekCurrent ? mPosition
                                            : static_cast<int>(mBytes.size());
    mPosition = std::clamp(base + position, 0, static_cast<int>(mBytes.size()));
    if (mode == kSeekEnd) mSeekedFromEnd = true;
    return true;
  }
  int Tell() override { return mPosition; }

  int mRefs = 0;
  bool mSeekedFromEnd = false;

 private:
  std::string mBytes;
  int mPosition = 0;
};

constexpr int kMixRate = 8000;
constexpr int kFadeOutFrames = kMixRate * static_cast<int>(Mixer::kFadeOutMilliseconds) / 1000;

class MusicStreamTest : public ::testing::Test {
 protected:
  std::shared_ptr<Mixer> mMixer = std::make_shared<Mixer>(kMixRate);
  MusicDevice mDevice{mMixer};

  std::shared_ptr<MusicStream> Open(MemoryFile& file) {
    return mDevice.OpenStream(OpenSampleSource(&file));
  }
  std::vector<std::int16_t> Pull(std::size_t frames) {
    std::vector<std::int16_t> out(frames * 2);
    mMixer->Mix(out.data(), frames);
    return out;
  }
};

TEST_F(MusicStreamTest, OggIsDecodedAsItPlaysAtItsOwnRateAndChannels) {
  struct Case {
    int channels, rate;
  };
  for (const Case c : {Case{1, 8000}, Case{2, 8000}, Case{1, 16000}, Case{2, 4000}}) {
    SCOPED_TRACE(testing::Message() << c.channels << " channels at " << c.rate);
    MemoryFile file(KitTest::MakeOgg(c.channels, c.rate,
                                     KitTest::Sine(200, c.rate, c.rate, 12000, c.channels)));
    auto stream = Open(file);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->GetSampleRate(), c.rate);
    EXPECT_EQ(stream->GetChannelCount(), c.channels);
    EXPECT_EQ(stream->GetLength(), c.rate);
    EXPECT_FALSE(stream->IsPlaying());
    // The decoder keeps the file after the opener has let go.
    EXPECT_EQ(file.mRefs, 1);
    stream->Play();
    // Half a second at the mixer's rate, whatever the track's own.
    const auto stats = KitTest::MeasureStereo(Pull(kMixRate / 2), kMixRate);
    EXPECT_NEAR(stats.mFrequency, 200, 6);
    EXPECT_NEAR(stats.mRmsLeft, 12000 / std::sqrt(2.0), 600);
    EXPECT_NEAR(stats.mRmsRight, stats.mRmsLeft, 50);
    EXPECT_NEAR(stream->GetPosition(), c.rate / 2, 2);
    stream.reset();
    EXPECT_EQ(file.mRefs, 0);
  }
}

TEST_F(MusicStreamTest, StopKeepsThePositionResetGoesBackAndTheEndStopsAndRewinds) {
  MemoryFile file(KitTest::MakeOgg(1, kMixRate, KitTest::Sine(250, kMixRate, 4000, 10000)));
  auto stream = Open(file);
  ASSERT_TRUE(stream);
  stream->Play();
  Pull(1000);
  stream->Stop();
  EXPECT_FALSE(stream->IsPlaying());
  // Past the few milliseconds of its fade-out, nothing.
  const auto stopped = Pull(500);
  EXPECT_EQ(
      KitTest::MeasureStereo(
          std::vector<std::int16_t>(stopped.begin() + kFadeOutFrames * 2, stopped.end()), kMixRate)
          .mPeakLeft,
      0);
  EXPECT_EQ(stream->GetPosition(), 1000);
  stream->Play();
  Pull(1000);
  EXPECT_EQ(stream->GetPosition(), 2000);
  stream->Reset();
  EXPECT_EQ(stream->GetPosition(), 0);
  EXPECT_TRUE(stream->IsPlaying());

  // 4000 frames in all: the rest plays, then nothing, and the stream is
  // stopped at its start.
  const auto out = Pull(4500);
  EXPECT_GT(std::abs(out[3990 * 2]) + std::abs(out[3995 * 2]), 0);
  EXPECT_TRUE(
      std::all_of(out.begin() + 4000 * 2, out.end(), [](std::int16_t v) { return v == 0; }));
  EXPECT_FALSE(stream->IsPlaying());
  EXPECT_EQ(stream->GetPosition(), 0);
  EXPECT_EQ(mMixer->GetSourceCount(), 0u);
}

// A stream stopped, or unloaded as on quitting, at the crest of its wave:
// the output comes down to silence over five milliseconds in even steps,
// where dropping it would jump from the crest to zero in one sample.
TEST_F(MusicStreamTest, StoppingOrUnloadingWhileSoundingRampsDownInsteadOfClicking) {
  for (const bool unload : {false, true}) {
    SCOPED_TRACE(unload ? "unloaded" : "stopped");
    MemoryFile file(KitTest::MakeOgg(1, kMixRate, KitTest::Sine(250, kMixRate, 4000, 10000)));
    auto stream = Open(file);
    ASSERT_TRUE(stream);
    stream->Play();
    // Frame 1000 of 250 Hz at 8 kHz is 31 1/4 periods in: the crest.
    const auto played = Pull(1000);
    const int crest = played[999 * 2];
    ASSERT_GT(crest, 9000);
    if (unload)
      stream.reset();
    else
      stream->Stop();
    const auto after = Pull(100);
    int previous = crest;
    int largestStep = 0;
    for (int i = 0; i < kFadeOutFrames; ++i) {
      const int level = after[static_cast<std::size_t>(i) * 2];
      EXPECT_LE(level, previous) << "frame " << i;
      EXPECT_GE(level, 0) << "frame " << i;
      largestStep = std::max(largestStep, previous - level);
      previous = level;
    }
    // At most twice an even step of the fade; a cut would be the crest.
    EXPECT_LE(largestStep, 2 * crest / kFadeOutFrames);
    EXPECT_TRUE(std::all_of(after.begin() + kFadeOutFrames * 2, after.end(),
                            [](std::int16_t v) { return v == 0; }));
    EXPECT_FALSE(mMixer->IsFadingOut());
  }
}

TEST_F(MusicStreamTest, RepeatWrapsWithoutAGapAndSetPositionSeeks) {
  MemoryFile file(KitTest::MakeOgg(1, kMixRate, KitTest::Sine(250, kMixRate, 4000, 10000)));
  auto stream = Open(file);
  ASSERT_TRUE(stream);
  stream->SetRepeat(true);
  stream->SetPosition(3000);
  EXPECT_EQ(stream->GetPosition(), 3000);
  stream->Play();
  const auto out = Pull(3000);
  EXPECT_TRUE(stream->IsPlaying());
  EXPECT_EQ(stream->GetPosition(), 2000);
  // 250 Hz throughout, across the wrap at frame 1000 of the output.
  EXPECT_NEAR(KitTest::MeasureStereo(out, kMixRate).mFrequency, 250, 6);
  EXPECT_NEAR(KitTest::MeasureStereo(out, kMixRate).mRmsLeft, 10000 / std::sqrt(2.0), 500);
}

TEST_F(MusicStreamTest, VolumeIsALinearGainThatMayExceedOne) {
  MemoryFile file(KitTest::MakeOgg(1, kMixRate, KitTest::Sine(250, kMixRate, 8000, 8000)));
  auto stream = Open(file);
  ASSERT_TRUE(stream);
  stream->Play();
  const double full = KitTest::MeasureStereo(Pull(1000), kMixRate).mRmsLeft;
  for (const float volume : {0.5f, 2.0f, 0.0f}) {
    stream->SetVolume(volume);
    EXPECT_NEAR(KitTest::MeasureStereo(Pull(1000), kMixRate).mRmsLeft, full * volume, 60) << volume;
  }
}

TEST_F(MusicStreamTest, Mp3IsDecodedWithItsExactLength) {
  const auto samples = KitTest::Sine(300, 16000, 16000, 12000);
  const std::string mp3 =
      KitTest::EncodeMp3WithLame(KitTest::MakeSimpleWav(1, 16000, 16, KitTest::Pcm16(samples)));
  if (mp3.empty()) GTEST_SKIP() << "lame is not installed: no mp3 can be made to decode";
  MemoryFile file(mp3);
  auto stream = Open(file);
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->GetSampleRate(), 16000);
  EXPECT_EQ(stream->GetChannelCount(), 1);
  // The encoder's gapless header gives back the frames it was given.
  EXPECT_EQ(stream->GetLength(), 16000);
  // The decoder looked for a tag at the end.
  EXPECT_TRUE(file.mSeekedFromEnd);
  stream->Play();
  Pull(kMixRate / 10);
  const auto stats = KitTest::MeasureStereo(Pull(kMixRate / 2), kMixRate);
  EXPECT_NEAR(stats.mFrequency, 300, 8);
  EXPECT_NEAR(stats.mRmsLeft, 12000 / std::sqrt(2.0), 900);
  stream->SetPosition(12000);
  EXPECT_NEAR(stream->GetPosition(), 12000, 1);
}

TEST_F(MusicStreamTest, FilesThatAreNeitherFormatOpenNothing) {
  for (const std::string& bytes :
       {std::string(), std::string("OggS broken"), std::string(5000, '\x55'),
        KitTest::MakeSimpleWav(1, 8000, 16, std::string(800, '\0'))}) {
    MemoryFile file(bytes);
    EXPECT_EQ(OpenSampleSource(&file), nullptr) << bytes.size();
    EXPECT_EQ(file.mRefs, 0);
  }
  EXPECT_EQ(OpenSampleSource(nullptr), nullptr);
  EXPECT_EQ(mDevice.OpenStream(nullptr), nullptr);
}

}  // namespace
}  // namespace Kit
