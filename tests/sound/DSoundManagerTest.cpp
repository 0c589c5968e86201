/*
 * Writes small WAV files into a temporary folder, loads them through a DSoundManager, and checks
 * what the manager reports against what the buffers and the mixed output hold. The usual path is
 * LoadSound for an id, GetSoundInstance for a channel, Play, then Pull to move the mixer forward
 * by a number of frames. Playback advances through Pull and the clock through mNow, so no test has
 * to wait. The last test runs a manager that gets no device.
 */
#include "SoundTestSupport.h"

#include "sound/DSoundInstance.h"

#include "support/SoundMaker.h"
#include "support/TempFolder.h"
#include "support/TextFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {

using Kit::DSoundInstance;
using Kit::SoundInstance;

// The cast is unchecked, so the instance must be non-null and come from a DSoundManager.
// Attenuations are zero or negative, so the starting value of 1 exposes a GetVolume that writes
// nothing.
long BufferVolume(const std::shared_ptr<SoundInstance>& instance) {
  long volume = 1;
  static_cast<DSoundInstance&>(*instance).GetSoundBuffer()->GetVolume(&volume);
  return volume;
}

long BufferPan(const std::shared_ptr<SoundInstance>& instance) {
  long pan = 1;
  static_cast<DSoundInstance&>(*instance).GetSoundBuffer()->GetPan(&pan);
  return pan;
}

std::uint32_t BufferFrequency(const std::shared_ptr<SoundInstance>& instance) {
  std::uint32_t frequency = 0;
  static_cast<DSoundInstance&>(*instance).GetSoundBuffer()->GetFrequency(&frequency);
  return frequency;
}

class DSoundManagerTest : public ::testing::Test {
 protected:
  // Declared before mSound and so destroyed after it: the folder outlives the manager that loads
  // from it.
  KitTest::TempFolder mFolder;
  KitTest::MixedSoundManager mSound;
  Kit::DSoundManager& mManager = mSound.mManager;

  // A mono 16-bit WAV of `frames` samples of `level` at the rate.
  std::string WriteWav(const std::string& name, int frames, std::int16_t level = 10000,
                       std::uint32_t rate = 44100) {
    const std::string samples =
        KitTest::Pcm16(std::vector<std::int16_t>(static_cast<std::size_t>(frames), level));
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(KitTest::WriteFileBytes(mFolder.File(name + ".wav"),
                                        KitTest::MakeSimpleWav(1, rate, 16, samples)));
    // The name goes back without its extension, since the manager adds the extension itself when
    // it looks for a file.
    return mFolder.File(name);
  }
};

// The curve drops to silence between 0.05, which still gives -1956, and 0.04, which already gives
// -10000. Volumes above 1 are held at 0, negative ones at -10000.
TEST(VolumeToAttenuation, FollowsTheCurveAndClamps) {
  const std::pair<float, long> cases[] = {{1.0f, 0},       {0.0f, -10000}, {0.05f, -1956},
                                          {0.04f, -10000}, {0.5f, -605},   {1.5f, 0},
                                          {4.0f, 0},       {-1.0f, -10000}};
  for (const auto& [volume, attenuation] : cases)
    EXPECT_EQ(DSoundInstance::VolumeToAttenuation(volume), attenuation) << volume;
}

