// The play-list engine and the track operations, on streams that only
// remember what was asked of them, driven with a clock the test moves.
#include "sound/music/MusicInterface.h"
#include "sound/music/MusicSource.h"

#include "support/SeededResources.h"
#include "support/TestRegistry.h"

#include "app/core/Random.h"
#include "app/core/System.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace Kit {
namespace {

constexpr int kRate = 1000;
// A power of two, so that times and volumes add up exactly.
constexpr float kStep = 0.125f;

class FakeStream : public MusicSource {
 public:
  explicit FakeStream(int length) : mLength(length) {}
  bool Play() override { return mPlaying = true; }
  bool Pause() override { return !(mPlaying = false); }
  bool Stop() override { return !(mPlaying = false); }
  bool Rewind() override {
    ++mRewinds;
    return true;
  }
  bool IsPlaying() override { return mPlaying; }
  bool SetVolume(float volume) override {
    mVolume = volume;
    return true;
  }
  bool SetLooping(bool looping) override {
    mLooping = looping;
    return true;
  }
  bool SetPosition(int frame) override {
    if (frame == 0) ++mRewinds;
    return true;
  }
  int GetLength() override { return mLength; }

  int mLength;
  bool mPlaying = false;
  bool mLooping = false;
  float mVolume = -1;
  int mRewinds = 0;
};

// Tracks are fake streams whose path is their length in seconds; the path
// "missing" loads nothing. The clock is the test's.
class FakeMusic : public MusicInterface {
 public:
  FakeMusic() : MusicInterface([this] { return mFrameTime; }) {}

  bool LoadMusic(int id, const std::string& path) override {
    if (path == "missing") return false;
    MusicInfo info;
    info.mSource = std::make_shared<FakeStream>(std::stoi(path) * kRate);
    info.mSampleRate = kRate;
    mTracks.emplace(id, info);
    return true;
  }
  FakeStream& Stream(int id) { return static_cast<FakeStream&>(*mTracks.at(id).mSource); }
  float Volume(int id) const { return FindTrack(id)->mVolume; }

  // A play list as a music list would give it: option words and music
  // resources with their positions.
  struct Child {
    std::string mName;
    float mX = 0, mY = 0;
  };
  Playlist& AddList(const std::string& name, const std::vector<Child>& children) {
    Playlist list;
    list.mName = name;
    for (const Child& child : children) ReadListEntry(list, child.mName, child.mX, child.mY);
    return mPlaylists[name] = list;
  }
  int Track(const std::string& list, std::size_t index) const {
    return mPlaylists.at(list).mEntries.at(index).mTrackId;
  }

  // Runs the frames for `seconds` and answers the current track after each.
  std::vector<int> Run(float seconds) {
    std::vector<int> current;
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) {
      mFrameTime = kStep;
      Update(kStep);
      current.push_back(mCurrentTrack);
    }
    return current;
  }
  // Runs frames until the current track changes; answers the seconds run.
  float RunUntilChange() {
    const int before = mCurrentTrack;
    for (int i = 1; i <= 1000; ++i) {
      Run(kStep);
      if (mCurrentTrack != before) return static_cast<float>(i) * kStep;
    }
    return -1.0f;
  }

  float mFrameTime = 0;
};

class PlaylistTest : public ::testing::Test {
 protected:
  // The resource manager the code under test finds.
  KitTest::TestRegistry mRegistry;
  PlaylistTest() {
    SeedRandom(1);
    mResources->AddMusic("MUSIC_A", "10");
    mResources->AddMusic("MUSIC_B", "6");
    mResources->AddMusic("MUSIC_C", "8");
    mResources->AddMusic("MUSIC_GONE", "missing");
    mRegistry.SetResourceManager(mResources);
  }
  ~PlaylistTest() override { mRegistry.SetResourceManager(nullptr); }

