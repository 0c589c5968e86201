// Tracks opened through the file layer: the music file's name fallbacks and
// seeks, Ogg and mp3 tracks from a pak archive, failures reported once, and
// the interface without a device.
#include "sound/music/AudiereMusicInterface.h"
#include "sound/music/MusicSource.h"
#include "sound/music/TAudiereFile.h"

#include "support/PakWriter.h"
#include "support/SeededResources.h"
#include "support/SoundMaker.h"
#include "support/TempFolder.h"
#include "support/TextFiles.h"
#include "support/TestRegistry.h"

#include "app/core/PakInterface.h"
#include "app/core/System.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/MusicDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace Kit {
namespace {

// The Ogg tracks below are made at this rate too, so 8000 pulled frames are one second of them.
constexpr int kMixRate = 8000;

// Each test mounts an archive before it loads anything, because tracks are looked up through
// gPakFileSystem; what mMusic plays then comes out of mMixer through Pull.
class MusicTrackTest : public ::testing::Test {
 protected:
  // The resource manager the code under test finds.
  KitTest::TestRegistry mRegistry;
  // The tracks' files belong to the archives: they close first.
  ~MusicTrackTest() override {
    mMusic.UnloadAllMusic();
    // The global points at mFiles, which is destroyed after this body, so it is cleared while
    // mFiles still exists.
    gPakFileSystem = nullptr;
  }

  // A failed ASSERT here leaves only Mount, not the calling test, and gPakFileSystem then stays
  // unset.
  void Mount(const KitTest::PakWriter& pak) {
    const std::string path = mFolder.File("Game.pak");
    ASSERT_TRUE(pak.WriteTo(path));
    ASSERT_TRUE(mFiles.AddPakFile(path, ""));
    gPakFileSystem = &mFiles;
  }
  std::vector<std::int16_t> Pull(std::size_t frames) {
    // Two samples per frame, left and right: 800 frames fill 1600 values.
    std::vector<std::int16_t> out(frames * 2);
    mMixer->Mix(out.data(), frames);
    return out;
  }