TEST_F(DSoundManagerTest, VolumesMultiplyIntoTheBuffer) {
  const int id = mManager.LoadSound(WriteWav("v", 100));
  ASSERT_EQ(id, 255);
  auto instance = mManager.GetSoundInstance(id);
  ASSERT_TRUE(instance);
  EXPECT_EQ(BufferVolume(instance), 0);
  instance->SetVolume(0.5f);
  EXPECT_EQ(BufferVolume(instance), -605);
  // Back to full, so that the manager's volume alone accounts for the next -605. The instance
  // already exists by then, so the change has to reach live buffers too.
  instance->SetVolume(1.0f);
  mManager.SetVolume(0.5f);
  EXPECT_EQ(BufferVolume(instance), -605);
  // The effects volume is clamped, the master volume is stored as given.
  mManager.SetVolume(1.5f);
  EXPECT_EQ(BufferVolume(instance), 0);
  mManager.SetMasterVolume(1.5f);
  EXPECT_FLOAT_EQ(mManager.GetMasterVolume(), 1.5f);
  EXPECT_EQ(BufferVolume(instance), 0);  // never a boost
  // The product is 1.0 x 0.5 because the effects volume was clamped to 1. Had 1.5 been kept, the
  // product would be 0.75 and the buffer louder than -605.
  mManager.SetMasterVolume(0.5f);
  EXPECT_EQ(BufferVolume(instance), -605);
  // Muting leaves the stored volumes alone, so unmuting brings -605 back without setting them
  // again.
  mManager.SetMuted(true);
  EXPECT_EQ(BufferVolume(instance), -10000);
  mManager.SetMuted(false);
  EXPECT_EQ(BufferVolume(instance), -605);
}

TEST_F(DSoundManagerTest, BaseVolumeAndPanApplyToLaterInstances) {
  const int id = mManager.LoadSound(WriteWav("p", 100));
  EXPECT_TRUE(mManager.SetBasePan(id, -3000));
  EXPECT_TRUE(mManager.SetBaseVolume(id, 0.5f));
  auto instance = mManager.GetSoundInstance(id);
  EXPECT_EQ(BufferPan(instance), -3000);
  EXPECT_EQ(BufferVolume(instance), -605);
  // The instance's pan is added to the base pan: -3000 + 500 = -2500.
  instance->SetPan(500);
  EXPECT_EQ(BufferPan(instance), -2500);
  // Ids end at 255, so 256 is the first one refused.
  EXPECT_FALSE(mManager.SetBasePan(256, 0));
  EXPECT_FALSE(mManager.SetBaseVolume(256, 1.0f));
}

TEST_F(DSoundManagerTest, PlayedSoundIsMixedAtItsGainAndPan) {
  const int id = mManager.LoadSound(WriteWav("m", 4410));
  auto instance = mManager.GetSoundInstance(id);
  instance->SetVolume(0.5f);
  instance->SetPan(2000);
  ASSERT_TRUE(instance->Play(false, true));
  const auto out = mSound.Pull(100);
  // Attenuation is in hundredths of a decibel, so -605 is a factor of about 0.498. The pan of 2000
  // takes another 20 dB, a factor of 0.1, off the left side alone. Output is interleaved: index
  // 100 is the left sample of frame 50 (about 498) and index 101 the right (about 4983).
  const double gain = std::pow(10.0, -605.0 / 2000.0);
  EXPECT_NEAR(out[100], 10000 * gain * 0.1, 1.0);
  EXPECT_NEAR(out[101], 10000 * gain, 1.0);
}

TEST_F(DSoundManagerTest, AdjustPitchScalesTheOwnRate) {
  const int id = mManager.LoadSound(WriteWav("f", 100, 1000, 22050));
  auto instance = mManager.GetSoundInstance(id);
  // The frequency is truncated: 2^(-1) by twelve semitone steps comes out a
  // hair under 0.5.
  const std::pair<float, std::uint32_t> cases[] = {{12.0f, 44100}, {-12.0f, 11024},
                                                   {0.0f, 22050},  {1.0f, 23361},
                                                   {-100.0f, 100}, {100.0f, 100000}};
  for (const auto& [steps, frequency] : cases) {
    // Each step count applies to the sound's own 22050 Hz, not to the previous result, so 0 after
    // -12 returns to 22050. One semitone gives 23361.16, cut to 23361, and the extremes stop at
    // 100 and 100000.
    instance->AdjustPitch(steps);
    EXPECT_EQ(BufferFrequency(instance), frequency) << steps;
  }
}

