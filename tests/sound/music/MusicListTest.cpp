// Music lists: scene files whose root's children are play lists, read into
// the music interface with their options, tracks and repeat counts.
#include "sound/music/AudiereMusicInterface.h"

#include "support/SeededResources.h"
#include "support/SoundMaker.h"
#include "support/TempFolder.h"
#include "support/TextFiles.h"
#include "support/TestRegistry.h"

#include "app/core/System.h"
#include "clip/Scene.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/MusicDevice.h"

#include <gtest/gtest.h>

namespace Kit {
namespace {

class MusicListTest : public ::testing::Test {
 protected:
  // The resource manager the code under test finds.
  KitTest::TestRegistry mRegistry;
  MusicListTest() {
    const std::string ogg = KitTest::MakeOgg(1, 8000, KitTest::Sine(300, 8000, 8000, 9000));
    for (const char* name : {"a.ogg", "b.ogg"})
      EXPECT_TRUE(KitTest::WriteFileBytes(mFolder.File(name), ogg));
    mResources->AddMusic("MUSIC_A", mFolder.File("a"));
    mResources->AddMusic("MUSIC_B", mFolder.File("b"));
    mResources->AddMusic("MUSIC_GONE", mFolder.File("gone"));
    mRegistry.SetResourceManager(mResources);
    Scene::SetLoadErrorRecorder(
        [this](const SceneLoadError& error) { mSceneErrors.push_back(error.mMessage); });
  }
  ~MusicListTest() override {
    Scene::SetLoadErrorRecorder({});
    mRegistry.SetResourceManager(nullptr);
  }

  std::string WriteList(const std::string& name, const std::string& root) {
    const std::string path = mFolder.File(name);
    EXPECT_TRUE(KitTest::WriteFileBytes(path, "<scene><root>" + root + "</root></scene>"));
    return path;
  }

  KitTest::TempFolder mFolder;
  std::shared_ptr<KitTest::SeededResourceManager> mResources =
      std::make_shared<KitTest::SeededResourceManager>();
  std::shared_ptr<Mixer> mMixer = std::make_shared<Mixer>(8000);
  AudiereMusicInterface mMusic{{}, [this] { return std::make_shared<MusicDevice>(mMixer); }};
  std::vector<std::string> mSceneErrors;
};

TEST_F(MusicListTest, EachRootChildIsAListOfOptionsAndTracks) {
  testing::internal::CaptureStderr();
  mMusic.LoadMusicList(WriteList("list.xml", R"(
      <clip name="Menu">
        <clip name="MUSIC_A" transx="2.7" transy="5"/>
        <clip name="MUSIC_GONE"/>
        <clip name="MUSIC_B" transx="3" transy="1"/>
        <clip name="MUSIC_A"/>
      </clip>
      <clip name="Cutscene"><clip name="InOrder"/><clip name="NoFade"/><clip name="MakePause"/></clip>
      <clip name="InGameMenu"><clip name="inorder"/><clip name="Nofade"/></clip>
      <clip name="Quiet"><clip name="Inorder"/><clip name="nofade"/><clip name="makepause"/></clip>)"));
  testing::internal::GetCapturedStderr();
  const auto& lists = mMusic.GetPlaylists();
  ASSERT_EQ(lists.size(), 4u);

  const Playlist& menu = lists.at("Menu");
  EXPECT_EQ(menu.mName, "Menu");
  EXPECT_TRUE(menu.mShuffle);
  EXPECT_TRUE(menu.mFade);
  EXPECT_FALSE(menu.mMakePause);
  // A clip names its resource once per scene level: the second MUSIC_A is
  // refused by the loader as a sibling of the same name.
  ASSERT_EQ(menu.mEntries.size(), 2u);
  EXPECT_EQ(menu.mEntries[0].mMinRepeats, 2);
  EXPECT_EQ(menu.mEntries[0].mMaxRepeats, 5);
  EXPECT_EQ(menu.mEntries[1].mMinRepeats, 3);
  EXPECT_EQ(menu.mEntries[1].mMaxRepeats, 3);
  EXPECT_NE(menu.mEntries[0].mTrackId, menu.mEntries[1].mTrackId);
  for (const PlaylistEntry& entry : menu.mEntries) {
    EXPECT_GE(entry.mTrackId, 100000);
    EXPECT_FLOAT_EQ(mMusic.GetMusicLength(entry.mTrackId), 1.0f);
  }

  for (const char* name : {"Cutscene", "InGameMenu", "Quiet"}) {
    SCOPED_TRACE(name);
    const Playlist& list = lists.at(name);
    EXPECT_TRUE(list.mEntries.empty());
    EXPECT_FALSE(list.mShuffle);
    EXPECT_FALSE(list.mFade);
  }
  EXPECT_TRUE(lists.at("Cutscene").mMakePause);
  // Only "MakePause" itself is the pause option; "makepause" is taken as a
  // music resource, which doesn't exist.
  EXPECT_FALSE(lists.at("Quiet").mMakePause);
  EXPECT_TRUE(mSceneErrors.empty());
}

TEST_F(MusicListTest, ASecondListReplacesOneOfTheSameNameAndATrackIsLoadedPerListing) {
  mMusic.LoadMusicList(WriteList("first.xml", R"(<clip name="Menu"><clip name="MUSIC_A"/></clip>
                                                 <clip name="Game"><clip name="MUSIC_A"/></clip>)"));
  mMusic.LoadMusicList(WriteList("second.xml", R"(<clip name="Menu"><clip name="MUSIC_B"/>
                                                  <clip name="InOrder"/></clip>)"));
  const auto& lists = mMusic.GetPlaylists();
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_FALSE(lists.at("Menu").mShuffle);
  ASSERT_EQ(lists.at("Menu").mEntries.size(), 1u);
  ASSERT_EQ(lists.at("Game").mEntries.size(), 1u);
  EXPECT_NE(lists.at("Menu").mEntries[0].mTrackId, lists.at("Game").mEntries[0].mTrackId);

  mMusic.SelectPlaylist("Menu");
  EXPECT_EQ(mMusic.GetCurrentTrack(), lists.at("Menu").mEntries[0].mTrackId);
  EXPECT_TRUE(mMusic.IsPlaying(mMusic.GetCurrentTrack()));
}

TEST_F(MusicListTest, AListThatDoesNotLoadIsReportedAndNothingIsThrown) {
  mMusic.LoadMusicList(mFolder.File("missing.xml"));
  mMusic.LoadMusicList(WriteList("scene.xml", "</scene>"));
  ASSERT_TRUE(KitTest::WriteFileBytes(mFolder.File("wrong.xml"), "<Scene><root/></Scene>"));
  mMusic.LoadMusicList(mFolder.File("wrong.xml"));
  EXPECT_TRUE(mMusic.GetPlaylists().empty());
  // The file that can't be opened and the wrong root element are named by
  // the scene loader; the broken file ends its read with the parser's own
  // failure.
  ASSERT_EQ(mSceneErrors.size(), 2u);
  EXPECT_NE(mSceneErrors[0].find("missing.xml"), std::string::npos);
  EXPECT_NE(mSceneErrors[1].find("'Scene'"), std::string::npos);
}

}  // namespace
}  // namespace Kit