  // Members are destroyed in reverse order, so the folder outlasts the archive opened from it.
  KitTest::TempFolder mFolder;
  PakInterface mFiles;
  std::shared_ptr<Mixer> mMixer = std::make_shared<Mixer>(kMixRate);
  AudiereMusicInterface mMusic{{}, [this] { return std::make_shared<MusicDevice>(mMixer); }};
};

// A file that lives while the test holds one reference to it.
struct HeldFile {
  // The raw pointer is kept to call the file; mRef holds the reference. mFile must be declared
  // first, since mRef is initialised from it.
  explicit HeldFile(const std::string& path) : mFile(new TAudiereFile(path)), mRef(mFile) {}
  TAudiereFile* mFile;
  StreamFileRef mRef;
};

TEST_F(MusicTrackTest, TheFileIsFoundAsNamedOrWithOggOrMp3Added) {
  Mount(KitTest::PakWriter()
            .Add("music\\menu.ogg", "ogg bytes")
            .Add("music\\game.mp3", "mp3 bytes")
            .Add("music\\both", "plain")
            .Add("music\\both.ogg", "ogg"));
  struct Case {
    const char* path;
    const char* bytes;
  };
  // GAME differs from the stored name in case and slash and needs .mp3 added. For "both", the
  // plain file wins over the one with .ogg.
  for (const Case c : {Case{"music\\menu", "ogg bytes"}, Case{"music/GAME", "mp3 bytes"},
                       Case{"music\\both", "plain"}, Case{"music\\menu.ogg", "ogg bytes"}}) {
    SCOPED_TRACE(c.path);
    HeldFile held(c.path);
    ASSERT_TRUE(held.mFile->HasFile());
    // Zero-filled so that the bytes read end as a C string. The read asks for 32 bytes but must
    // answer the file's size, 9 for "ogg bytes".
    char buffer[32] = {};
    EXPECT_EQ(held.mFile->Read(buffer, sizeof buffer), static_cast<int>(std::strlen(c.bytes)));
    EXPECT_STREQ(buffer, c.bytes);
  }
  // With no file behind it, the object still answers: nothing read, seek refused, position 0.
  HeldFile missing("music\\none");
  EXPECT_FALSE(missing.mFile->HasFile());
  char byte = 0;
  EXPECT_EQ(missing.mFile->Read(&byte, 1), 0);
  EXPECT_FALSE(missing.mFile->Seek(0, StreamFile::kSeekBegin));
  EXPECT_EQ(missing.mFile->Tell(), 0);
}

TEST_F(MusicTrackTest, SeeksFromTheEndCountBackInArchivesAndOnDisk) {
  const std::string bytes = "0123456789";
  Mount(KitTest::PakWriter().Add("packed.bin", bytes));
  ASSERT_TRUE(KitTest::WriteFileBytes(mFolder.File("loose.bin"), bytes));
  // The first path is found in the mounted archive, the second is a full path to a file outside
  // it; both must seek alike.
  for (const std::string& path : {std::string("packed.bin"), mFolder.File("loose.bin")}) {
    SCOPED_TRACE(path);
    HeldFile held(path);
    ASSERT_TRUE(held.mFile->HasFile());
    char c = 0;
    // Of 10 bytes, 3 back from the end is position 7, where the byte is '7'.
    EXPECT_TRUE(held.mFile->Seek(-3, StreamFile::kSeekEnd));
    EXPECT_EQ(held.mFile->Tell(), 7);
    EXPECT_EQ(held.mFile->Read(&c, 1), 1);
    EXPECT_EQ(c, '7');
    EXPECT_TRUE(held.mFile->Seek(2, StreamFile::kSeekBegin));
    // The offset adds to the position just set: 2 + 3 = 5.
    EXPECT_TRUE(held.mFile->Seek(3, StreamFile::kSeekCurrent));
    EXPECT_EQ(held.mFile->Read(&c, 1), 1);
    EXPECT_EQ(c, '5');
    EXPECT_FALSE(held.mFile->Seek(0, static_cast<StreamFile::SeekMode>(3)));
  }
}

TEST_F(MusicTrackTest, OggAndMp3TracksStreamFromAPakArchive) {
  // 32000 samples at 16000 Hz make the 2 seconds expected below. The result is empty when lame
  // can't be run.
  const std::string mp3 = KitTest::EncodeMp3WithLame(
      KitTest::MakeSimpleWav(1, 16000, 16, KitTest::Pcm16(KitTest::Sine(500, 16000, 32000, 9000))));
  KitTest::PakWriter pak;
  // 24000 frames at 8000 Hz give the 3 seconds checked below.
  pak.Add("music\\Menu.ogg", KitTest::MakeOgg(2, 8000, KitTest::Sine(250, 8000, 24000, 9000, 2)));
  if (!mp3.empty()) pak.Add("music\\Game.mp3", mp3);
  Mount(pak);

  ASSERT_TRUE(mMusic.HasDevice());
  ASSERT_TRUE(mMusic.LoadMusic(1, "music\\menu"));
  EXPECT_FLOAT_EQ(mMusic.GetMusicLength(1), 3.0f);
  EXPECT_EQ(mMusic.FindTrack(1)->mSampleRate, 8000);
  // A loaded track stays at volume 0 until it is played; the level measured after PlayMusic is the
  // full one, 9000 / sqrt(2), about 6364.
  EXPECT_EQ(mMusic.FindTrack(1)->mVolume, 0.0f);
  mMusic.PlayMusic(1);
  EXPECT_TRUE(mMusic.IsPlaying(1));
  auto stats = KitTest::MeasureStereo(Pull(kMixRate), kMixRate);
  EXPECT_NEAR(stats.mFrequency, 250, 5);
  EXPECT_NEAR(stats.mRmsLeft, 9000 / std::sqrt(2.0), 500);
  mMusic.StopMusic(1);
  // Silent once the stop's few milliseconds of fade-out have passed.
  const auto stopped = Pull(800);
  // Frames in the fade, 8 for each millisecond at this rate. The offset below doubles it because
  // the vector holds two samples per frame.
  const std::size_t fade = kMixRate * Kit::Mixer::kFadeOutMilliseconds / 1000;
  EXPECT_EQ(KitTest::MeasureStereo(
                std::vector<std::int16_t>(stopped.begin() + fade * 2, stopped.end()), kMixRate)
                .mPeakLeft,
            0);

  // The skip comes only here, so the Ogg half is checked even without lame.
  if (mp3.empty()) GTEST_SKIP() << "lame is not installed: the mp3 track can't be made";
  ASSERT_TRUE(mMusic.LoadMusic(2, "music/game"));
  EXPECT_FLOAT_EQ(mMusic.GetMusicLength(2), 2.0f);
  mMusic.PlayMusic(2);
  mMusic.SetTrackVolume(2, 0.5f);
  // The first 800 frames are dropped, so the track's start doesn't enter the measurement.
  Pull(kMixRate / 10);
  stats = KitTest::MeasureStereo(Pull(kMixRate / 2), kMixRate);
  // The track's rate is twice the mixer's, so a tone still near 500 Hz shows that the rate was
  // converted; played frame for frame it would sound at 250 Hz.
  EXPECT_NEAR(stats.mFrequency, 500, 10);
  EXPECT_NEAR(stats.mRmsLeft, 0.5 * 9000 / std::sqrt(2.0), 400);
}

TEST_F(MusicTrackTest, AMissingOrBrokenTrackIsReportedOnceAndNotLoaded) {
  Mount(KitTest::PakWriter()
            .Add("music\\broken.ogg", "OggS but nothing more")
            .Add("music\\good.ogg", KitTest::MakeOgg(1, 8000, KitTest::Sine(250, 8000, 800, 900))));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(mMusic.LoadMusic(1, "music\\missing"));
  // The same path under another id fails again but adds no second line to the output compared
  // below.
  EXPECT_FALSE(mMusic.LoadMusic(2, "music\\missing"));
  EXPECT_FALSE(mMusic.LoadMusic(3, "music\\broken"));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "Music: can't open music\\missing\nMusic: can't decode music\\broken\n");
  EXPECT_EQ(mMusic.FindTrack(1), nullptr);
  EXPECT_EQ(mMusic.FindTrack(3), nullptr);

