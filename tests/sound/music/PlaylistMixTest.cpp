// Play lists heard: real Ogg tracks from a pak archive streamed into a bare
// mixer, the frames stepped with a clock the test moves, and after every
// update the next stretch of mixed samples measured. The cross-fade, the
// tracks and the silence between them show where the play list puts them.
#include "sound/music/AudiereMusicInterface.h"

#include "support/PakWriter.h"
#include "support/SeededResources.h"
#include "support/SoundMaker.h"
#include "support/TempFolder.h"
#include "support/TestRegistry.h"

#include "app/core/PakInterface.h"
#include "app/core/Random.h"
#include "app/core/System.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/MusicDevice.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Kit {
namespace {

constexpr int kRate = 8000;
constexpr float kStep = 0.125f;
constexpr std::size_t kStepFrames = 1000;
constexpr double kAmplitude = 9000;
const double kFullRms = kAmplitude / std::sqrt(2.0);

class ListedMusic : public AudiereMusicInterface {
 public:
  using AudiereMusicInterface::AudiereMusicInterface;
  void AddList(const std::string& name, const std::vector<std::string>& children) {
    Playlist list;
    list.mName = name;
    for (const std::string& child : children) ReadListEntry(list, child, 0, 0);
    mPlaylists[name] = list;
  }
};

class PlaylistMixTest : public ::testing::Test {
 protected:
  // The resource manager the code under test finds.
  KitTest::TestRegistry mRegistry;
  PlaylistMixTest() {
    SeedRandom(3);
    // Six seconds each: A at 300 Hz, B at 600 Hz.
    const std::string pak = mFolder.File("Music.pak");
    EXPECT_TRUE(
        KitTest::PakWriter()
            .Add("music\\a.ogg",
                 KitTest::MakeOgg(1, kRate, KitTest::Sine(300, kRate, 6 * kRate, kAmplitude)))
            .Add("music\\b.ogg",
                 KitTest::MakeOgg(1, kRate, KitTest::Sine(600, kRate, 6 * kRate, kAmplitude)))
            .WriteTo(pak));
    EXPECT_TRUE(mFiles.AddPakFile(pak, ""));
    gPakFileSystem = &mFiles;
    mResources->AddMusic("MUSIC_A", "music\\a");
    mResources->AddMusic("MUSIC_B", "music\\b");
    mResources->AddMusic("MUSIC_GONE", "music\\gone");
    mRegistry.SetResourceManager(mResources);
  }
  ~PlaylistMixTest() override {
    mMusic.UnloadAllMusic();
    mRegistry.SetResourceManager(nullptr);
    gPakFileSystem = nullptr;
  }

  // One measured stretch per step of `seconds`.
  std::vector<KitTest::StereoStats> Play(float seconds) {
    std::vector<KitTest::StereoStats> stats;
    for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
      mMusic.Update(kStep);
      std::vector<std::int16_t> out(kStepFrames * 2);
      mMixer->Mix(out.data(), kStepFrames);
      stats.push_back(KitTest::MeasureStereo(out, kRate));
    }
    return stats;
  }

  KitTest::TempFolder mFolder;
  PakInterface mFiles;
  std::shared_ptr<KitTest::SeededResourceManager> mResources =
      std::make_shared<KitTest::SeededResourceManager>();
  std::shared_ptr<Mixer> mMixer = std::make_shared<Mixer>(kRate);
  ListedMusic mMusic{[] { return kStep; },
                     [this] { return std::make_shared<MusicDevice>(mMixer); }};
};

// The level and the tone of one measured step.
void ExpectHeard(const KitTest::StereoStats& stats, double volume, double hz) {
  EXPECT_NEAR(stats.mRmsLeft, kFullRms * volume, kFullRms * 0.05);
  EXPECT_NEAR(stats.mRmsRight, stats.mRmsLeft, 1.0);
  if (volume > 0.2) {
    EXPECT_NEAR(stats.mFrequency, hz, 12);
  }
}

TEST_F(PlaylistMixTest, TracksCrossFadeOverTwoSecondsEach) {
  mMusic.AddList("Menu", {"InOrder", "MUSIC_A", "MUSIC_B"});
  mMusic.SelectPlaylist("Menu");
  const auto steps = Play(10.0f);
  // A fades in over its first 2 seconds...
  {
    SCOPED_TRACE("A fading in");
    ExpectHeard(steps[7], 0.5, 300);
  }
  {
    SCOPED_TRACE("A at full volume");
    ExpectHeard(steps[20], 1.0, 300);
  }
  // ...and out over its last 2, ending at 6 seconds in silence...
  {
    SCOPED_TRACE("A fading out");
    ExpectHeard(steps[39], 0.5, 300);
  }
  EXPECT_LT(steps[47].mRmsLeft, kFullRms * 0.01);
  // ...then B fades in over 2 seconds.
  {
    SCOPED_TRACE("B fading in");
    EXPECT_NEAR(steps[56].mRmsLeft, kFullRms * 0.53, kFullRms * 0.06);
    EXPECT_NEAR(steps[56].mFrequency, 600, 12);
  }
  {
    SCOPED_TRACE("B at full volume");
    ExpectHeard(steps[70], 1.0, 600);
  }
}

TEST_F(PlaylistMixTest, APauseListKeepsFourSecondsOfSilenceAndSkipsAMissingTrack) {
  testing::internal::CaptureStderr();
  mMusic.AddList("Game", {"MakePause", "NoFade", "InOrder", "MUSIC_GONE", "MUSIC_A", "MUSIC_B"});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Music: can't open music\\gone\n");
  mMusic.SelectPlaylist("Game");
  const auto steps = Play(12.0f);
  {
    SCOPED_TRACE("A, at once at full volume");
    ExpectHeard(steps[0], 1.0, 300);
    ExpectHeard(steps[46], 1.0, 300);
  }
  // A's stop fades out where A stood, near the end of its wave, in the
  // first milliseconds of step 47; then the pause is silent.
  EXPECT_LE(steps[47].mPeakLeft, 0.01 * kAmplitude);
  for (std::size_t i = 48; i < 79; ++i) EXPECT_EQ(steps[i].mPeakLeft, 0) << i;
  {
    SCOPED_TRACE("B after the pause");
    ExpectHeard(steps[79], 1.0, 600);
    ExpectHeard(steps[90], 1.0, 600);
  }
}

TEST_F(PlaylistMixTest, PausedMusicIsSilentAndGoesOnWhereItStopped) {
  mMusic.AddList("Loop", {"NoFade", "MUSIC_A"});
  mMusic.SelectPlaylist("Loop");
  Play(2.0f);
  mMusic.PauseAllMusic();
  // The pause fades out where A stood, near the end of a period of its
  // wave, in the first milliseconds; then nothing.
  const auto paused = Play(3.0f);
  EXPECT_LE(paused.front().mPeakLeft, 0.01 * kAmplitude);
  for (std::size_t i = 1; i < paused.size(); ++i) EXPECT_EQ(paused[i].mPeakLeft, 0) << i;
  mMusic.ResumeAllMusic();
  // Four seconds of A were left: they play out before the list restarts it.
  const auto steps = Play(4.0f);
  for (const auto& stats : steps) ExpectHeard(stats, 1.0, 300);
  EXPECT_NEAR(mMusic.GetRemainingTime(), 6.0f, 1e-4);
}

}  // namespace
}  // namespace Kit