TEST_F(DSoundManagerTest, IdsByNameCountDownAndFreeIdsCountUp) {
  const std::string a = WriteWav("a", 10), b = WriteWav("b", 10);
  EXPECT_EQ(mManager.LoadSound(a), 255);
  EXPECT_EQ(mManager.LoadSound(b), 254);
  EXPECT_EQ(mManager.GetFreeSoundId(), 0);
  EXPECT_EQ(mManager.GetNumSounds(), 2);
  // The second load by name reads nothing.
  std::remove((a + ".wav").c_str());
  EXPECT_EQ(mManager.LoadSound(a), 255);

  // Releasing also forgets the name, so the next load has to read the file, which is gone by now.
  mManager.ReleaseSound(255);
  EXPECT_EQ(mManager.GetNumSounds(), 1);
  EXPECT_EQ(mManager.LoadSound(a), -1);
  // A failed name is not handed out again as if it had loaded.
  EXPECT_EQ(mManager.LoadSound(a), -1);
  EXPECT_FALSE(mManager.GetSoundInstance(255));

  EXPECT_FALSE(mManager.LoadSound(256, b));
  // Taking id 0 by hand moves the lowest free id to 1.
  EXPECT_TRUE(mManager.LoadSound(0, b));
  EXPECT_EQ(mManager.GetFreeSoundId(), 1);
  mManager.ReleaseSounds();
  EXPECT_EQ(mManager.GetNumSounds(), 0);
}

TEST_F(DSoundManagerTest, OutOfRangeAndEmptyIdsGiveNoInstance) {
  EXPECT_FALSE(mManager.GetSoundInstance(256));
  // A failed LoadSound returns -1, which becomes the largest unsigned value here and is refused
  // like 256.
  EXPECT_FALSE(mManager.GetSoundInstance(static_cast<unsigned int>(-1)));
  EXPECT_FALSE(mManager.GetSoundInstance(3));
  EXPECT_EQ(mManager.GetSoundDuration(3), 0.0f);
}

TEST_F(DSoundManagerTest, ThirtyTwoChannelsAndReuseAfterAutoRelease) {
  const int looped = mManager.LoadSound(WriteWav("loop", 100));
  const int shortOne = mManager.LoadSound(WriteWav("short", 10));
  std::vector<std::shared_ptr<SoundInstance>> held;
  auto once = mManager.GetSoundInstance(shortOne);
  ASSERT_TRUE(once->Play(false, true));
  auto kept = mManager.GetSoundInstance(shortOne);
  ASSERT_TRUE(kept->Play(false, false));
  // With the two short sounds these thirty loops fill all 32 channels, so the next request fails.
  for (int i = 0; i < 30; ++i) {
    held.push_back(mManager.GetSoundInstance(looped));
    ASSERT_TRUE(held.back());
    held.back()->Play(true, true);
  }
  EXPECT_FALSE(mManager.GetSoundInstance(looped));

  mSound.Pull(20);  // both short ones have finished
  EXPECT_FALSE(kept->IsPlaying());
  // The request itself reclaims the finished auto-release channel. That is the one channel it can
  // get, so the request after it fails again.
  auto next = mManager.GetSoundInstance(looped);
  ASSERT_TRUE(next);
  EXPECT_TRUE(once->IsReleased());
  // The one without auto-release keeps its channel until released.
  EXPECT_FALSE(kept->IsReleased());
  EXPECT_FALSE(mManager.GetSoundInstance(looped));
  kept->Release();
  EXPECT_TRUE(mManager.GetSoundInstance(looped));
}

TEST_F(DSoundManagerTest, PausedInstancesAreNeverReaped) {
  const int id = mManager.LoadSound(WriteWav("p", 100));
  auto instance = mManager.GetSoundInstance(id);
  instance->Play(false, true);
  mSound.Pull(30);
  instance->Pause();
  // The clock jumps ahead so that the next request gives the sweep its chance. A paused sound is
  // not playing, yet it must not pass for a finished one, even with auto-release on.
  mSound.mNow = 5000;
  mManager.GetSoundInstance(id);
  EXPECT_FALSE(instance->IsReleased());
  // Play resumes where it paused.
  instance->Play(false, false);
  EXPECT_EQ(mSound.Pull(1)[0], 10000);
  std::uint32_t position = 0;
  static_cast<DSoundInstance&>(*instance).GetSoundBuffer()->GetCurrentPosition(&position);
  // Thirty frames before the pause and one after make 31 frames of two bytes, 62 in all. Stop,
  // unlike Pause, rewinds to 0.
  EXPECT_EQ(position, 62u);
  instance->Stop();
  static_cast<DSoundInstance&>(*instance).GetSoundBuffer()->GetCurrentPosition(&position);
  EXPECT_EQ(position, 0u);
}

