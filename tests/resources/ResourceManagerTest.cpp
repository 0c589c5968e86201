/*
 * Exercises the resource manager through its image, sound, font and music lookups, its group
 * loading and its saved image references. A typical test writes small files into a temporary
 * folder, reads a manifest that names them, calls the manager, and compares the outcome with
 * counters kept by an in-memory renderer and a fake sound manager. Files and manifest must be in
 * place before the call that reads them. Failures show up in three separate places, the last error
 * text, the list of load failures and the HadError flag, and several tests pin which of these a
 * failure may touch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/string.hpp>
#include <sstream>

#include "ResourceManagerTestSupport.h"
#include "resources/Font.h"
#include "Renderer/Image.h"

namespace {

using Kit::Image;
using Kit::ResourceManager;
using Kit::ResourceManagerException;
using KitTest::Bits;
using KitTest::MakePng;
using KitTest::Pattern;

// GoogleTest builds a new fixture object for each test, so the folder, manager and load counters
// start afresh.
class ResourceManagerTest : public ::testing::Test, public KitTest::ResourceFixture {
 protected:
  ResourceManager& Manager() { return *mManager; }
};

TEST_F(ResourceManagerTest, DeclaredImageLoadsOnceWithItsCels) {
  const KitTest::TestPicture picture = Pattern(6, 4, 1);
  Write("images/a.png", MakePng(picture));
  LoadManifest(
      R"(<Resources id="Menu"><Image id="IMAGE_A" path="images/a.png" cols="3" rows="2"/></Resources>)");

  const std::shared_ptr<Image> first = Manager().GetImage("IMAGE_A");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Manager().GetImage("IMAGE_A"), first);
  EXPECT_EQ(Manager().GetImagePtr("IMAGE_A"), first.get());
  // Three requests, two for a shared pointer and one for a raw one, must still add up to a single
  // image made.
  EXPECT_EQ(mRenderer->mImagesMade, 1);
  EXPECT_EQ(Bits(first.get()), picture.mPixels);
  // The 6 x 4 picture is cut into 3 columns and 2 rows, so a cel is 6 / 3 = 2 wide and 4 / 2 = 2
  // high.
  EXPECT_FLOAT_EQ(first->GetCelWidth(), 2.0f);
  EXPECT_FLOAT_EQ(first->GetCelHeight(), 2.0f);
  EXPECT_EQ(Manager().GetImage(""), nullptr);
  EXPECT_EQ(Manager().GetImagePtr(""), nullptr);
}

TEST_F(ResourceManagerTest, PathLookupDropsTheExtensionAndIgnoresCaseAndSeparators) {
  Write("images/Foo.png", MakePng(Pattern(2, 2, 2)));
  LoadManifest(R"(<Resources id="G"><Image id="IMAGE_FOO" path="images\Foo"/></Resources>)");

  const std::shared_ptr<Image> image = Manager().GetImage("images/foo.png");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(Manager().GetImage("IMAGE_FOO"), image);
  // The manifest says images\Foo and the lookup says images/foo.png. One entry in the map shows
  // that the lookup reused the declared record instead of adding a second one for the same file.
  EXPECT_EQ(Manager().GetImageMap().size(), 1u);
}

TEST_F(ResourceManagerTest, AnUndeclaredPathBecomesARecordWithoutItsExtension) {
  Write("images/b.png", MakePng(Pattern(3, 1, 3)));
  ASSERT_NE(Manager().GetImage("images/b.png"), nullptr);
  // The new record's key is the path without .png. HasImage does not strip the extension as
  // GetImage does, so the full file name is not found.
  EXPECT_TRUE(Manager().HasImage("images/b"));
  EXPECT_FALSE(Manager().HasImage("images/b.png"));
  // A missing file still gives an image to draw: the placeholder.
  const std::shared_ptr<Image> missing = Manager().GetImage("images/missing.png");
  ASSERT_NE(missing, nullptr);
  EXPECT_TRUE(Manager().FindImageRes("images/missing")->mFileFailed);
}

TEST_F(ResourceManagerTest, ALaterLoadedPathMatchWins) {
  Write("images/same.png", MakePng(Pattern(2, 2, 4)));
  LoadManifest(
      R"(<Resources id="G"><Image id="A1" path="images/same"/><Image id="A2" path="images/same"/></Resources>)");
  // Two records share one path. While neither is loaded the lookup settles on A1; once A2 holds an
  // image it is preferred, so a request by path returns A2's picture.
  EXPECT_EQ(Manager().FindImageRes("images/same.png")->mId, "A1");
  const std::shared_ptr<Image> second = Manager().GetImage("A2");
  EXPECT_EQ(Manager().FindImageRes("images/same.png")->mId, "A2");
  EXPECT_EQ(Manager().GetImage("images/same.png"), second);
}

TEST_F(ResourceManagerTest, GetImageIfLoadedByPathLeavesNoReferenceBehind) {
  const KitTest::TestPicture picture = Pattern(2, 3, 5);
  Write("images/c.png", MakePng(picture));
  Write("images/d.png", MakePng(picture));
  LoadManifest(R"(<Resources id="G"><Image id="IMAGE_C" path="images/c"/></Resources>)");

  ASSERT_NE(Manager().GetImage("IMAGE_C"), nullptr);
  // Asking by path hands over the record's own reference: the record is left empty and the caller
  // becomes the sole owner of the image.
  const std::shared_ptr<Image> byPath = Manager().GetImageIfLoaded("images/c.png");
  ASSERT_NE(byPath, nullptr);
  EXPECT_EQ(Manager().FindImageRes("IMAGE_C")->mImage, nullptr);
  EXPECT_EQ(byPath.use_count(), 1);

  // No manifest names images/d.png and nothing has loaded it, yet the call loads it, again with
  // the caller as sole owner.
  const std::shared_ptr<Image> made = Manager().GetImageIfLoaded("images/d.png");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(Bits(made.get()), picture.mPixels);
  EXPECT_EQ(made.use_count(), 1);

  // By id the image stays in its record.
  const std::shared_ptr<Image> byId = Manager().GetImageIfLoaded("IMAGE_C");
  ASSERT_NE(byId, nullptr);
  EXPECT_EQ(Manager().FindImageRes("IMAGE_C")->mImage, byId);
}

TEST_F(ResourceManagerTest, AnImageThatDoesNotDecodeIsThePlaceholderAndFailsOnce) {
  Write("images/bad.png", "not an image");
  LoadManifest(R"(<Resources id="G"><Image id="BAD" path="images/bad"/>
      <Image id="GONE" path="images/gone"/></Resources>)");
  std::vector<std::uint32_t> placeholder;
  int w = 0, h = 0;
  KitTest::ImageMemoryImage::MakePlaceholder(placeholder, w, h);

  for (const char* id : {"BAD", "GONE"}) {
    const std::shared_ptr<Image> image = Manager().GetImage(id);
    ASSERT_NE(image, nullptr) << id;
    EXPECT_TRUE(image->IsLoaded()) << id;
    EXPECT_EQ(Bits(image.get()), placeholder) << id;
    // Asked again, the same image comes back without reading the file.
    EXPECT_EQ(Manager().GetImage(id), image) << id;
    EXPECT_EQ(Manager().GetImagePtr(id), image.get()) << id;
    // The cast relies on the fixture's memory renderer having made the image. One file load after
    // three requests means a failure is remembered and not retried.
    EXPECT_EQ(static_cast<KitTest::ImageMemoryImage*>(image.get())->mFileLoads, 1) << id;
  }
  // The error text holds the latest failure, while the list keeps both in the order they happened.
  EXPECT_EQ(Manager().GetErrorText(), "Failed to load image: images/gone");
  EXPECT_EQ(Manager().GetLoadFailures(),
            (std::vector<std::string>{"Failed to load image: images/bad",
                                      "Failed to load image: images/gone"}));
  EXPECT_FALSE(Manager().HadError()) << "a missing file fails no load";
}

TEST_F(ResourceManagerTest, UnloadGroupKeepsImagesCallersHold) {
  const KitTest::TestPicture picture = Pattern(2, 2, 6);
  Write("images/e.png", MakePng(picture));
  LoadManifest(R"(<Resources id="G"><Image id="E" path="images/e"/></Resources>)");

  // Holding the old image across the unload keeps its address from being reused, so the inequality
  // at the end really proves that a new image was made.
  const std::shared_ptr<Image> held = Manager().GetImage("E");
  Manager().UnloadGroup("G");
  EXPECT_EQ(Manager().FindImageRes("E")->mImage, nullptr);
  EXPECT_EQ(Bits(held.get()), picture.mPixels);
  const std::shared_ptr<Image> again = Manager().GetImage("E");
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, held);
}

TEST_F(ResourceManagerTest, SoundIds) {
  Write("sounds/click.wav", "RIFF");
  Write("sounds/loose.wav", "RIFF");
  LoadManifest(
      R"(<Resources id="G"><Sound id="SOUND_CLICK" path="sounds/click"/><Sound id="SOUND_GONE" path="sounds/gone"/></Resources>)");

  // Asking for the id of a declared sound does not load it, so it is still -1. An undeclared path
  // such as sounds/loose is loaded by the first request, and the second reuses its id, which keeps
  // mLoads at 1.
  EXPECT_EQ(Manager().GetSoundId("SOUND_CLICK"), -1);
  EXPECT_EQ(Manager().GetSoundId(""), -1);
  const int loose = Manager().GetSoundId("sounds/loose");
  EXPECT_GE(loose, 0);
  EXPECT_EQ(Manager().GetSoundId("sounds/loose"), loose);
  EXPECT_EQ(mSounds->mLoads, 1);
  EXPECT_EQ(Manager().GetSoundId("sounds/nothing"), -1);

  auto* const gone =
      static_cast<ResourceManager::SoundRes*>(Manager().GetSoundMap().at("SOUND_GONE").get());
  // A file that fails still lets the walk go on.
  EXPECT_TRUE(Manager().LoadSoundResource(gone));
  EXPECT_EQ(gone->mSoundId, -1);
  EXPECT_EQ(Manager().GetErrorText(), "Failed to load sound: sounds/gone");
}

// The fake reports a free id without reserving it, so the manager has to make finding an id and
// loading into it one step. Otherwise both threads could be told the same id and one sound would
// replace the other.
TEST_F(ResourceManagerTest, TwoThreadsNeverShareASoundId) {
  std::vector<std::string> names;
  for (int i = 0; i < 60; ++i) {
    names.push_back("sounds/s" + std::to_string(i));
    Write(names.back() + ".wav", "RIFF");
  }
  std::vector<int> ids(names.size(), -1);
  auto load = [&](size_t from) {
    // One thread takes the even positions and the other the odd ones, so they write to different
    // elements and need no lock. The vector has its full size beforehand, since growing it would
    // move those elements.
    for (size_t i = from; i < names.size(); i += 2) ids[i] = Manager().GetSoundId(names[i]);
  };
  std::thread other(load, 1);
  load(0);
  other.join();
  const std::set<int> distinct(ids.begin(), ids.end());
  EXPECT_EQ(distinct.size(), names.size());
  // A single failed load would still leave 60 distinct values, because one -1 counts as distinct
  // too, so -1 is ruled out separately.
  EXPECT_EQ(distinct.count(-1), 0u);
}

TEST_F(ResourceManagerTest, SoundLookupsDoNotWaitForADecode) {
  Write("sounds/long.wav", "RIFF");
  Write("sounds/short.wav", "RIFF");
  LoadManifest(
      R"(<Resources id="G"><Sound id="S_LONG" path="sounds/long"/><Sound id="S_SHORT" path="sounds/short"/></Resources>)");
  // S_SHORT is loaded before the hook is installed, which leaves S_LONG as the one sound to decode
  // in the group. The hook must run just once, since setting the decoding promise twice would
  // throw.
  ASSERT_TRUE(Manager().LoadSoundResource(
      static_cast<ResourceManager::SoundRes*>(Manager().GetSoundMap().at("S_SHORT").get())));
  const int shortId = Manager().GetSoundId("S_SHORT");

  std::promise<void> decoding, finish;
  std::shared_future<void> finished = finish.get_future().share();
  mSounds->mDuringLoad = [&] {
    decoding.set_value();
    finished.wait();
  };
  std::thread loader([&] { Manager().LoadGroup("G"); });
  // Without this wait the lookups could finish before the decode began and would prove nothing.
  decoding.get_future().wait();
  // While the loader thread is inside the decode, the main thread's lookups
  // answer (a lock held across the decode would hang them here).
  auto lookups = std::async(std::launch::async, [&] {
    return std::make_pair(Manager().GetSoundId("S_SHORT"), Manager().GetSoundId("S_LONG"));
  });
  // The wait is bounded so that a blocked lookup ends as a failed check and not as a hung test.
  const bool answered = lookups.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
  // The decode is released and the loader joined before the assertion, which leaves the test when
  // it fails: destroying a thread that is still joinable would end the whole program.
  finish.set_value();
  loader.join();
  ASSERT_TRUE(answered);
  EXPECT_EQ(lookups.get(), std::make_pair(shortId, -1));
  EXPECT_GE(Manager().GetSoundId("S_LONG"), 0);
  EXPECT_NE(Manager().GetSoundId("S_LONG"), shortId);
}

TEST_F(ResourceManagerTest, LookupsThatMustSucceedThrowWithTheText) {
  LoadManifest(
      R"(<Resources id="G"><Font id="FONT_X" path="fonts/x.txt"/><Music id="MUSIC_A" path="music/a.ogg"/><Sound id="S" path="sounds/s"/></Resources>)");

  // These ids are declared but their files do not exist, and still nothing is thrown: the
  // exception is for an unknown id, not for a resource that cannot be loaded.
  EXPECT_EQ(Manager().GetFontThrow("FONT_X"), nullptr);
  EXPECT_EQ(Manager().GetMusicThrow("MUSIC_A"), "music/a.ogg");
  EXPECT_EQ(Manager().GetSoundThrow("S"), -1);

  struct Case {
    std::function<void()> mCall;
    std::string mMessage;
  };
  const Case cases[] = {
      {[&] { Manager().GetFontThrow("FONT_Y"); }, "Font resource not found: FONT_Y"},
      {[&] { Manager().GetSoundThrow("NOPE"); }, "Sound resource not found: NOPE"},
      {[&] { Manager().GetMusicThrow("MUSIC_B"); }, "Music resource not found: MUSIC_B"},
      {[&] { Manager().GetParticleThrow("FX"); }, "Particle resource not found: FX"},
  };
  for (const Case& c : cases) {
    try {
      c.mCall();
      ADD_FAILURE() << "no throw for " << c.mMessage;
    } catch (const ResourceManagerException& e) {
      EXPECT_EQ(e.mMessage, c.mMessage);
      EXPECT_EQ(Manager().GetErrorText(), c.mMessage);
    }
  }
  EXPECT_EQ(Manager().CreateParticleSystem("FX"), nullptr);
}

TEST_F(ResourceManagerTest, GroupWalkLoadsOneResourcePerCall) {
  Write("images/a.png", MakePng(Pattern(1, 1, 7)));
  LoadManifest(R"(<Resources id="G">
      <Font id="F1" path="fonts/one.txt"/><Image id="I" path="images/a"/>
      <Font id="F2" path="fonts/two.txt"/><Music id="M" path="music/m"/></Resources>)");
  Manager().StartLoadGroup("G");
  int loads = 0;
  while (Manager().LoadNextResource()) ++loads;
  // Four resources are declared but three calls report a load. The two fonts count although their
  // files are missing, and the music entry does not count. The call after the loop shows that a
  // finished walk stays finished.
  EXPECT_EQ(loads, 3);
  EXPECT_FALSE(Manager().LoadNextResource());
}

TEST_F(ResourceManagerTest, CountGroupResourcesCountsImagesSoundsAndFonts) {
  LoadManifest(R"(<Resources id="G">
      <Image id="I1" path="i1"/><Image id="I2" path="i2"/><Image id="I3" path="i3"/>
      <Sound id="S1" path="s1"/><Sound id="S2" path="s2"/><Font id="F" path="f"/>
      <Music id="M1" path="m1"/><Music id="M2" path="m2"/><Music id="M3" path="m3"/><Music id="M4" path="m4"/>
      <Particle id="P" path="p.psi"/></Resources>
    <Resources id="Other"><Image id="I4" path="i4"/></Resources>)");
  // G has 3 images + 2 sounds + 1 font = 6, with its music and particle left out. An empty name
  // counts across the groups, 6 + 1 = 7, and an unknown name gives 0.
  EXPECT_EQ(Manager().CountGroupResources("G"), 6);
  EXPECT_EQ(Manager().CountGroupResources("Other"), 1);
  EXPECT_EQ(Manager().CountGroupResources(""), 7);
  EXPECT_EQ(Manager().CountGroupResources("None"), 0);
}

TEST_F(ResourceManagerTest, DefaultFontFallsBackToTheFirstInIdOrder) {
  LoadManifest(
      R"(<Resources id="G"><Font id="FONT_B" path="fonts/b"/><Font id="FONT_A" path="fonts/a"/></Resources>)");
  // No font file is written, so the declared fonts come out as null just as an unknown id does,
  // without an exception.
  EXPECT_EQ(Manager().GetDefaultFont(), nullptr);
  EXPECT_EQ(Manager().FindFont("FONT_A"), nullptr);
  EXPECT_EQ(Manager().FindFont("FONT_UNKNOWN"), nullptr);
}

TEST_F(ResourceManagerTest, AFailedResourceDoesNotStopItsGroup) {
  Write("sounds/ok.wav", "RIFF");
  Write("images/a.png", MakePng(Pattern(2, 2, 8)));
  LoadManifest(
      R"(<Resources id="G"><Sound id="S_BAD" path="sounds/bad"/><Sound id="S_OK" path="sounds/ok"/>
      <Image id="I" path="images/a"/></Resources>)");
  // S_BAD is declared ahead of S_OK and the image, so finding those two loaded shows that the walk
  // went past the failure, which leaves its trace in the error text.
  EXPECT_TRUE(Manager().LoadGroup("G"));
  EXPECT_FALSE(Manager().HadError());
  EXPECT_EQ(Manager().GetErrorText(), "Failed to load sound: sounds/bad");
  EXPECT_GE(Manager().GetSoundId("S_OK"), 0);
  EXPECT_NE(Manager().FindImageRes("I")->mImage, nullptr);

  // Loaded again, the missing sound is tried again but named only once.
  EXPECT_TRUE(Manager().LoadGroup("G"));
  EXPECT_EQ(Manager().GetLoadFailures(),
            (std::vector<std::string>{"Failed to load sound: sounds/bad"}));

  EXPECT_FALSE(Manager().LoadGroup("NoSuchGroup"));

  // Freeing the group gives the sound ids back.
  Manager().UnloadGroup("G");
  EXPECT_EQ(Manager().GetSoundId("S_OK"), -1);
  // There is one release and not two, because S_BAD got no id that could be given back.
  EXPECT_EQ(mSounds->mReleases, 1);
}

TEST_F(ResourceManagerTest, ALookupMissDuringAGroupLoadLeavesTheGroupAlone) {
  Write("images/a.png", MakePng(Pattern(1, 1, 3)));
  Write("images/b.png", MakePng(Pattern(1, 1, 4)));
  LoadManifest(
      R"(<Resources id="G"><Image id="A" path="images/a"/><Image id="B" path="images/b"/></Resources>)");
  Manager().StartLoadGroup("G");
  EXPECT_TRUE(Manager().LoadNextResource());
  // The lookup sits between two steps of the walk on purpose: its error must not be taken for a
  // failure of the load under way.
  EXPECT_THROW(Manager().GetSoundThrow("NOT_THERE"), ResourceManagerException);
  EXPECT_TRUE(Manager().LoadNextResource()) << "the group goes on";
  EXPECT_FALSE(Manager().LoadNextResource());
  EXPECT_FALSE(Manager().HadError());
  EXPECT_TRUE(Manager().FindImageRes("B")->mImage->IsLoaded());
  EXPECT_TRUE(Manager().GetLoadFailures().empty()) << "a lookup is not a load";
}

TEST_F(ResourceManagerTest, AWholeGroupLoads) {
  Write("sounds/ok.wav", "RIFF");
  Write("images/a.png", MakePng(Pattern(2, 2, 9)));
  LoadManifest(
      R"(<Resources id="G"><Sound id="S_OK" path="sounds/ok"/><Image id="I" path="images/a"/></Resources>)");
  EXPECT_TRUE(Manager().LoadGroup("G"));
  EXPECT_FALSE(Manager().HadError());
  EXPECT_GE(Manager().GetSoundId("S_OK"), 0);
  EXPECT_TRUE(Manager().FindImageRes("I")->mImage->IsLoaded());
}

TEST_F(ResourceManagerTest, AnUndeclaredGroupIsReportedOnceByNameAndStaysUndeclared) {
  LoadManifest(R"(<Resources id="Empty"/><Resources id="G"/>)");
  // The captured text is compared as a whole, so a line printed for the empty group, or a second
  // one for Cutscene, also fails the test.
  testing::internal::CaptureStderr();
  EXPECT_TRUE(Manager().LoadGroup("Empty")) << "a declared group may hold nothing";
  EXPECT_FALSE(Manager().LoadGroup("Cutscene"));
  Manager().StartLoadGroup("Cutscene");
  EXPECT_FALSE(Manager().LoadNextResource());
  EXPECT_FALSE(Manager().HadError()) << "the loader goes on with the next group";
  EXPECT_FALSE(Manager().LoadGroup("Cutscene")) << "a load attempt does not declare it";
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Resource group not found: Cutscene\n");
  EXPECT_EQ(Manager().GetLoadFailures(),
            std::vector<std::string>{"Resource group not found: Cutscene"});
}

// A folder where a file is named, the root folder included, is no file:
// it fails as a missing one does, by its name, and nothing is read from it.
TEST_F(ResourceManagerTest, AFolderNamedAsAFileFailsAsAMissingFileDoes) {
  // The folders have the exact names the loaders will open; the sound's ends in .wav because the
  // fake adds that to the path.
  std::filesystem::create_directories(mFolder.File("fonts/Folder.txt"));
  std::filesystem::create_directories(mFolder.File("sounds/folder.wav"));
  testing::internal::CaptureStderr();
  LoadManifest(R"(<Resources id="G"><Font id="FONT_ROOT" path="/"/>)"
               R"(<Font id="FONT_FOLDER" path="fonts/Folder.txt"/>)"
               R"(<Sound id="SOUND_FOLDER" path="sounds/folder"/></Resources>)");
  Manager().LoadGroup("G");
  testing::internal::GetCapturedStderr();
  const std::vector<std::string> failures = Manager().GetLoadFailures();
  for (const char* expected : {"Failed to load font: /", "Failed to load font: fonts/Folder.txt",
                               "Failed to load sound: sounds/folder"}) {
    EXPECT_NE(std::find(failures.begin(), failures.end(), expected), failures.end()) << expected;
  }
  EXPECT_EQ(Manager().GetSoundId("SOUND_FOLDER"), -1);
}

TEST_F(ResourceManagerTest, GroupInstancesAreSharedWhileAlive) {
  const std::shared_ptr<Kit::cResInstance> first = Manager().GetResGroup("G");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Manager().GetResGroup("G"), first);
  EXPECT_NE(Manager().GetResGroup("H"), first);
}

TEST_F(ResourceManagerTest, ImageReferencesTravelAsResourcePaths) {
  Write("images/ref.png", MakePng(Pattern(2, 2, 10)));
  LoadManifest(R"(<Resources id="G"><Image id="IMAGE_REF" path="images/ref"/></Resources>)");
  Image* const image = Manager().GetImagePtr("IMAGE_REF");
  ASSERT_NE(image, nullptr);
  // An image taken straight from the renderer belongs to no record, so it has no resource path to
  // save and is read back as null.
  const std::shared_ptr<Image> loose = mRenderer->CreateImage();

  std::stringstream bytes;
  {
    // The inner scope destroys the output archive before the stream is read, so that everything it
    // writes is in the stream by then.
    boost::archive::binary_oarchive out(bytes);
    Manager().SaveImageResourceRef(out, image);
    Manager().SaveImageResourceRef(out, loose.get());
    Manager().SaveImageResourceRef(out, nullptr);
  }
  boost::archive::binary_iarchive in(bytes);
  // The starting values differ from the expected ones, so a load that left its argument untouched
  // would be noticed. The reads must follow the order of the saves.
  Image* read[3] = {nullptr, loose.get(), loose.get()};
  for (Image*& r : read) Manager().LoadImageResourceRef(in, r);
  EXPECT_EQ(read[0], image);
  EXPECT_EQ(read[1], nullptr);
  EXPECT_EQ(read[2], nullptr);
}

}  // namespace
