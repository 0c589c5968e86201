/*
 * Plays small hand-made buffers through a mixer and compares the resulting samples with values
 * worked out by hand. Each fixture test builds a buffer through the device, sets its state, starts
 * it and pulls frames from the mixer, so no audio hardware or clock is involved. Time passes only
 * when frames are pulled, which makes the order of Play, Stop and Pull calls part of what is
 * tested. The last test checks the volume-to-gain conversion on its own.
 */
#include "platform/audio/Mixer.h"
#include "platform/audio/SoundBuffer.h"
#include "platform/audio/SoundDevice.h"

#include "support/SoundMaker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace Kit {
namespace {

constexpr int kRate = 44100;

// Derives the dependent fields, so 2 channels of 16 bits at 44100 give a block of 4 bytes and
// 176400 bytes per second. The format tag keeps its default.
WaveFormat Pcm(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
  WaveFormat f;
  f.mChannels = channels;
  f.mSamplesPerSec = rate;
  f.mBitsPerSample = bits;
  f.mBlockAlign = static_cast<std::uint16_t>(channels * bits / 8);
  f.mAvgBytesPerSec = f.mBlockAlign * rate;
  return f;
}

class MixerTest : public ::testing::Test {
 protected:
  // Must stay declared before mDevice, whose initializer reads it; members are initialized in
  // declaration order.
  std::shared_ptr<Mixer> mMixer = std::make_shared<Mixer>(kRate);
  SoundDevice mDevice{mMixer};

  // Returns null when the device refuses the description, so callers can assert on the result.
  std::shared_ptr<SoundBuffer> MakeBuffer(const WaveFormat& format, const std::string& bytes) {
    SoundBufferDesc desc;
    desc.mBufferBytes = static_cast<std::uint32_t>(bytes.size());
    desc.mFormat = &format;
    auto buffer = mDevice.CreateSoundBuffer(desc);
    if (!buffer) return nullptr;
    void* data = nullptr;
    std::uint32_t length = 0;
    // A length of 0 locks everything from the offset to the end, here the whole buffer, and the
    // size granted comes back in length.
    EXPECT_TRUE(buffer->Lock(0, 0, &data, &length));
    std::memcpy(data, bytes.data(), length);
    EXPECT_TRUE(buffer->Unlock(data, length));
    return buffer;
  }

  std::shared_ptr<SoundBuffer> MakeMono16(const std::vector<std::int16_t>& samples,
                                          std::uint32_t rate = kRate) {
    return MakeBuffer(Pcm(1, rate, 16), KitTest::Pcm16(samples));
  }