TEST_F(DSoundManagerTest, StopAllLeavesAutoReleaseChannelsToTheSweep) {
  const int id = mManager.LoadSound(WriteWav("s", 100));
  std::vector<std::shared_ptr<SoundInstance>> held;
  for (int i = 0; i < 32; ++i) {
    held.push_back(mManager.GetSoundInstance(id));
    held.back()->Play(true, i % 2 == 0);
  }
  mManager.StopAll();
  for (const auto& instance : held) EXPECT_FALSE(instance->IsPlaying());
  mSound.mNow = 1001;
  // This request runs the sweep. Afterwards an even entry is owned by the vector alone, a count of
  // 1, while an odd one is still shared with the manager, a count of 2.
  ASSERT_TRUE(mManager.GetSoundInstance(id));
  // The sweep dropped the manager's reference to every auto-release one.
  for (int i = 0; i < 32; ++i)
    EXPECT_EQ(held[static_cast<std::size_t>(i)].use_count(), i % 2 == 0 ? 1 : 2) << i;
}

TEST_F(DSoundManagerTest, FadeOutStepsPerUpdate) {
  const int id = mManager.LoadSound(WriteWav("fade", 1000));
  auto instance = mManager.GetSoundInstance(id);
  instance->Play(true, false);
  instance->SetFadeOutStep(0.25f);
  // Very different frame times show that the fade counts updates, not seconds: three updates take
  // 1.0 down to 0.25, and the fourth reaches zero and releases the instance.
  const float frameTimes[] = {0.0f, 10.0f, 0.001f};
  for (const float dt : frameTimes) {
    mManager.Update(dt);
    EXPECT_FALSE(instance->IsReleased());
  }
  EXPECT_FLOAT_EQ(instance->GetVolume(), 0.25f);
  EXPECT_EQ(BufferVolume(instance), DSoundInstance::VolumeToAttenuation(0.25f));
  mManager.Update(0.5f);
  EXPECT_TRUE(instance->IsReleased());
  EXPECT_FALSE(instance->IsPlaying());
}

TEST_F(DSoundManagerTest, DurationIsBytesOverBytesPerSecond) {
  // 11025 samples of two bytes are 22050 bytes, played at 44100 bytes per second.
  const int id = mManager.LoadSound(WriteWav("d", 11025, 1, 22050));
  EXPECT_FLOAT_EQ(mManager.GetSoundDuration(id), 0.5f);
  EXPECT_FLOAT_EQ(mManager.GetSoundInstance(id)->GetDuration(), 0.5f);
}

TEST(DSoundManagerWithoutDevice, RunsSilent) {
  Kit::DSoundManager manager([] { return std::shared_ptr<Kit::SoundDevice>(); }, [] { return 0u; });
  // Init succeeds without a device, and IsInitialized is what tells the two states apart. Loads
  // then report success even for a missing file, but no sound is counted.
  EXPECT_TRUE(manager.Init());
  EXPECT_FALSE(manager.IsInitialized());
  EXPECT_TRUE(manager.LoadSound(4, "no/such/file"));
  EXPECT_EQ(manager.LoadSound("no/such/file"), 255);
  EXPECT_EQ(manager.GetNumSounds(), 0);
  auto instance = manager.GetSoundInstance(4);
  ASSERT_TRUE(instance);
  EXPECT_FALSE(instance->Play(false, true));
  EXPECT_FALSE(instance->IsPlaying());
  EXPECT_EQ(instance->GetDuration(), 0.0f);
  instance->AdjustPitch(3);
  instance->SetVolume(0.3f);
  // The volume is remembered although there is no sound to apply it to.
  EXPECT_FLOAT_EQ(instance->GetVolume(), 0.3f);
  instance->Release();
  EXPECT_TRUE(instance->IsReleased());
}

}  // namespace