  // An id already loaded keeps its track.
  ASSERT_TRUE(mMusic.LoadMusic(4, "music\\good"));
  // Loading a used id again counts as success.
  EXPECT_TRUE(mMusic.LoadMusic(4, "music\\good"));
  mMusic.UnloadMusic(4);
  EXPECT_EQ(mMusic.FindTrack(4), nullptr);
}

TEST_F(MusicTrackTest, MusicResourcesNameTheirFiles) {
  Mount(KitTest::PakWriter().Add("music\\menu.ogg",
                                 KitTest::MakeOgg(1, 8000, KitTest::Sine(250, 8000, 8000, 900))));
  auto resources = std::make_shared<KitTest::SeededResourceManager>();
  resources->AddMusic("MUSIC_MENU", "music\\menu");
  // The manager is needed only while AddTrack turns the resource name into a path; afterwards the
  // id is enough.
  mRegistry.SetResourceManager(resources);
  const int id = mMusic.AddTrack("MUSIC_MENU");
  mRegistry.SetResourceManager(nullptr);
  ASSERT_GE(id, 100000);
  EXPECT_FLOAT_EQ(mMusic.GetMusicLength(id), 1.0f);
}

TEST_F(MusicTrackTest, WithoutADeviceNothingLoadsAndEverythingElseStillAnswers) {
  // A factory that returns null stands for a machine without sound.
  AudiereMusicInterface silent({}, [] { return std::shared_ptr<MusicDevice>(); });
  Mount(KitTest::PakWriter().Add("music\\menu.ogg",
                                 KitTest::MakeOgg(1, 8000, KitTest::Sine(250, 8000, 800, 900))));
  EXPECT_FALSE(silent.HasDevice());
  EXPECT_FALSE(silent.LoadMusic(1, "music\\menu"));
  auto resources = std::make_shared<KitTest::SeededResourceManager>();
  resources->AddMusic("MUSIC_MENU", "music\\menu");
  mRegistry.SetResourceManager(resources);
  // The resource is known and its file is in the archive, so -1 comes from the lack of a device.
  EXPECT_EQ(silent.AddTrack("MUSIC_MENU"), -1);
  mRegistry.SetResourceManager(nullptr);
  silent.PlayPlaylist();
  // No list of this name exists, and no track was loaded, so these calls must cope with having
  // nothing to act on.
  silent.SelectPlaylist("Menu");
  silent.StopPlaylist(true);
  silent.PauseAllMusic();
  silent.SetVolume(0.5f);
  silent.Update(1.0f);
  // The volume is kept even though there is nothing to apply it to.
  EXPECT_EQ(silent.GetVolume(), 0.5f);
  EXPECT_EQ(silent.GetCurrentTrack(), -1);
}

}  // namespace
}  // namespace Kit