  std::shared_ptr<KitTest::SeededResourceManager> mResources =
      std::make_shared<KitTest::SeededResourceManager>();
  FakeMusic mMusic;
};

// When each run of equal values begins, as (seconds after `start`, value):
// values[i] is the state after the update that ends at start + (i + 1) steps.
std::vector<std::pair<float, int>> Changes(const std::vector<int>& values, float start) {
  std::vector<std::pair<float, int>> changes;
  for (std::size_t i = 0; i < values.size(); ++i)
    if (i == 0 || values[i] != values[i - 1])
      changes.emplace_back(start + static_cast<float>(i + 1) * kStep, values[i]);
  return changes;
}

TEST_F(PlaylistTest, AnOrderedListPlaysEachTrackForItsRepeatsAndCrossFades) {
  mMusic.AddList("Menu", {{"InOrder"}, {"MUSIC_A", 2, 0}, {"MUSIC_B"}});
  const int a = mMusic.Track("Menu", 0), b = mMusic.Track("Menu", 1);
  mMusic.SelectPlaylist("Menu");
  ASSERT_EQ(mMusic.GetCurrentTrack(), a);
  EXPECT_FLOAT_EQ(mMusic.GetRemainingTime(), 20.0f);
  EXPECT_TRUE(mMusic.Stream(a).mLooping);

  // A fades in over 2 seconds from silence.
  mMusic.Run(1.0f);
  EXPECT_NEAR(mMusic.Volume(a), 0.5f, 1e-4);
  mMusic.Run(1.0f);
  EXPECT_FLOAT_EQ(mMusic.Volume(a), 1.0f);

  // Twice A's length: it fades out over its last 2 seconds, and B starts
  // when A is silent; then B once, then A again.
  std::vector<int> current = mMusic.Run(16.0f);
  EXPECT_NEAR(mMusic.Volume(a), 1.0f, 1e-4);
  const std::vector<int> rest = mMusic.Run(12.0f);
  current.insert(current.end(), rest.begin(), rest.end());
  const auto changes = Changes(current, 2.0f);
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[1].second, b);
  EXPECT_EQ(changes[2].second, a);
  // A's fade-out ends its 20 seconds (the change comes with the first
  // update below silence); B's 6 seconds follow.
  EXPECT_NEAR(changes[1].first, 20.0f, 0.2f);
  EXPECT_NEAR(changes[2].first - changes[1].first, 6.0f, 0.3f);
  EXPECT_FALSE(mMusic.Stream(b).mPlaying);
  EXPECT_EQ(mMusic.Volume(b), 0.0f);
  EXPECT_TRUE(mMusic.Stream(a).mPlaying);
}

TEST_F(PlaylistTest, TheCrossFadeMovesBothVolumesOverTwoSeconds) {
  mMusic.AddList("Menu", {{"InOrder"}, {"MUSIC_B"}, {"MUSIC_C"}});
  const int b = mMusic.Track("Menu", 0), c = mMusic.Track("Menu", 1);
  mMusic.SelectPlaylist("Menu");
  mMusic.Run(4.0f);
  EXPECT_FLOAT_EQ(mMusic.Volume(b), 1.0f);
  mMusic.Run(1.0f);
  EXPECT_NEAR(mMusic.Volume(b), 0.5f, 0.07);
  mMusic.Run(1.0f + kStep);
  EXPECT_EQ(mMusic.GetCurrentTrack(), c);
  EXPECT_FALSE(mMusic.Stream(b).mPlaying);
  EXPECT_GE(mMusic.Stream(b).mRewinds, 1);
  mMusic.Run(1.0f);
  EXPECT_NEAR(mMusic.Volume(c), 0.5f, 0.07);
}