  // The output is interleaved stereo: frame n has its left sample at 2n and its right one at 2n +
  // 1. Each call moves the playing buffers forward.
  std::vector<std::int16_t> Pull(std::size_t frames) {
    std::vector<std::int16_t> out(frames * 2);
    mMixer->Mix(out.data(), frames);
    return out;
  }
};

TEST_F(MixerTest, VolumeAndPanScaleAConstantSignal) {
  struct Case {
    long volume, pan;
    double left, right;
  };
  // Volume and pan are in hundredths of a decibel, so the factor is 10^(value / 2000): -600 gives
  // about 0.501, or 5012 from 10000. In the last case the right side gets both cuts, -1200 in
  // total, and falls to about 2512.
  const Case cases[] = {
      {0, 0, 10000, 10000},
      {-600, 0, 10000 * std::pow(10.0, -0.3), 10000 * std::pow(10.0, -0.3)},
      {-2000, 0, 1000, 1000},
      {-10000, 0, 0, 0},
      {0, 2000, 1000, 10000},  // positive pan attenuates the left
      {0, -2000, 10000, 1000},
      {0, 10000, 0, 10000},
      {0, 20000, 0, 10000},  // beyond full pan is full pan
      {-600, -600, 10000 * std::pow(10.0, -0.3), 10000 * std::pow(10.0, -0.6)},
  };
  for (const Case& c : cases) {
    // Going out of scope at the end of each pass takes the buffer out of the mixer, so the next
    // case is heard alone.
    auto buffer = MakeMono16(std::vector<std::int16_t>(4410, 10000));
    ASSERT_TRUE(buffer);
    buffer->SetVolume(c.volume);
    buffer->SetPan(c.pan);
    ASSERT_TRUE(buffer->Play(0));
    const auto out = Pull(1000);
    EXPECT_NEAR(out[500], c.left, 1.0) << c.volume << " " << c.pan;
    EXPECT_NEAR(out[501], c.right, 1.0) << c.volume << " " << c.pan;
  }
}

TEST_F(MixerTest, FrequencyResamplesThePitch) {
  struct Case {
    std::uint32_t sourceRate, playRate;
    double expected;
  };
  // A 441 Hz sine recorded at the source rate and played at playRate sounds
  // at 441 * playRate / sourceRate.
  const Case cases[] = {{44100, 44100, 441},
                        {44100, 88200, 882},
                        {22050, 22050, 441},
                        {22050, 44100, 882},
                        {44100, 11025, 110.25}};
  for (const Case& c : cases) {
    auto buffer = MakeMono16(
        KitTest::Sine(441, static_cast<int>(c.sourceRate), static_cast<int>(c.sourceRate), 8000),
        c.sourceRate);
    ASSERT_TRUE(buffer);
    ASSERT_TRUE(buffer->SetFrequency(c.playRate));
    ASSERT_TRUE(buffer->Play(kPlayLooping));
    // Half a second is measured, in which one whole cycle more or less amounts to 2 Hz; the
    // tolerance below leaves room for that.
    const auto stats = KitTest::MeasureStereo(Pull(kRate / 2), kRate);
    EXPECT_NEAR(stats.mFrequency, c.expected, 4.0) << c.sourceRate << " -> " << c.playRate;
    EXPECT_NEAR(stats.mPeakLeft, 8000, 80);
  }
}

TEST_F(MixerTest, FrequencyIsClampedAndZeroRestoresTheOwnRate) {
  auto buffer = MakeMono16(std::vector<std::int16_t>(100, 0), 22050);
  std::uint32_t f = 0;
  buffer->SetFrequency(10);
  buffer->GetFrequency(&f);
  EXPECT_EQ(f, 100u);
  buffer->SetFrequency(1000000);
  buffer->GetFrequency(&f);
  EXPECT_EQ(f, 100000u);
  // Zero is not clamped to 100 like other low values; it selects the rate of the buffer's format.
  buffer->SetFrequency(0);
  buffer->GetFrequency(&f);
  EXPECT_EQ(f, 22050u);
}

TEST_F(MixerTest, EightBitUnsignedAndStereoSources) {
  // 8-bit: 128 is silence, 192 is +64 steps of 256.
  auto eight = MakeBuffer(Pcm(1, kRate, 8), std::string(1000, static_cast<char>(192)));
  ASSERT_TRUE(eight);
  eight->Play(0);
  auto out = Pull(10);
  // Indexes 4 and 5 are the two sides of frame 2: a mono source reaches both at full level.
  EXPECT_EQ(out[4], 64 * 256);
  EXPECT_EQ(out[5], 64 * 256);
  // The buffer still has samples left and would otherwise add to the stereo one.
  eight->Stop();

  auto stereo =
      MakeBuffer(Pcm(2, kRate, 16), KitTest::Pcm16({1000, -2000, 1000, -2000, 1000, -2000}));
  ASSERT_TRUE(stereo);
  stereo->Play(kPlayLooping);
  out = Pull(10);
  // Frame 3 of a three-frame loop is its first frame again, so this also checks that the channels
  // stay in order across the wrap.
  EXPECT_EQ(out[6], 1000);
  EXPECT_EQ(out[7], -2000);
}

TEST_F(MixerTest, SourcesAddUpAndALoudSumIsLimitedNotClipped) {
  auto a = MakeMono16(std::vector<std::int16_t>(100, 20000));
  auto b = MakeMono16(std::vector<std::int16_t>(100, 20000));
  auto c = MakeMono16(std::vector<std::int16_t>(100, -5000));
  a->Play(0);
  c->Play(0);
  EXPECT_EQ(Pull(10)[0], 15000);
  b->Play(0);
  // 35000 would clip: the limiter holds it at its ceiling.
  EXPECT_EQ(Pull(10)[0], static_cast<std::int16_t>(Mixer::kLimitCeiling));
}

TEST_F(MixerTest, TheLimiterLetsGoAfterALoudPassage) {
  const std::size_t loud = kRate / 10;
  // Two seconds of music have to outlast the 0.1 s effect, five release times and the final second
  // pulled below; a release time above 180 ms would run it dry.
  auto music = MakeMono16(std::vector<std::int16_t>(2 * kRate, 12000));
  auto effect = MakeMono16(std::vector<std::int16_t>(loud, 30000));
  music->Play(0);
  effect->Play(0);
  // Exactly as long as the effect, so the next pull starts with the music alone.
  const std::vector<std::int16_t> during = Pull(loud);
  for (const std::int16_t v : during) ASSERT_LE(v, static_cast<std::int16_t>(Mixer::kLimitCeiling));
  EXPECT_EQ(during.back(), static_cast<std::int16_t>(Mixer::kLimitCeiling));
  // Right after the effect the music is still held down, then it comes
  // back to its own level within a few release times.
  const std::vector<std::int16_t> after = Pull(kRate * Mixer::kLimitReleaseMilliseconds / 200);
  // Fitting 12000 + 30000 into 16 bits takes a gain of at most 32767 / 42000, about 0.78, which
  // leaves the music near 9362 at first. An instant release would give 12000 here.
  EXPECT_LT(after.front(), 12000);
  EXPECT_GT(after.front(), 9000);
  const std::vector<std::int16_t> later = Pull(kRate);
  EXPECT_EQ(later.back(), 12000);
}

TEST_F(MixerTest, AOneShotStopsAtItsEndAndRewinds) {
  auto buffer = MakeMono16(std::vector<std::int16_t>(100, 5000));
  buffer->Play(0);
  const auto out = Pull(150);
  EXPECT_EQ(out[99 * 2], 5000);
  EXPECT_EQ(out[100 * 2], 0);
  // Starting from 1 makes sure the zeros checked below were really written by the getters.
  std::uint32_t status = 1, position = 1;
  buffer->GetStatus(&status);
  buffer->GetCurrentPosition(&position);
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(position, 0u);
  // A finished source leaves the mixer by itself, even though the buffer still exists.
  EXPECT_EQ(mMixer->GetSourceCount(), 0u);
}

TEST_F(MixerTest, ALoopWrapsAndReportsLooping) {
  auto buffer = MakeMono16({100, 200, 300, 400});
  buffer->Play(kPlayLooping);
  std::uint32_t status = 0;
  buffer->GetStatus(&status);
  EXPECT_EQ(status, kStatusPlaying | kStatusLooping);
  // Ten frames cross the end of the four-sample loop twice, with no gap or repeated sample
  // allowed.
  const auto out = Pull(10);
  const std::int16_t expected[] = {100, 200, 300, 400, 100, 200, 300, 400, 100, 200};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(out[static_cast<std::size_t>(i) * 2], expected[i]);
}

TEST_F(MixerTest, StopKeepsThePositionAndPlayResumes) {
  // Sample i holds 10 * i, so an output value tells which frame was played.
  std::vector<std::int16_t> ramp(100);
  for (int i = 0; i < 100; ++i)
    ramp[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i * 10);
  auto buffer = MakeMono16(ramp);
  buffer->Play(0);
  Pull(30);
  buffer->Stop();
  std::uint32_t position = 0;
  buffer->GetCurrentPosition(&position);
  EXPECT_EQ(position, 60u);  // 30 frames of 2 bytes
  // Pulling while stopped yields silence and must not move the position, or the resumed sample
  // below would not be 300, that of frame 30.
  EXPECT_EQ(Pull(5)[0], 0);
  buffer->Play(0);
  EXPECT_EQ(Pull(1)[0], 300);
  // Positions are in bytes: 20 is frame 10, whose sample is 100. The move takes effect while the
  // buffer is playing.
  buffer->SetCurrentPosition(20);
  EXPECT_EQ(Pull(1)[0], 100);
}

TEST_F(MixerTest, DuplicatesShareSamplesButNotState) {
  auto source = MakeMono16({1000, 2000, 3000, 4000, 5000, 6000});
  // Set before duplicating, because the copy starts with the volume the source has at that moment
  // and the two are independent afterwards.
  source->SetVolume(-2000);
  auto copy = mDevice.DuplicateSoundBuffer(source);
  ASSERT_TRUE(copy);
  long volume = 0;
  copy->GetVolume(&volume);
  EXPECT_EQ(volume, -2000);
  copy->SetVolume(0);
  // Byte 4 is frame 2, with the sample 3000. Hearing it unscaled shows that the copy uses its own
  // volume, not the source's -2000.
  copy->SetCurrentPosition(4);
  copy->Play(0);
  EXPECT_EQ(Pull(1)[0], 3000);
  std::uint32_t status = 0;
  source->GetStatus(&status);
  EXPECT_EQ(status, 0u);

  // Writing the source's samples is heard through the duplicate.
  void* data = nullptr;
  std::uint32_t length = 0;
  // Byte 6 is frame 3, the next one the duplicate will play, so the new value replaces 4000 just
  // in time.
  ASSERT_TRUE(source->Lock(6, 2, &data, &length));
  const std::int16_t loud = 7777;
  std::memcpy(data, &loud, 2);
  source->Unlock(data, length);
  EXPECT_EQ(Pull(1)[0], 7777);

  // The source may go first; the duplicate keeps the samples alive.
  source.reset();
  EXPECT_EQ(Pull(1)[0], 5000);
}

TEST_F(MixerTest, ABufferDroppedWhilePlayingLeavesTheMixer) {
  auto buffer = MakeMono16(std::vector<std::int16_t>(100, 5000));
  buffer->Play(kPlayLooping);
  EXPECT_EQ(mMixer->GetSourceCount(), 1u);
  // Playing does not keep a buffer alive: dropping the last reference ends even a loop.
  buffer.reset();
  EXPECT_EQ(mMixer->GetSourceCount(), 0u);
  EXPECT_EQ(Pull(4)[0], 0);
}

TEST_F(MixerTest, RefusesFormatsAndLocksItCannotHonour) {
  struct Case {
    WaveFormat format;
    std::uint32_t bytes;
  };
  WaveFormat badTag = Pcm(1, kRate, 16);
  badTag.mFormatTag = 3;
  WaveFormat badAlign = Pcm(2, kRate, 16);
  badAlign.mBlockAlign = 2;
  // 60 bytes is a whole number of blocks for each format listed, so a refusal cannot be blamed on
  // a partial block. The rates 50 and 200000 lie outside the 100 to 100000 range that SetFrequency
  // clamps to, and the last case fails for its zero size alone.
  const Case cases[] = {{Pcm(3, kRate, 16), 60},
                        {Pcm(1, kRate, 24), 60},
                        {Pcm(1, 50, 16), 60},
                        {Pcm(1, 200000, 16), 60},
                        {badTag, 60},
                        {badAlign, 60},
                        {Pcm(1, kRate, 16), 0}};
  for (const Case& c : cases) {
    SoundBufferDesc desc;
    desc.mBufferBytes = c.bytes;
    desc.mFormat = &c.format;
    EXPECT_FALSE(mDevice.CreateSoundBuffer(desc));
  }

  auto buffer = MakeMono16(std::vector<std::int16_t>(10, 0));
  void* data = nullptr;
  std::uint32_t length = 0;
  // The buffer has 20 bytes: 10 + 11 ends one byte too far, and offset 20 leaves nothing to lock
  // even with the whole-rest length of 0.
  EXPECT_FALSE(buffer->Lock(10, 11, &data, &length));
  EXPECT_FALSE(buffer->Lock(20, 0, &data, &length));
  ASSERT_TRUE(buffer->Lock(0, 20, &data, &length));
  EXPECT_FALSE(buffer->Lock(0, 20, &data, &length));  // already locked
  EXPECT_TRUE(buffer->Unlock(data, length));
  // Each successful lock allows one unlock, so the second is refused.
  EXPECT_FALSE(buffer->Unlock(data, length));
}

TEST(GainFromMillibels, FollowsTheDecibelScale) {
  EXPECT_FLOAT_EQ(GainFromMillibels(0), 1.0f);
  EXPECT_FLOAT_EQ(GainFromMillibels(-2000), 0.1f);
  EXPECT_FLOAT_EQ(GainFromMillibels(-4000), 0.01f);
  // A value between whole decibels: -605 / 2000 is the exponent -0.3025.
  EXPECT_NEAR(GainFromMillibels(-605), std::pow(10.0, -0.3025), 1e-6);
  // The bottom of the scale is exact silence, not the 0.00001 the formula would give, and values
  // above 0 do not amplify.
  EXPECT_EQ(GainFromMillibels(-10000), 0.0f);
  EXPECT_EQ(GainFromMillibels(500), 1.0f);
}

}  // namespace
}  // namespace Kit
