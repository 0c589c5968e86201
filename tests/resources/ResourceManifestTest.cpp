/*
 * Checks how manifest XML becomes resource records, and which message a faulty manifest leaves
 * behind. A test writes the XML into a temporary folder, has a resource manager read it, and then
 * looks into the manager's maps per kind and its group lists. The manager keeps its records, path
 * prefix and id prefix from one manifest to the next, so tests that load several files depend on
 * the order of the loads, and the table of errors uses a new manager per case. Error texts are
 * compared in full, with line number and file name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/ResourceManager.h"
#include "support/TempFolder.h"
#include "support/TextFiles.h"

namespace {

using Kit::ResourceManager;

class ResourceManifestTest : public ::testing::Test {
 protected:
  // Writes the text as m.xml in the working folder and reads it.
  bool Load(const std::string& text, const std::string& name = "m.xml") {
    KitTest::WriteFileBytes(mFolder.File(name), text);
    return mManager.LoadResourceManifest(name);
  }

  // Gives null both when the id is absent and when the record is of another type. The map keeps
  // ownership, so the pointer is good as long as the record stays there.
  template <typename Record>
  Record* Find(const ResourceManager::ResMap& map, const std::string& id) {
    const auto it = map.find(id);
    return it == map.end() ? nullptr : dynamic_cast<Record*>(it->second.get());
  }

  // Returns the ids in the order the group holds them. An unknown group and an empty one both give
  // an empty list.
  std::vector<std::string> GroupIds(const std::string& group) {
    std::vector<std::string> ids;
    const auto it = mManager.GetGroupLists().find(group);
    if (it == mManager.GetGroupLists().end()) return ids;
    for (const ResourceManager::BaseRes* record : it->second) ids.push_back(record->mId);
    return ids;
  }

  KitTest::TempFolder mFolder{true};
  ResourceManager mManager;
};

TEST_F(ResourceManifestTest, EachErrorStopsTheManifestWithItsMessageLineAndFile) {
  struct Case {
    const char* name;
    std::string text;
    std::string error;
  };
  const std::string head = "<ResourceManifest>\n<Resources id=\"Menu\">\n";
  const std::vector<Case> cases = {
      {"empty file", "",
       "ResourceManager::Expecting ResourceManifest tag on Line 1 in File 'm.xml'"},
      {"comments only", "<!-- one -->\n<!-- two -->\n",
       "ResourceManager::Expecting ResourceManifest tag on Line 3 in File 'm.xml'"},
      {"section without id",
       "<ResourceManifest>\n<Resources id=\"A\">\n</Resources>\n<Resources>\n",
       "ResourceManager::No id specified in section Resources. on Line 4 in File 'm.xml'"},
      {"section with an empty id", "<ResourceManifest>\n<Resources id=\"\">\n",
       "ResourceManager::No id specified in section Resources. on Line 2 in File 'm.xml'"},
      {"other tag in the root", "<ResourceManifest>\n<Group id=\"A\">\n",
       "ResourceManager::Invalid Section 'Group' on Line 2 in File 'm.xml'"},
      {"unknown element", head + "<Bitmap path=\"a.png\"/>\n",
       "ResourceManager::Invalid Section 'Bitmap' on Line 3 in File 'm.xml'"},
      {"text in a section", head + "word\n",
       "ResourceManager::Element Not Expected '' on Line 4 in File 'm.xml'"},
      {"element with a child", head + "<Image path=\"a.png\"><Cel/></Image>\n",
       "ResourceManager::Unexpected element found. on Line 3 in File 'm.xml'"},
      {"no path", head + "<Sound id=\"SOUND_A\"/>\n",
       "ResourceManager::No path specified. on Line 3 in File 'm.xml'"},
      {"duplicate id", head + "<Image path=\"a.png\"/>\n<Image path=\"other/a.jpg\"/>\n",
       "ResourceManager::Resource already defined. on Line 4 in File 'm.xml'"},
      {"file cut short inside a tag", head + "<Image path=\"a.png\"",
       "ResourceManager::XML syntax error on Line 3 in File 'm.xml'"},
      {"animation type in upper case", head + "<Image path=\"a.png\" anim=\"LOOP\"/>\n",
       "ResourceManager::Invalid animation type. on Line 3 in File 'm.xml'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new manager per case keeps records and prefixes of one faulty manifest from changing the
    // outcome of the next.
    ResourceManager manager;
    KitTest::WriteFileBytes(mFolder.File("m.xml"), c.text);
    EXPECT_FALSE(manager.LoadResourceManifest("m.xml"));
    EXPECT_TRUE(manager.HadError());
    EXPECT_EQ(manager.GetErrorText(), c.error);
  }
}

TEST_F(ResourceManifestTest, AMissingFileIsAFailureThatNamesIt) {
  EXPECT_FALSE(mManager.LoadResourceManifest("properties/none.xml"));
  // No file was opened, so the message carries the name in its own text and has no "in File"
  // ending.
  EXPECT_EQ(mManager.GetErrorText(),
            "ResourceManager::Resource file not found: properties/none.xml on Line 1");
}

TEST_F(ResourceManifestTest, AnErrorKeepsTheRecordsBeforeItAndReadsNothingAfter) {
  EXPECT_FALSE(
      Load("<ResourceManifest><Resources id=\"Menu\">"
           "<Image path=\"a.png\"/><Image id=\"a\" path=\"b.png\"/><Image path=\"c.png\"/>"
           "</Resources></ResourceManifest>"));
  // The second image's explicit id "a" collides with the default id taken from a.png. The first
  // record keeps its path, and c.png is not reached.
  EXPECT_EQ(Find<ResourceManager::ImageRes>(mManager.GetImageMap(), "a")->mPath, "a.png");
  EXPECT_EQ(Find<ResourceManager::ImageRes>(mManager.GetImageMap(), "c"), nullptr);
  EXPECT_EQ(GroupIds("Menu"), (std::vector<std::string>{"a"}));
}

TEST_F(ResourceManifestTest, AnUnreadableParticleIsReportedButTheRestIsRead) {
  // A missing effect is no reason to stop the game.
  EXPECT_TRUE(
      Load("<ResourceManifest>\n<Resources id=\"Fx\">\n<Particle id=\"PARTICLE_HINT\" "
           "path=\"fx/hint.psi\"/>\n"
           "<Sound path=\"s.ogg\"/>\n</Resources>\n</ResourceManifest>\n"));
  // The load succeeds and yet leaves an error text, so the text alone does not mean that the
  // manifest was refused.
  EXPECT_EQ(mManager.GetErrorText(),
            "ResourceManager::Particle file not found on Line 3 in File 'm.xml'");
  const auto* particle =
      Find<ResourceManager::ParticleRes>(mManager.GetParticleMap(), "PARTICLE_HINT");
  ASSERT_NE(particle, nullptr);
  EXPECT_EQ(particle->mKind, ResourceManager::KindParticle);
  EXPECT_FALSE(particle->mTemplate);
  EXPECT_NE(Find<ResourceManager::SoundRes>(mManager.GetSoundMap(), "s"), nullptr);
}

TEST_F(ResourceManifestTest, RecordsTakePrefixesDefaultIdsAndTheirGroupWithFontsFirst) {
  ASSERT_TRUE(Load(R"(<?xml version="1.0"?>
<!-- the menu -->
<ResourceManifest>
  <Resources id="Menu">
    <SetDefaults path="images\" idprefix="IMAGE_"/>
    <Image path="menu/button.png" rows="2" cols="3" W="40.5" H="20" HotSpotX="4" HotSpotY="-2" pcOnly="true"
           iPhoneSpecific="1" iPhoneScale="0.5"/>
    <Image id="BACK" path="back.jpg"></Image>
    <Font id="FONT_A" path="fonts/a.txt" corScaleX="1.5" upper="TRUE" correctCharWidths="1"/>
    <Font id="FONT_B" path="fonts/b.txt"/>
    <SetDefaults path="" idprefix="SOUND_"/>
    <Sound path="sounds\click.ogg"/>
    <Sound id="BACK" path="back.wav"/>
    <Music id="THEME" path="music/theme.ogg"/>
  </Resources>
  <Resources id="Game">
    <Image path="dir.d/noext"/>
  </Resources>
</ResourceManifest>
)"));
  EXPECT_EQ(mManager.GetErrorText(), "");

  const auto* button = Find<ResourceManager::ImageRes>(mManager.GetImageMap(), "IMAGE_button");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->mPath, "images/menu/button.png");
  EXPECT_EQ(button->mGroup, "Menu");
  EXPECT_EQ(button->mKind, ResourceManager::KindImage);
  EXPECT_EQ(button->mRows, 2);
  EXPECT_EQ(button->mCols, 3);
  EXPECT_FLOAT_EQ(button->mWidth, 40.5f);
  EXPECT_FLOAT_EQ(button->mHeight, 20.0f);
  EXPECT_EQ(button->mHotSpotX, 4);
  EXPECT_EQ(button->mHotSpotY, -2);
  EXPECT_TRUE(button->mPCOnly);
  EXPECT_TRUE(button->mIPhoneSpecific);
  EXPECT_FLOAT_EQ(button->mIPhoneScale, 0.5f);
  // Without an anim attribute the image counts as one cel, although 2 rows x 3 columns were
  // declared.
  EXPECT_EQ(button->mAnimInfo.mAnimType, Kit::AnimNone);
  EXPECT_EQ(button->mAnimInfo.mNumCels, 1);

  const auto* back = Find<ResourceManager::ImageRes>(mManager.GetImageMap(), "IMAGE_BACK");
  ASSERT_NE(back, nullptr);
  EXPECT_FLOAT_EQ(back->mWidth, -1.0f);
  EXPECT_FLOAT_EQ(back->mIPhoneScale, 0.46875f);

  // The prefixes apply across kinds, so a font declared after them gets IMAGE_ and images/ as
  // well.
  const auto* font = Find<ResourceManager::FontRes>(mManager.GetFontMap(), "IMAGE_FONT_A");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->mPath, "images/fonts/a.txt");
  EXPECT_FLOAT_EQ(font->mCorScaleX, 1.5f);
  EXPECT_FLOAT_EQ(font->mCorScaleY, 1.0f);
  // Flags accept "TRUE" and "1" as well as "true", and one that is not given is false.
  EXPECT_TRUE(font->mUpper);
  EXPECT_FALSE(font->mFiltering);
  EXPECT_TRUE(font->mCorrectCharWidths);

  // An empty SetDefaults path clears the path prefix.
  const auto* click = Find<ResourceManager::SoundRes>(mManager.GetSoundMap(), "SOUND_click");
  ASSERT_NE(click, nullptr);
  // With the prefix cleared, the path keeps its backslash as written; turning slashes round
  // applies to the prefix.
  EXPECT_EQ(click->mPath, "sounds\\click.ogg");
  EXPECT_EQ(click->mSoundId, -1);
  // Ids are unique per kind only.
  EXPECT_NE(Find<ResourceManager::SoundRes>(mManager.GetSoundMap(), "SOUND_BACK"), nullptr);
  ASSERT_NE(Find<ResourceManager::BaseRes>(mManager.GetMusicMap(), "SOUND_THEME"), nullptr);
  EXPECT_EQ(mManager.GetMusicMap().at("SOUND_THEME")->mKind, ResourceManager::KindMusic);

  // The prefixes of one section still hold in the next.
  EXPECT_NE(Find<ResourceManager::ImageRes>(mManager.GetImageMap(), "SOUND_noext"), nullptr);
  // The path dir.d/noext gives the id part "noext", so the dot in the folder name is not taken for
  // the start of an extension.
  EXPECT_EQ(mManager.GetImageMap().at("SOUND_noext")->mGroup, "Game");

  // A font goes to the front of the list when it is read, so FONT_B, declared after FONT_A, ends
  // up before it. The other kinds keep their declared order.
  EXPECT_EQ(GroupIds("Menu"),
            (std::vector<std::string>{"IMAGE_FONT_B", "IMAGE_FONT_A", "IMAGE_button", "IMAGE_BACK",
                                      "SOUND_click", "SOUND_BACK", "SOUND_THEME"}));
}

TEST_F(ResourceManifestTest, DefaultsCarryOverToTheNextManifestAndBothSlashFormsGiveOnePrefix) {
  ASSERT_TRUE(Load(
      "<ResourceManifest><Resources id=\"A\"><SetDefaults path=\"images/\" idprefix=\"IMG_/\"/>"
      "<Image path=\"x.png\"/></Resources></ResourceManifest>",
      "one.xml"));
  ASSERT_TRUE(
      Load("<ResourceManifest><Resources id=\"B\"><Image path=\"y.png\"/>"
           "<SetDefaults path=\"images\"/><Image path=\"z.png\"/></Resources></ResourceManifest>",
           "two.xml"));
  // "images/" and "images" both give the prefix images/, and "IMG_/" loses its slash. y.png comes
  // before the second file's SetDefaults and so uses the first file's values; z.png keeps IMG_
  // because that SetDefaults changes just the path.
  EXPECT_EQ(mManager.GetImageMap().at("IMG_x")->mPath, "images/x.png");
  EXPECT_EQ(mManager.GetImageMap().at("IMG_y")->mPath, "images/y.png");
  EXPECT_EQ(mManager.GetImageMap().at("IMG_z")->mPath, "images/z.png");
  EXPECT_EQ(mManager.GetImageMap().at("IMG_y")->mGroup, "B");
}

TEST_F(ResourceManifestTest, AWrongRootIsRecordedAndItsContentStillRead) {
  EXPECT_FALSE(
      Load("<Manifest>\n<Resources id=\"A\"><Image path=\"x.png\"/></Resources>\n</Manifest>\n"));
  EXPECT_EQ(mManager.GetErrorText(),
            "ResourceManager::Expecting ResourceManifest tag on Line 1 in File 'm.xml'");
  // A wrong root makes the load return false, but unlike the other errors it does not stop the
  // reading.
  EXPECT_NE(Find<ResourceManager::ImageRes>(mManager.GetImageMap(), "x"), nullptr);
}

TEST_F(ResourceManifestTest, AnimationAttributesGiveCelsDelaysAndTotals) {
  struct Case {
    const char* attributes;
    int numCels;
    std::vector<std::int32_t> delays;
    std::vector<std::int32_t> frameMap;
    int total;
  };
  // Ping-pong runs forward and back without repeating the ends: 4 cels give 0,1,2,3,2,1. With a
  // frame delay of 2 and a pong delay of 5 at the turn, the total is 5 x 2 + 5 = 15. The begin and
  // end delays replace the first and last cel's delay: 10 + 1 + 20 = 31. In "5,,7,9" the blank
  // entry becomes 1 and the fourth is dropped for 3 cels: 5 + 1 + 7 = 13. An equal delay needs no
  // table: 3 x 4 = 12.
  const std::vector<Case> cases = {
      {R"(cols="4" anim="pingpong")", 6, {}, {0, 1, 2, 3, 2, 1}, 6},
      {R"(cols="4" anim="pingpong" pongdelay="5" framedelay="2")",
       6,
       {2, 2, 2, 5, 2, 2},
       {0, 1, 2, 3, 2, 1},
       15},
      {R"(cols="3" anim="once" begindelay="10" enddelay="20")", 3, {10, 1, 20}, {}, 31},
      {R"(rows="2" cols="3" anim="loop" framemap="0,2,1")", 3, {}, {0, 2, 1}, 3},
      {R"(cols="3" anim="loop" framedelay="4")", 3, {}, {}, 12},
      {R"(cols="3" anim="loop" framedelay="0" perframedelay="5,,7,9")", 3, {5, 1, 7}, {}, 13},
      {R"(cols="2" anim="loop" framemap="")", 1, {}, {0}, 1},
      {R"(rows="0" anim="once" framedelay="3")", 1, {}, {}, 3},
      {R"(cols="4" anim="none" framemap="0,1")", 1, {}, {}, 0},
      // Delays that add up past an int are held at the largest int.
      {R"(cols="3" anim="loop" perframedelay="2147483647,2147483647,5")",
       3,
       {2147483647, 2147483647, 5},
       {},
       2147483647},
      {R"(cols="1000" anim="loop" framedelay="2147483647")", 1000, {}, {}, 2147483647},
  };
  int index = 0;
  std::string body = "<ResourceManifest><Resources id=\"A\">";
  for (const Case& c : cases)
    body += "<Image id=\"I" + std::to_string(index++) + "\" path=\"a.png\" " + c.attributes + "/>";
  ASSERT_TRUE(Load(body + "</Resources></ResourceManifest>"));

  // The counter restarts so that the ids I0, I1 and so on meet the same cases they were written
  // for.
  index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    const auto* record =
        Find<ResourceManager::ImageRes>(mManager.GetImageMap(), "I" + std::to_string(index++));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->mAnimInfo.mNumCels, c.numCels);
    EXPECT_EQ(record->mAnimInfo.mPerFrameDelay, c.delays);
    EXPECT_EQ(record->mAnimInfo.mFrameMap, c.frameMap);
    EXPECT_EQ(record->mAnimInfo.mTotalAnimTime, c.total);
  }
}

TEST_F(ResourceManifestTest, CelTablesBeyondTheLimitAreRefused) {
  // 20000 x 20000 ping-pong cels would be a frame map of 800 million
  // entries; rows x cols of 65536 x 65536 would wrap an int to 0.
  for (const char* size : {R"(rows="20000" cols="20000")", R"(rows="65536" cols="65536")"}) {
    SCOPED_TRACE(size);
    // Index 6 of the size text is the first digit of the row count, so the files are 2.png and
    // 6.png. The manager is shared by both rounds, and different default ids keep the second from
    // being refused as a duplicate instead.
    EXPECT_FALSE(Load(std::string("<ResourceManifest><Resources id=\"A\">\n<Image path=\"") +
                      size[6] + ".png\" " + size +
                      R"( anim="pingpong"/></Resources></ResourceManifest>)"));
    EXPECT_EQ(mManager.GetErrorText(),
              "ResourceManager::Too many animation cels. on Line 2 in File 'm.xml'");
  }
}

}  // namespace