TEST_F(PlaylistTest, RepeatCountsComeFromThePositionAndAreClamped) {
  struct Case {
    float x, y;
    std::set<int> plays;
  };
  const std::vector<Case> cases = {
      {1, 3, {1, 2}}, {3, 1, {3}}, {0, 0, {1}}, {2, 2, {2}}, {-4, 0.5f, {1}}, {2.9f, 4.7f, {2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.x << ", " << c.y);
    mMusic.AddList("One", {{"MUSIC_A", c.x, c.y}});
    mMusic.SelectPlaylist("One");
    std::set<int> seen;
    for (int i = 0; i < 60; ++i) {
      mMusic.StopPlaylist(false);
      mMusic.PlayPlaylist();
      seen.insert(static_cast<int>(mMusic.GetRemainingTime() / 10.0f + 0.5f));
    }
    EXPECT_EQ(seen, c.plays);
    mMusic.StopPlaylist(false);
  }
}

TEST_F(PlaylistTest, MakePauseKeepsFourSecondsOfSilenceBetweenTracks) {
  mMusic.AddList("Game", {{"MakePause"}, {"NoFade"}, {"InOrder"}, {"MUSIC_B"}, {"MUSIC_C"}});
  const int b = mMusic.Track("Game", 0), c = mMusic.Track("Game", 1);
  mMusic.SelectPlaylist("Game");
  // Without fade the track starts at full volume.
  EXPECT_FLOAT_EQ(mMusic.Volume(b), 1.0f);
  mMusic.Run(6.0f);
  EXPECT_TRUE(mMusic.IsPausing());
  EXPECT_FALSE(mMusic.Stream(b).mPlaying);
  mMusic.Run(4.0f - kStep);
  EXPECT_TRUE(mMusic.IsPausing());
  EXPECT_FALSE(mMusic.Stream(c).mPlaying);
  mMusic.Run(kStep);
  EXPECT_FALSE(mMusic.IsPausing());
  EXPECT_EQ(mMusic.GetCurrentTrack(), c);
  EXPECT_TRUE(mMusic.Stream(c).mPlaying);
}

TEST_F(PlaylistTest, NoFadeRestartsASingleTrackFromTheStartEachLength) {
  mMusic.AddList("Loop", {{"NoFade"}, {"MUSIC_B"}});
  const int b = mMusic.Track("Loop", 0);
  mMusic.SelectPlaylist("Loop");
  const int rewinds = mMusic.Stream(b).mRewinds;
  mMusic.Run(6.0f - kStep);
  EXPECT_EQ(mMusic.Stream(b).mRewinds, rewinds);
  mMusic.Run(kStep);
  EXPECT_EQ(mMusic.Stream(b).mRewinds, rewinds + 1);
  EXPECT_TRUE(mMusic.Stream(b).mPlaying);
  EXPECT_FALSE(mMusic.IsPausing());
  mMusic.Run(6.0f);
  EXPECT_EQ(mMusic.Stream(b).mRewinds, rewinds + 2);
}

TEST_F(PlaylistTest, SelectingAListFadesOutOnlyForAnotherName) {
  mMusic.AddList("Menu", {{"MUSIC_A"}});
  mMusic.AddList("Cutscene", {{"MakePause"}, {"MUSIC_B"}});
  const int a = mMusic.Track("Menu", 0), b = mMusic.Track("Cutscene", 0);
  // Before any track: the list starts at once, without pause.
  mMusic.SelectPlaylist("Nowhere");
  EXPECT_EQ(mMusic.GetCurrentTrack(), -1);
  mMusic.SelectPlaylist("Menu");
  EXPECT_EQ(mMusic.GetCurrentTrack(), a);
  mMusic.Run(3.0f);
  mMusic.SelectPlaylist("Menu");
  mMusic.Run(1.0f);
  EXPECT_FLOAT_EQ(mMusic.Volume(a), 1.0f);
  EXPECT_TRUE(mMusic.IsPlaylistPlaying());

  mMusic.SelectPlaylist("Cutscene");
  EXPECT_EQ(mMusic.GetCurrentPlaylist().mName, "Cutscene");
  mMusic.Run(1.0f);
  EXPECT_NEAR(mMusic.Volume(a), 0.5f, 1e-4);
  // The old track is not one of the new list's, so no pause comes first.
  mMusic.Run(1.0f + kStep);
  EXPECT_FALSE(mMusic.IsPausing());
  EXPECT_EQ(mMusic.GetCurrentTrack(), b);
  EXPECT_FALSE(mMusic.Stream(a).mPlaying);
  EXPECT_TRUE(mMusic.Stream(b).mPlaying);
}

TEST_F(PlaylistTest, StopPlaylistFadesAndGoesOnOrStopsAtOnce) {
  mMusic.AddList("Menu", {{"InOrder"}, {"MUSIC_A"}, {"MUSIC_B"}});
  const int a = mMusic.Track("Menu", 0), b = mMusic.Track("Menu", 1);
  mMusic.SelectPlaylist("Menu");
  mMusic.Run(3.0f);
  mMusic.StopPlaylist(true);
  EXPECT_FALSE(mMusic.IsPlaylistPlaying());
  mMusic.Run(2.0f - kStep);
  EXPECT_TRUE(mMusic.Stream(a).mPlaying);
  mMusic.Run(2 * kStep);
  EXPECT_EQ(mMusic.GetCurrentTrack(), b);
  EXPECT_FALSE(mMusic.Stream(a).mPlaying);

  mMusic.StopPlaylist(false);
  EXPECT_EQ(mMusic.GetCurrentTrack(), -1);
  EXPECT_FALSE(mMusic.Stream(b).mPlaying);
  mMusic.Run(20.0f);
  EXPECT_FALSE(mMusic.Stream(a).mPlaying || mMusic.Stream(b).mPlaying);
}

TEST_F(PlaylistTest, ATrackTimeRunsDownOnlyWhileItPlaysUnpaused) {
  mMusic.AddList("Menu", {{"InOrder"}, {"MUSIC_A"}, {"MUSIC_B"}});
  const int a = mMusic.Track("Menu", 0);
  mMusic.SelectPlaylist("Menu");
  mMusic.Run(1.0f);
  EXPECT_NEAR(mMusic.GetRemainingTime(), 9.0f, 1e-4);

  mMusic.PauseAllMusic();
  mMusic.Run(30.0f);
  EXPECT_NEAR(mMusic.GetRemainingTime(), 9.0f, 1e-4);
  mMusic.ResumeAllMusicAfter(0.5f);
  mMusic.Run(0.5f - kStep);
  EXPECT_FALSE(mMusic.Stream(a).mPlaying);
  mMusic.Run(kStep);
  EXPECT_TRUE(mMusic.Stream(a).mPlaying);
  mMusic.Run(1.0f);
  EXPECT_NEAR(mMusic.GetRemainingTime(), 8.0f, 1e-4);

  // Game code stops the track: the list stays on it.
  mMusic.StopMusic(a);
  mMusic.Run(30.0f);
  EXPECT_EQ(mMusic.GetCurrentTrack(), a);
  EXPECT_NEAR(mMusic.GetRemainingTime(), 8.0f, 1e-4);

  // The time is the application's real frame time, not the update's.
  mMusic.ResumeMusic(a);
  mMusic.mFrameTime = 0.5f;
  mMusic.Update(0.1f);
  EXPECT_NEAR(mMusic.GetRemainingTime(), 7.5f, 1e-4);
}

TEST_F(PlaylistTest, NothingFadesDuringThePauseBetweenTracks) {
  mMusic.AddList("Game", {{"MakePause"}, {"NoFade"}, {"MUSIC_B"}, {"MUSIC_C"}});
  mMusic.SelectPlaylist("Game");
  const int other = mMusic.GetCurrentTrack() == mMusic.Track("Game", 0) ? mMusic.Track("Game", 1)
                                                                        : mMusic.Track("Game", 0);
  mMusic.PlayMusic(other);
  mMusic.FadeOut(other, false, 100.0);
  mMusic.Run(mMusic.GetRemainingTime());
  ASSERT_TRUE(mMusic.IsPausing());
  const float volume = mMusic.Volume(other);
  mMusic.Run(2.0f);
  EXPECT_EQ(mMusic.Volume(other), volume);
}

TEST_F(PlaylistTest, FadesMoveByAUnitOrByTheTargetPerFadeTime) {
  mMusic.LoadMusic(7, "10");
  mMusic.PlayMusic(7);
  EXPECT_FLOAT_EQ(mMusic.Volume(7), 1.0f);

  struct Case {
    float target, seconds;
  };
  // 1.0 to 0.5 over 2 s takes 2 s; to 0.25 takes 6 s; up from 0.25 to 1.0
  // takes 1.5 s.
  for (const Case c : {Case{0.5f, 2.0f}, Case{0.25f, 6.0f}, Case{1.0f, 1.5f}}) {
    SCOPED_TRACE(c.target);
    mMusic.SetTrackVolume(7, c.target == 1.0f ? 0.25f : 1.0f);
    mMusic.FadeTrackTo(7, c.target, 2.0f);
    mMusic.Run(c.seconds - kStep);
    EXPECT_NE(mMusic.Volume(7), c.target);
    EXPECT_NE(mMusic.FindTrack(7)->mFadeTime, 0.0f);
    mMusic.Run(kStep);
    EXPECT_FLOAT_EQ(mMusic.Volume(7), c.target);
    EXPECT_EQ(mMusic.FindTrack(7)->mFadeTime, 0.0f);
    EXPECT_FALSE(mMusic.FindTrack(7)->mFadeToTarget);
  }

  // A plain fade-out from 1.0 over 2 s: silent, stopped and rewound.
  mMusic.SetTrackVolume(7, 1.0f);
  const int rewinds = mMusic.Stream(7).mRewinds;
  mMusic.FadeOut(7, true, 2.0);
  mMusic.Run(2.0f - kStep);
  EXPECT_TRUE(mMusic.Stream(7).mPlaying);
  mMusic.Run(2 * kStep);
  EXPECT_EQ(mMusic.Volume(7), 0.0f);
  EXPECT_FALSE(mMusic.Stream(7).mPlaying);
  EXPECT_EQ(mMusic.Stream(7).mRewinds, rewinds + 1);

  // A fade in from silence stops at the target given.
  mMusic.FadeIn(7, -1, 1.0, true, 0.8f);
  EXPECT_FALSE(mMusic.Stream(7).mLooping);
  mMusic.Run(2.0f);
  EXPECT_FLOAT_EQ(mMusic.Volume(7), 0.8f);
}

TEST_F(PlaylistTest, VolumesMultiplyAndOnlyTheMusicVolumeIsClamped) {
  mMusic.LoadMusic(1, "5");
  mMusic.PlayMusic(1);
  mMusic.SetVolume(2.0f);
  EXPECT_EQ(mMusic.GetVolume(), 1.0f);
  mMusic.SetMasterVolume(2.0f);
  EXPECT_EQ(mMusic.GetMasterVolume(), 2.0f);
  EXPECT_FLOAT_EQ(mMusic.Stream(1).mVolume, 2.0f);
  mMusic.SetVolume(0.5f);
  mMusic.SetTrackVolume(1, 0.5f);
  EXPECT_FLOAT_EQ(mMusic.Stream(1).mVolume, 0.5f);
  mMusic.SetVolume(-1.0f);
  EXPECT_EQ(mMusic.GetVolume(), 0.0f);
  EXPECT_EQ(mMusic.Stream(1).mVolume, 0.0f);

  // FadeAllTo between two list tracks sets the volume the next one starts at.
  mMusic.SetVolume(1.0f);
  mMusic.SetMasterVolume(1.0f);
  mMusic.AddList("Menu", {{"MUSIC_B"}});
  mMusic.SelectPlaylist("Menu");
  mMusic.StopPlaylist(true);
  mMusic.FadeAllTo(0.4f, 1.0f);
  mMusic.Run(4.0f);
  EXPECT_FLOAT_EQ(mMusic.Volume(mMusic.GetCurrentTrack()), 0.4f);
}

TEST_F(PlaylistTest, UnknownIdsAreIgnoredAndMissingTracksSkipped) {
  mMusic.PlayMusic(99);
  mMusic.FadeIn(99, 0, 1.0, false);
  mMusic.FadeOut(99, true, 1.0);
  mMusic.SetTrackVolume(99, 1.0f);
  mMusic.StopMusic(99);
  mMusic.UnloadMusic(99);
  EXPECT_FALSE(mMusic.IsPlaying(99));
  EXPECT_EQ(mMusic.GetMusicLength(99), 0.0f);
  EXPECT_EQ(mMusic.FindTrack(99), nullptr);

  // Missing resources and files leave no entry; the list goes on.
  testing::internal::CaptureStderr();
  const Playlist& list =
      mMusic.AddList("Menu", {{"MUSIC_GONE"}, {"NO_SUCH_MUSIC"}, {"MUSIC_B"}, {"NO_SUCH_MUSIC"}});
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_EQ(list.mEntries.size(), 1u);
  EXPECT_GE(list.mEntries[0].mTrackId, 100000);
  EXPECT_NE(said.find("Music resource not found: NO_SUCH_MUSIC"), std::string::npos);
  EXPECT_EQ(said.find("NO_SUCH_MUSIC"), said.rfind("NO_SUCH_MUSIC"));
  EXPECT_EQ(mMusic.AddTrack("NO_SUCH_MUSIC"), -1);
  const int added = mMusic.AddTrack("MUSIC_C");
  EXPECT_GE(added, 100000);
  EXPECT_EQ(mMusic.GetCurrentPlaylist().mEntries.back().mTrackId, added);
  EXPECT_FLOAT_EQ(mMusic.GetMusicLength(added), 8.0f);

  // Without a resource manager nothing loads.
  mRegistry.SetResourceManager(nullptr);
  EXPECT_EQ(mMusic.AddTrack("MUSIC_C"), -1);
}

TEST_F(PlaylistTest, AShuffledListNeverRepeatsATrackAndNeverHangs) {
  mMusic.AddList("Menu", {{"NoFade"}, {"MUSIC_A"}, {"MUSIC_B"}, {"MUSIC_C"}});
  mMusic.SelectPlaylist("Menu");
  std::vector<int> played{mMusic.GetCurrentTrack()};
  for (int i = 0; i < 40; ++i) {
    ASSERT_GT(mMusic.RunUntilChange(), 0.0f);
    played.push_back(mMusic.GetCurrentTrack());
  }
  for (std::size_t i = 1; i < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]) << i;
  EXPECT_EQ(std::set<int>(played.begin(), played.end()).size(), 3u);

  // A list naming one track twice has no other to change to.
  mMusic.StopPlaylist(false);
  mMusic.LoadMusic(5, "3");
  mMusic.AddList("Twice", {{"NoFade"}, {"MakePause"}});
  mMusic.SelectPlaylist("Twice");
  mMusic.AddToPlaylist(5);
  mMusic.AddToPlaylist(5);
  mMusic.AddToPlaylist(404);
  ASSERT_EQ(mMusic.GetCurrentPlaylist().mEntries.size(), 2u);
  mMusic.PlayPlaylist(5);
  mMusic.Run(3.0f + 4.0f);
  EXPECT_EQ(mMusic.GetCurrentTrack(), 5);
  EXPECT_TRUE(mMusic.Stream(5).mPlaying);
}

}  // namespace
}  // namespace Kit
