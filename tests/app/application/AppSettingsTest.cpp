/*
 * Pins how the application reads, applies and writes volumes, mute, cursor choice and the
 * in-progress mark. The fixture registers a settings store in a temporary folder along with fake
 * sound, music and cursor services, and the tests compare three places: the application's own
 * value, what a service received, and what is on disk. Store and Saved go through a newly made
 * ProfileManager, so values held only in memory cannot make a test pass. ReadSettings has to run
 * on a registered store before stored values count.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/application/TApplication.h"
#include "app/core/ICursorManager.h"
#include "profile/CurrentPlayerProfile.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileManager.h"
#include "sound/music/MusicInterface.h"
#include "sound/music/MusicSource.h"
#include "sound/SoundManager.h"
#include "support/TempAppData.h"
#include "support/TestRegistry.h"

namespace {

// The effect volume and master volume as the application hands them over.
class RecordingSounds : public Kit::SoundManager {
 public:
  bool Init() override { return true; }
  bool IsInitialized() override { return false; }
  int LoadSound(const std::string&) override { return -1; }
  bool LoadSound(unsigned int, const std::string&) override { return false; }
  void ReleaseSound(unsigned int) override {}
  void SetVolume(float volume) override { mVolume = volume; }
  bool SetBaseVolume(unsigned int, float) override { return false; }
  bool SetBasePan(unsigned int, int) override { return false; }
  std::shared_ptr<Kit::SoundInstance> GetSoundInstance(unsigned int) override { return {}; }
  float GetSoundDuration(unsigned int) override { return 0; }
  void ReleaseSounds() override {}
  void ReleaseChannels() override {}
  float GetMasterVolume() override { return mMasterVolume; }
  void SetMasterVolume(float volume) override { mMasterVolume = volume; }
  void NoOperation() override {}
  void StopAll() override {}
  int GetFreeSoundId() override { return 0; }
  int GetNumSounds() override { return 0; }
  void SetMuted(bool) override {}
  void Update(float) override {}

  // A value of -1 lies outside the range of volumes, so it shows that the application has not
  // called the setter yet.
  float mVolume = -1;
  float mMasterVolume = -1;
};

// A stream that only remembers whether it plays and at what volume.
class FakeStream : public Kit::MusicSource {
 public:
  bool Play() override { return mPlaying = true; }
  // The assignment yields false, so the call clears the flag and still reports success.
  bool Pause() override { return !(mPlaying = false); }
  bool Stop() override { return !(mPlaying = false); }
  bool Rewind() override { return true; }
  bool IsPlaying() override { return mPlaying; }
  bool SetVolume(float volume) override {
    mVolume = volume;
    return true;
  }
  bool SetLooping(bool) override { return true; }
  bool SetPosition(int) override { return true; }
  int GetLength() override { return 0; }

  bool mPlaying = false;
  float mVolume = -1;
};

// Tracks are fake streams, at full track volume.
class FakeMusic : public Kit::MusicInterface {
 public:
  bool LoadMusic(int id, const std::string&) override {
    Kit::MusicInfo info;
    // The name is ignored and no sound file is needed. Loading an id again replaces its stream,
    // which forgets whether it was playing.
    info.mSource = std::make_shared<FakeStream>();
    info.mVolume = 1.0f;
    mTracks[id] = info;
    return true;
  }
  // The cast holds because LoadMusic above puts nothing but FakeStream objects into the table. An
  // unknown id throws from at().
  FakeStream& Stream(int id) { return static_cast<FakeStream&>(*mTracks.at(id).mSource); }
};

class FakeCursors : public Kit::ICursorManager {
 public:
  void CreateBuiltInCursors() override {}
  void DestroyBuiltInCursors() override {}
  void Tick(float) override {}
};

// A registry with a settings store in a temporary app-data folder, a
// recording sound manager, fake music and a cursor manager.
struct SettingsFixture : testing::Test {
  SettingsFixture() {
    mRegistry.SetProfileManager(std::make_shared<Kit::ProfileManager>(1));
    // The configuration is created through the registry, so the manager has to be registered
    // first.
    Kit::System::GetProfileManager()->CreateGlobalConfiguration();
    mRegistry.SetSoundManager(mSounds);
    mRegistry.SetMusicInterface(mMusic);
    mRegistry.SetCursorManager(mCursors);
  }

  // The settings store as a fresh start reads it from disk.
  std::shared_ptr<Kit::ProfileManager> Reread() {
    // A new manager knows only what was saved, so it shows what the next start of the program
    // would see.
    auto profiles = std::make_shared<Kit::ProfileManager>(1);
    profiles->CreateGlobalConfiguration();
    return profiles;
  }
  void Store(const std::string& key, const std::string& text) {
    auto& profiles = *Kit::System::GetProfileManager();
    profiles.SetString(profiles.MakeScopedKey(key), text);
    // A failed assertion here leaves only this helper; the calling test goes on and reports the
    // failure.
    ASSERT_TRUE(profiles.Save());
    // The registered manager is replaced, so the application's next read takes the text from disk.
    mRegistry.SetProfileManager(Reread());
  }
  int Saved(const std::string& key) {
    const auto profiles = Reread();
    // No test stores this number, so a missing key cannot pass for a saved 0 or 1.
    int value = -12345;
    profiles->GetInt(profiles->MakeScopedKey(key), value, -12345);
    return value;
  }

  // Declared first so that the temporary folder exists before the other members are built and
  // outlives them.
  KitTest::TempAppData mAppData;
  KitTest::TestRegistry mRegistry;
  std::shared_ptr<RecordingSounds> mSounds = std::make_shared<RecordingSounds>();
  std::shared_ptr<FakeMusic> mMusic = std::make_shared<FakeMusic>();
  std::shared_ptr<FakeCursors> mCursors = std::make_shared<FakeCursors>();
};

TEST_F(SettingsFixture, VolumesSurviveAReadAndAWrite) {
  struct Case {
    const char* stored;
    float read;
    int written;
  };
  // 57 and 29 catch a write that cuts off instead of rounding: as floats 0.57 and 0.29 lie
  // slightly below their decimal values, so times 100 they would be cut to 56 and 28. Text that is
  // not a number counts as full volume and is written back as 100.
  const Case cases[] = {
      {"55", static_cast<float>(55 / 100.0), 55},
      {"57", static_cast<float>(57 / 100.0), 57},
      {"0", 0.0f, 0},
      {"100", 1.0f, 100},
      {"29", static_cast<float>(29 / 100.0), 29},
      {"loud", 1.0f, 100},
  };
  for (const char* key : {"MasterVolume", "MusicVolume", "SfxVolume"}) {
    for (const Case& c : cases) {
      const std::string label = std::string(key) + "=" + c.stored;
      Store(key, c.stored);
      TApplication app;
      app.ReadSettings();
      const std::string k = key;
      // The getter is picked by key, so a volume stored under the wrong name would show up in one
      // of the three rounds.
      const float read = k == "MasterVolume"  ? app.GetMasterVolume()
                         : k == "MusicVolume" ? app.GetMusicVolume()
                                              : app.GetSfxVolume();
      EXPECT_EQ(read, c.read) << label;
      app.WriteSettings();
      EXPECT_EQ(Saved(key), c.written) << label;
      mRegistry.SetProfileManager(Reread());
    }
  }
}

TEST_F(SettingsFixture, AFirstRunGetsFullVolumes) {
  TApplication app;
  app.ReadSettings();
  EXPECT_EQ(app.GetMasterVolume(), 1.0f);
  EXPECT_EQ(app.GetMusicVolume(), 1.0f);
  EXPECT_EQ(app.GetSfxVolume(), 1.0f);
  EXPECT_FALSE(app.IsMuted());
}

TEST_F(SettingsFixture, InProgressIsOneWhileRunning) {
  TApplication app;
  app.ReadSettings();
  // The mark is already on disk after reading, not just in memory. A run that ends without
  // WriteSettings therefore leaves a 1 behind.
  EXPECT_EQ(Saved("InProgress"), 1);
  app.WriteSettings();
  EXPECT_EQ(Saved("InProgress"), 0);
}

TEST_F(SettingsFixture, OnlyThePlayersMuteIsSaved) {
  struct Step {
    bool mute;
    // Passed on to Mute and Unmute: true for a change made by losing or regaining focus, false for
    // one made by the player.
    bool automatic;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    bool mutedAtEnd;
    int saved;
  };
  // Being muted and being saved as muted are separate. In the first case the automatic unmute
  // takes back only the automatic mute, so the player's stays and is saved as 1. In the last case
  // there is no automatic mute to take back, so the player's own is dropped, and the automatic one
  // that follows is not saved.
  const Case cases[] = {
      {"player mute, focus lost and regained",
       {{true, false}, {true, true}, {false, true}},
       true,
       1},
      {"only the focus-loss mute", {{true, true}}, true, 0},
      {"player mute withdrawn", {{true, false}, {false, false}}, false, 0},
      {"focus lost, then player mute", {{true, true}, {true, false}}, true, 1},
      {"unmute with nothing muted", {{false, false}, {false, true}}, false, 0},
      {"automatic unmute of a player mute", {{true, false}, {false, true}, {true, true}}, true, 0},
  };
  for (const Case& c : cases) {
    // The previous case wrote its own mute state to disk, which would otherwise be read as the
    // start of this one.
    Store("Muted", "0");
    TApplication app;
    app.ReadSettings();
    for (const Step& s : c.steps) {
      if (s.mute) {
        app.Mute(s.automatic);
      } else {
        app.Unmute(s.automatic);
      }
    }
    EXPECT_EQ(app.IsMuted(), c.mutedAtEnd) << c.name;
    app.WriteSettings();
    EXPECT_EQ(Saved("Muted"), c.saved) << c.name;
  }
}

TEST_F(SettingsFixture, StoredMuteSilencesTheVolumesAppliedAtStart) {
  Store("Muted", "1");
  Store("MasterVolume", "80");
  TApplication app;
  app.ReadSettings();
  EXPECT_TRUE(app.IsMuted());
  // Setting the volume to its own value sends it to the services. While muted they get 0, but the
  // application keeps 0.8 so that Unmute can restore it.
  app.SetMasterVolume(app.GetMasterVolume());
  EXPECT_EQ(mSounds->mMasterVolume, 0.0f);
  EXPECT_EQ(mMusic->GetMasterVolume(), 0.0f);
  // Converted from the double 0.8 to float, as a stored 80 is, so an exact comparison works.
  EXPECT_EQ(app.GetMasterVolume(), static_cast<float>(0.8));
  app.Unmute(false);
  EXPECT_EQ(mSounds->mMasterVolume, static_cast<float>(0.8));
  EXPECT_EQ(mMusic->GetMasterVolume(), static_cast<float>(0.8));
}

TEST_F(SettingsFixture, MutePausesMusicAndEveryUnmuteResumesIt) {
  mMusic->LoadMusic(1, "a");
  mMusic->LoadMusic(2, "b");
  // Only the first track plays. The second shows later that unmuting resumes what was paused and
  // starts nothing else.
  mMusic->Stream(1).Play();
  TApplication app;
  app.SetMasterVolume(0.5f);
  app.SetMusicVolume(0.5f);
  // The stream gets the product of all three volumes: 0.5 master * 0.5 music * 1.0 for the track.
  EXPECT_FLOAT_EQ(mMusic->Stream(1).mVolume, 0.25f);

  app.Mute(false);
  EXPECT_FALSE(mMusic->Stream(1).mPlaying);
  app.Mute(true);
  app.Unmute(true);
  // Still muted by the player, yet the paused track plays again, silent.
  EXPECT_TRUE(app.IsMuted());
  EXPECT_TRUE(mMusic->Stream(1).mPlaying);
  EXPECT_FALSE(mMusic->Stream(2).mPlaying);
  EXPECT_EQ(mMusic->Stream(1).mVolume, 0.0f);
  EXPECT_EQ(mSounds->mMasterVolume, 0.0f);
  EXPECT_EQ(app.GetMasterVolume(), 0.5f);

  // Only the player's own unmute ends the silence: the volume returns to the same 0.25 as before
  // the first mute.
  app.Unmute(false);
  EXPECT_FALSE(app.IsMuted());
  EXPECT_FLOAT_EQ(mMusic->Stream(1).mVolume, 0.25f);
  EXPECT_EQ(mSounds->mMasterVolume, 0.5f);
}

TEST_F(SettingsFixture, VolumeSettersReachTheServices) {
  TApplication app;
  app.SetSfxVolume(0.3f);
  app.SetMusicVolume(1.7f);
  EXPECT_EQ(mSounds->mVolume, 0.3f);
  EXPECT_EQ(app.GetSfxVolume(), 0.3f);
  // The application keeps what it was given; the music clamps its own copy.
  EXPECT_EQ(app.GetMusicVolume(), 1.7f);
  EXPECT_EQ(mMusic->GetVolume(), 1.0f);
}

TEST_F(SettingsFixture, CustomCursorsFollowTheSetting) {
  TApplication app;
  app.ReadSettings();
  EXPECT_TRUE(mCursors->GetCustomCursors());
  // With nothing stored the first read switched custom cursors on. This replaces the registered
  // store, so the second read sees the 0.
  Store("CustomCursors", "0");
  app.ReadSettings();
  EXPECT_FALSE(mCursors->GetCustomCursors());
  app.WriteSettings();
  EXPECT_EQ(Saved("CustomCursors"), 0);
  // The saved value comes from the cursor manager's present state, not from what was read at the
  // start, so a change made directly there is kept.
  mCursors->SetCustomCursors(true);
  app.WriteSettings();
  EXPECT_EQ(Saved("CustomCursors"), 1);
}

TEST_F(SettingsFixture, ACurrentProfileBringsItsVolumesAndCursorChoice) {
  TApplication app;
  auto profile = std::make_shared<Kit::PlayerProfile>();
  profile->SetMusicVolume(0.25f);
  profile->SetSoundVolume(0.75f);
  profile->SetCustomCursor(false);
  // The application is not called here. Making a profile current is enough to change its volumes
  // and to pass them on to the sound, music and cursor services.
  Kit::SetCurrentPlayerProfile(profile);
  EXPECT_EQ(app.GetMusicVolume(), 0.25f);
  EXPECT_EQ(app.GetSfxVolume(), 0.75f);
  EXPECT_EQ(mSounds->mVolume, 0.75f);
  EXPECT_EQ(mMusic->GetVolume(), 0.25f);
  EXPECT_FALSE(mCursors->GetCustomCursors());

  // Taking the profile away does not bring the earlier volumes back.
  Kit::SetCurrentPlayerProfile(nullptr);
  EXPECT_EQ(app.GetMusicVolume(), 0.25f);
  // The current profile is global and not owned by the fixture, so the test has to reset it
  // itself.
  Kit::ResetGlobalProfileState();
}

TEST(SettingsWithoutStoreTest, NothingIsReadOrWritten) {
  KitTest::TempAppData appData;
  KitTest::TestRegistry registry;
  TApplication app;
  app.ReadSettings();
  EXPECT_EQ(app.GetMasterVolume(), 1.0f);
  // Without a store the application keeps its built-in 0.85 for music and effects. The 1.0 of a
  // first run comes from reading a store that has no entry.
  EXPECT_EQ(app.GetMusicVolume(), 0.85f);
  EXPECT_EQ(app.GetSfxVolume(), 0.85f);
  app.WriteSettings();
  // No sound or music service is registered in this test, so muting and setting a volume must work
  // without one.
  app.Mute(false);
  app.SetMasterVolume(0.5f);
  EXPECT_TRUE(app.IsMuted());
}

}  // namespace
