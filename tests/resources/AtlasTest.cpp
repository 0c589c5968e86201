/*
 * Checks that images packed into a shared atlas texture read back with the same pixels as their
 * own picture files. The fixture first loads a manifest that declares the images, LoadMetaAtlas
 * then attaches placements to those records, and GetImage finally builds the image together with
 * the texture it shares. The renderer's count of textures made shows whether that sharing
 * happened. Other tests cover how texture files are named, how sizes are rounded, which
 * descriptions are refused, and the same path with its files inside a pak archive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ResourceManagerTestSupport.h"
#include "Renderer/Image.h"
#include "Renderer/ImageTexture.h"
#include "app/core/PakInterface.h"
#include "resources/ImageLib.h"
#include "support/PakWriter.h"

namespace {

using Kit::Image;
using KitTest::Bits;
using KitTest::MakePng;
using KitTest::Pattern;
using KitTest::TestPicture;

// Places pictures into one atlas picture, upright or turned a quarter turn
// clockwise (image pixel (x, y) at atlas (ax + h - 1 - y, ay + x)).
void Place(TestPicture& atlas, const TestPicture& image, int ax, int ay, bool rotated) {
  // Turned, an image of w by h covers h by w atlas pixels, and the caller must leave that much
  // room, as no index is checked.
  for (int y = 0; y < image.mHeight; ++y) {
    for (int x = 0; x < image.mWidth; ++x) {
      // For the 3 by 6 picture turned at (8, 0), pixel (0, 0) lands at 8 + 6 - 1 - 0 = 13 across
      // and 0 down, and pixel (2, 5) at 8 across and 2 down.
      const int tx = rotated ? ax + image.mHeight - 1 - y : ax + x;
      const int ty = rotated ? ay + x : ay + y;
      atlas.mPixels[ty * atlas.mWidth + tx] = image.mPixels[y * image.mWidth + x];
    }
  }
}

class AtlasTest : public ::testing::Test, public KitTest::ResourceFixture {
 protected:
  // The pictures are members with initialisers, so they are filled before this body writes them
  // out. IMAGE_B and IMAGE_B2 name the same file on purpose: tests use them for shared and for
  // ambiguous placements.
  AtlasTest() {
    Write("images/a.png", MakePng(mA));
    Write("images/b.png", MakePng(mB));
    LoadManifest(R"(<Resources id="Menu">
        <Image id="IMAGE_A" path="images/a"/><Image id="IMAGE_B" path="images/b"/>
        <Image id="IMAGE_B2" path="images/b"/></Resources>)");
  }

  // The name carries its own ending, so tests can write files with unusual ones.
  void WriteAtlas(const std::string& name, const std::string& body) {
    Write("properties/atlases/" + name, body);
  }

  // The atlas texture file holding a upright at (0, 0) and b turned at (8, 0).
  void WriteAtlasTexture(const std::string& name) {
    // The green filler surrounds both pictures, so a region read from the wrong place brings in
    // pixels that belong to neither.
    TestPicture atlas{16, 8, std::vector<std::uint32_t>(16 * 8, 0xFF00FF00u)};
    Place(atlas, mA, 0, 0, false);
    // Turned, b covers columns 8 to 13 and rows 0 to 2, clear of a in columns 0 to 4.
    Place(atlas, mB, 8, 0, true);
    Write("properties/atlases/textures/" + name + ".png", MakePng(atlas));
  }

  // W and H give the upright size even for a turned image: b says 3 by 6 although it covers 6 by 3
  // in the atlas. Its two ID elements give one placement to two records.
  static constexpr const char* kMenuAtlas = R"(<AtlasSet><Atlas width="16" height="8">
      <Image path="images/a" X="0" Y="0" W="5" H="3"><ID id="IMAGE_A"/></Image>
      <Image path="images/b" X="8" Y="0" W="3" H="6" rot="true"><ID id="IMAGE_B"/><ID id="IMAGE_B2"/></Image>
      </Atlas></AtlasSet>)";

  // Neither picture is square, so mixing up width and height or missing the turn changes the
  // pixels read back.
  TestPicture mA = Pattern(5, 3, 1);
  TestPicture mB = Pattern(3, 6, 2);
};

TEST_F(AtlasTest, AtlasRegionsReadBackAsTheirOwnFiles) {
  WriteAtlas("Menu.xml", kMenuAtlas);
  // The texture name is the description's name followed by the atlas number, counted from 1.
  WriteAtlasTexture("Menu1");
  ASSERT_TRUE(mManager->LoadMetaAtlas("Menu"));

  const std::shared_ptr<Image> a = mManager->GetImage("IMAGE_A");
  const std::shared_ptr<Image> b = mManager->GetImage("IMAGE_B");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(a->IsInAtlas());
  EXPECT_TRUE(b->IsRotated());
  EXPECT_EQ(a->GetTexture(), b->GetTexture());
  EXPECT_EQ(mRenderer->mTexturesMade, 1);
  // The regions came from the atlas texture, not the images' own files.
  EXPECT_EQ(static_cast<KitTest::ImageMemoryImage*>(a.get())->mFileLoads, 0);
  EXPECT_EQ(Bits(a.get()), Kit::ImageLib::LoadImageFile("images/a.png", false)->mPixels);
  // The turned region has to come back upright to equal the file.
  EXPECT_EQ(Bits(b.get()), Kit::ImageLib::LoadImageFile("images/b.png", false)->mPixels);
}

TEST_F(AtlasTest, TwoIdsShareOneImageObject) {
  WriteAtlas("Menu.xml", kMenuAtlas);
  WriteAtlasTexture("Menu1");
  ASSERT_TRUE(mManager->LoadMetaAtlas("Menu"));
  // The two records share the object as soon as the description is loaded, before either image is
  // asked for.
  EXPECT_EQ(mManager->FindImageRes("IMAGE_B")->mImage, mManager->FindImageRes("IMAGE_B2")->mImage);

  const std::shared_ptr<Image> b = mManager->GetImage("IMAGE_B");
  // Counted after the first request, so any texture made by the second one would show.
  const int texturesMade = mRenderer->mTexturesMade;
  EXPECT_EQ(mManager->GetImage("IMAGE_B2"), b);
  EXPECT_EQ(mRenderer->mTexturesMade, texturesMade);
}

TEST_F(AtlasTest, AMissingAtlasTextureIsFilledFromTheImagesOwnFiles) {
  // No texture file is written here, so the atlas has to be put together from a.png and b.png. The
  // first placement has no ID element and finds IMAGE_A by its path.
  WriteAtlas("Menu.xml", R"(<AtlasSet><Atlas width="1000" height="500">
      <Image path="images/a" X="0" Y="0" W="5" H="3"/>
      <Image path="images/b" X="8" Y="0" W="3" H="6" rot="1"><ID id="IMAGE_B"/></Image>
      </Atlas></AtlasSet>)");
  ASSERT_TRUE(mManager->LoadMetaAtlas("Menu.xml"));

  const std::shared_ptr<Image> a = mManager->GetImage("IMAGE_A");
  const std::shared_ptr<Image> b = mManager->GetImage("IMAGE_B");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  const std::shared_ptr<Kit::ImageTexture> texture = a->GetTexture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture, b->GetTexture());
  // 1000 and 500 are no powers of two and grow to 1024 and 512.
  EXPECT_EQ(texture->GetWidth(), 1024);
  EXPECT_EQ(texture->GetHeight(), 512);
  EXPECT_EQ(mRenderer->mTexturesMade, 1);
  EXPECT_EQ(Bits(a.get()), mA.mPixels);
  EXPECT_EQ(Bits(b.get()), mB.mPixels);
}

TEST_F(AtlasTest, SizesRoundUpToPowersOfTwo) {
  struct Case {
    const char* mWidth;
    int mExpected;
  };
  // Beyond the largest picture a file may ask for (8192) is out of range:
  // 2^30 would make a texture of 2^32 pixels a side squared.
  const Case cases[] = {{"0x200", 512}, {"0", 1},       {"1025", 2048}, {"99999999999", 1024},
                        {"8", 8},       {"8192", 8192}, {"8193", 1024}, {"1073741824", 1024}};
  for (const Case& c : cases) {
    // The same file is written again for each row, so each load has to replace the placement left
    // by the one before.
    WriteAtlas(
        "Sized.xml",
        std::string(R"(<AtlasSet><Atlas width=")") + c.mWidth +
            R"(" height="4"><Image path="images/a" X="0" Y="0" W="5" H="3"/></Atlas></AtlasSet>)");
    ASSERT_TRUE(mManager->LoadMetaAtlas("Sized"));
    const auto& placement = mManager->FindImageRes("IMAGE_A")->mAtlasInfo;
    ASSERT_NE(placement, nullptr);
    // "0x200" is read as hexadecimal, 0 becomes 1 and 1025 goes up to 2048, while 8193 is past the
    // limit and gives 1024 instead of 16384.
    EXPECT_EQ(placement->mAtlas->mWidth, c.mExpected) << c.mWidth;
  }
}

TEST_F(AtlasTest, TextureNamesFollowSetAndAtlasNumbers) {
  // Takes the place of properties/atlases/textures, where the other tests put their texture files.
  mManager->SetResourceFolder("tex");
  WriteAtlas("Menu.xml", R"(<MetaAtlas>
      <AtlasSet><Atlas width="8" height="8"/><Atlas width="8" height="8">
        <Image path="images/a" X="0" Y="0"/></Atlas></AtlasSet>
      <AtlasSet><Atlas width="8" height="8"><Image path="images/b" X="0" Y="0"/></Atlas></AtlasSet>
      </MetaAtlas>)");
  ASSERT_TRUE(mManager->LoadMetaAtlas("Menu"));
  // With several sets the name holds the set number and the atlas number: second atlas of the
  // first set. The empty atlas before it still counts.
  EXPECT_EQ(mManager->FindImageRes("IMAGE_A")->mAtlasInfo->mAtlas->mPath, "tex/Menu1_2");
  EXPECT_EQ(mManager->FindImageRes("IMAGE_B")->mAtlasInfo->mAtlas->mPath, "tex/Menu2_1");

  WriteAtlas("Plain.xml", R"(<AtlasSet><Atlas width="8" height="8"/><Atlas width="8" height="8">
      <Image path="images/a" X="0" Y="0"/></Atlas></AtlasSet>)");
  ASSERT_TRUE(mManager->LoadMetaAtlas("Plain"));
  // A lone set adds only the atlas number, and this load has replaced the placement from Menu.
  EXPECT_EQ(mManager->FindImageRes("IMAGE_A")->mAtlasInfo->mAtlas->mPath, "tex/Plain2");
}

TEST_F(AtlasTest, PlacementWithoutIdTakesTheFirstMatchAndUnmatchedPathsMakeRecords) {
  // Neither placement has an ID element. images/b matches two records and images/new.png matches
  // none.
  WriteAtlas("Menu.xml", R"(<AtlasSet><Atlas width="8" height="8">
      <Image path="images/b" X="0" Y="0"/><Image path="images/new.png" X="4" Y="4" W="2" H="2"/>
      </Atlas></AtlasSet>)");
  ASSERT_TRUE(mManager->LoadMetaAtlas("Menu"));
  EXPECT_NE(mManager->FindImageRes("IMAGE_B")->mAtlasInfo, nullptr);
  EXPECT_EQ(mManager->FindImageRes("IMAGE_B2")->mAtlasInfo, nullptr);
  // The new record is named by its path without the ending.
  ASSERT_TRUE(mManager->HasImage("images/new"));
  EXPECT_EQ(mManager->FindImageRes("images/new")->mAtlasInfo->mX, 4);
}

TEST_F(AtlasTest, AfterUnloadTheImageComesFromItsOwnFile) {
  WriteAtlas("Menu.xml", kMenuAtlas);
  WriteAtlasTexture("Menu1");
  ASSERT_TRUE(mManager->LoadMetaAtlas("Menu"));
  // Without this check the test could pass with an image that never was in the atlas. The returned
  // pointer is dropped at once, so the test holds no image across the unload.
  ASSERT_TRUE(mManager->GetImage("IMAGE_A")->IsInAtlas());
  mManager->UnloadGroup("Menu");
  const std::shared_ptr<Image> again = mManager->GetImage("IMAGE_A");
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->IsInAtlas());
  EXPECT_EQ(Bits(again.get()), mA.mPixels);
}

TEST_F(AtlasTest, DescriptionNamesAndBadDescriptions) {
  WriteAtlas("Menu.xml", kMenuAtlas);
  // No texture file exists here, so loading a description does not depend on one.
  EXPECT_TRUE(mManager->LoadMetaAtlas("Menu"));
  EXPECT_TRUE(mManager->LoadMetaAtlas("Menu.xml"));
  // An upper-case .XML name that does not open is not retried with ".xml".
  WriteAtlas("Odd.XML.xml", kMenuAtlas);
  EXPECT_FALSE(mManager->LoadMetaAtlas("Odd.XML"));
  EXPECT_FALSE(mManager->LoadMetaAtlas("Missing"));

  // The rows are a wrong root element, a missing path, a missing X, a blank before a number, a
  // fraction, text inside an ID and text inside an atlas. W may be left out altogether, as other
  // tests do, so 2.5 is refused for its form.
  const char* const bad[] = {
      R"(<Atlases/>)",
      R"(<AtlasSet><Atlas width="8" height="8"><Image X="0" Y="0"/></Atlas></AtlasSet>)",
      R"(<AtlasSet><Atlas width="8" height="8"><Image path="images/a" Y="0"/></Atlas></AtlasSet>)",
      R"(<AtlasSet><Atlas width="8" height="8"><Image path="images/a" X=" 1" Y="0"/></Atlas></AtlasSet>)",
      R"(<AtlasSet><Atlas width="8" height="8"><Image path="images/a" X="1" Y="0" W="2.5"/></Atlas></AtlasSet>)",
      R"(<AtlasSet><Atlas width="8" height="8"><Image path="images/a" X="0" Y="0"><ID id="IMAGE_A">x</ID></Image></Atlas></AtlasSet>)",
      R"(<AtlasSet><Atlas width="8" height="8">words</Atlas></AtlasSet>)",
  };
  for (const char* text : bad) {
    WriteAtlas("Bad.xml", text);
    EXPECT_FALSE(mManager->LoadMetaAtlas("Bad")) << text;
  }
}

TEST_F(AtlasTest, EverythingFromAPakArchive) {
  TestPicture atlas{16, 8, std::vector<std::uint32_t>(16 * 8, 0xFF00FF00u)};
  Place(atlas, mA, 0, 0, false);
  Place(atlas, mB, 8, 0, true);
  const std::string pak = mFolder.File("Game.pak");
  // Entries are stored with backslashes while the calls and most paths below use forward slashes,
  // so the lookup has to treat the two alike.
  ASSERT_TRUE(KitTest::PakWriter()
                  .Add("properties\\PakManifest.xml",
                       R"(<ResourceManifest><Resources id="Pak">
                          <Sound id="CLICK" path="pak\sounds\click"/>
                          <SetDefaults path="pak/images" idprefix="PAK_"/>
                          <Image path="a"/><Image path="b"/>
                          </Resources></ResourceManifest>)")
                  .Add("pak\\images\\a.png", MakePng(mA))
                  .Add("pak\\images\\b.png", MakePng(mB))
                  .Add("pak\\sounds\\click.wav", "RIFF")
                  .Add("properties\\atlases\\PakAtlas.xml",
                       R"(<AtlasSet><Atlas width="16" height="8">
                          <Image path="pak/images/a" X="0" Y="0" W="5" H="3"/>
                          <Image path="pak/images/b" X="8" Y="0" W="3" H="6" rot="true"/></Atlas></AtlasSet>)")
                  .Add("properties\\atlases\\textures\\PakAtlas1.png", MakePng(atlas))
                  .WriteTo(pak));
  Kit::PakInterface files;
  ASSERT_TRUE(files.AddPakFile(pak, ""));
  // The global now points at a local object. Results are therefore gathered in plain variables and
  // the pointer is cleared before the first check, since a failing ASSERT would return and leave
  // it dangling.
  Kit::gPakFileSystem = &files;

  const bool manifest = mManager->LoadResourceManifest("properties/PakManifest.xml");
  const bool described = mManager->LoadMetaAtlas("PakAtlas");
  const bool loaded = mManager->LoadGroup("Pak");
  // The id is made of the idprefix and the path given in the manifest: PAK_ and a.
  const std::vector<std::uint32_t> a = Bits(mManager->GetImagePtr("PAK_a"));
  const std::vector<std::uint32_t> b = Bits(mManager->GetImagePtr("PAK_b"));
  const int click = mManager->GetSoundId("CLICK");
  Kit::gPakFileSystem = nullptr;

  EXPECT_TRUE(manifest) << mManager->GetErrorText();
  EXPECT_TRUE(described);
  EXPECT_TRUE(loaded) << mManager->GetErrorText();
  EXPECT_EQ(a, mA.mPixels);
  EXPECT_EQ(b, mB.mPixels);
  EXPECT_GE(click, 0);
  EXPECT_EQ(mRenderer->mTexturesMade, 1);
}

}  // namespace
