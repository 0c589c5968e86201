/*
 * These tests write particle description files into a temporary folder, load them through
 * hgeParticleSystem and compare what arrives in its info, its derived paths and its error text.
 * Good XML comes from fixture files, and damaged or older XML is made from those fixtures by text
 * replacement. Binary archives come from ParticleArchiveWriter and may have a byte changed or the
 * end cut off. Marker values put into the description before a load show which members the loader
 * keeps, resets or overwrites.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "particles/hgeParticleSystem.h"
#include "support/TempFolder.h"
#include "support/TextFiles.h"
#include "particles/ParticleArchiveWriter.h"

namespace {

using HGE::hgeParticleSystem;
using HGE::THgeParticleSystemInfo;

// KIT_TEST_DATA names the root of the test data, and the path tests/data stands in when it is not
// set.
std::string Fixture(const std::string& name) {
  const char* const root = std::getenv("KIT_TEST_DATA");
  return KitTest::ReadFileBytes(std::string(root ? root : "tests/data") + "/particles/" + name);
}

// Only the first occurrence is replaced. A text that is not found fails the test and comes back
// unchanged, so a fixture that has been reworded can't quietly turn a case into a plain good load.
// The second check is needed because EXPECT_NE does not stop the function and replacing at npos
// would throw.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

class ParticleDescriptionTest : public ::testing::Test {
 protected:
  // Writes bytes under the temporary working folder and loads them.
  bool Load(const std::string& relative, const std::string& bytes) {
    // The bytes are written to the path that the temporary folder gives, but the system is handed
    // the relative path. GetFolder and the error texts are derived from that relative form.
    const std::string path = mFolder.File(relative);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    KitTest::WriteFileBytes(path, bytes);
    return mSystem.LoadFromFile(relative, false);
  }
  const THgeParticleSystemInfo& Info() const { return mSystem.GetInfo(); }

  // Declared before the system, so that it is destroyed after it and the working folder outlives
  // the system under test.
  KitTest::TempFolder mFolder{true};
  hgeParticleSystem mSystem;
};

TEST_F(ParticleDescriptionTest, Version5XmlLoadsEveryMember) {
  ASSERT_TRUE(Load("fx/sparks.psi", Fixture("sparks_v5.psi"))) << mSystem.GetLoadError();
  const THgeParticleSystemInfo& info = Info();
  EXPECT_EQ(info.mTextureName, "..\\images\\spark.png");
  EXPECT_EQ(info.nEmission, 45.5f);
  EXPECT_EQ(info.fLifetime, 2.0f);
  EXPECT_EQ(info.fParticleLifeMin, 0.5f);
  EXPECT_EQ(info.fParticleLifeMax, 1.25f);
  // The floats are compared exactly, which holds as long as the text in the file and the literal
  // here round to the same float.
  EXPECT_EQ(info.fDirection, 0.78539819f);
  EXPECT_EQ(info.fSpread, 1.5f);
  EXPECT_TRUE(info.bRelative);
  EXPECT_EQ(info.fGravityMin, -0.5f);
  EXPECT_EQ(info.fTangentialAccelMax, 0.25f);
  EXPECT_EQ(info.fSizeVar, 0.25f);
  EXPECT_EQ(info.fSpinEnd, 3.1415927f);
  EXPECT_EQ(info.m_colors[1].r, 0.75f);
  EXPECT_EQ(info.m_colors[1].a, 0.5f);
  EXPECT_EQ(info.m_colors[3].b, 0.125f);
  EXPECT_EQ(info.m_colTimePeriods[0], 0.25f);
  EXPECT_EQ(info.m_colTimePeriods[1], 0.75f);
  EXPECT_EQ(info.m_colorsActive, 3);
  EXPECT_EQ(info.fColorVar, 0.1f);
  EXPECT_EQ(info.fAlphaVar, 0.2f);
  EXPECT_TRUE(info.mbAdditiveBlend);
  // The location's integers are the floats' bit patterns.
  EXPECT_EQ(info.LocationX(), 12.5f);
  // LocationX and LocationY turn the stored integers back into floats. The integer behind 12.5 is
  // 1095237632 (0x41480000), so reading mX as a number gives nonsense.
  EXPECT_EQ(info.LocationY(), -40.25f);
  ASSERT_EQ(info.mPolygonClipPoints.size(), 2u);
  // Clip points, unlike the location, are plain integers and are compared as such.
  EXPECT_EQ(info.mPolygonClipPoints[1].mX, -5);
  EXPECT_TRUE(info.mWayPoints.empty());
  EXPECT_EQ(info.mPlayMode, 2);
  EXPECT_EQ(info.mPlayTime, 4.5f);
  EXPECT_EQ(info.m_emiterShape, HGE::EMITTER_ELLIPSE);
  EXPECT_EQ(info.m_shapeSizeA, 20.0f);
  EXPECT_EQ(info.m_shapeSizeB, 10.0f);
  // A sound path written with the tool's data folder keeps what follows it.
  EXPECT_EQ(info.m_soundStartPath, "sounds\\spark_start");
  EXPECT_EQ(info.m_soundEndPath, "");
  EXPECT_TRUE(info.m_loopedSound);
  EXPECT_EQ(info.m_delaySoundStart, 0.25f);

  // The folder is cut from the path that was loaded and ends in a backslash, although the path was
  // given with a slash.
  EXPECT_EQ(mSystem.GetFolder(), "fx\\");
  EXPECT_EQ(mSystem.GetTexturePath(), "images\\spark.png");
  // Without a resource manager no sound has an id.
  EXPECT_EQ(mSystem.GetStartSoundId(), -1);
}

// Loads one description of each class version from 3 down to 0 into the same system. Members the
// file lacks fall into three groups: some get fixed values, some are cleared and some keep what
// they held.
TEST_F(ParticleDescriptionTest, OlderVersionsFillWhatTheyDoNotStore) {
  struct Case {
    const char* name;
    std::string bytes;
    float emission;
    int colorsActive;
    float period0, period1;
    int shape;
    float stop2Red;
  };
  const std::string ring = Fixture("ring_v1.psi");
  // A version 0 file is made from the version 1 fixture. The version number and the three shape
  // members have to change together, because the loader expects exactly the members of the stated
  // version, in order.
  std::string ringV0 = Replaced(ring, "version=\"1\">", "version=\"0\">");
  ringV0 = Replaced(ringV0,
                    "\t<m_emiterShape>0</m_emiterShape>\n\t<m_shapeSizeA>0</"
                    "m_shapeSizeA>\n\t<m_shapeSizeB>0</m_shapeSizeB>\n",
                    "");
  const Case cases[] = {
      {"glow_v3.psi", Fixture("glow_v3.psi"), 12.25f, 4, 0.5f, 0.5f, HGE::EMITTER_RECTANGLE, 0.5f},
      {"puff_v2.psi", Fixture("puff_v2.psi"), 40.0f, 4, 0.5f, 0.5f, HGE::EMITTER_RECTANGLE, 0.5f},
      // Two stops: the periods are fixed and stops 2 and 3 keep what they held.
      {"ring_v1.psi", ring, 25.0f, 2, 0.33333334f, 0.5f, HGE::EMITTER_POINT, 0.875f},
      // No shape members either: the shape keeps its value.
      {"ring_v0.psi", ringV0, 25.0f, 2, 0.33333334f, 0.5f, 7, 0.875f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A reference to the system's own description, so the checks after the load see what the
    // loader wrote.
    THgeParticleSystemInfo& info = mSystem.GetInfo();
    // Starts each case from defaults. Otherwise a value loaded by the case before could pass for
    // one that this file filled in.
    info = THgeParticleSystemInfo();
    // This marker survives only where the file has two stops: the ring cases expect 0.875 back,
    // the glow and puff cases 0.5.
    info.m_colors[2].r = 0.875f;
    // A marker for the shape. Versions 1 to 3 overwrite it, while version 0 has no shape members
    // and leaves the 7 in place.
    info.m_emiterShape = 7;
    // The three sound members are seeded for the opposite reason: a file without sounds must clear
    // them, not keep them.
    info.m_soundStartPath = "left over";
    info.m_delaySoundStart = 3.0f;
    info.m_loopedSound = true;
    ASSERT_TRUE(Load(c.name, c.bytes)) << mSystem.GetLoadError();
    EXPECT_EQ(info.nEmission, c.emission);
    EXPECT_EQ(info.m_colorsActive, c.colorsActive);
    EXPECT_EQ(info.m_colTimePeriods[0], c.period0);
    EXPECT_EQ(info.m_colTimePeriods[1], c.period1);
    EXPECT_EQ(info.m_emiterShape, c.shape);
    EXPECT_EQ(info.m_colors[2].r, c.stop2Red);
    // Versions before 4 have no sounds.
    EXPECT_EQ(info.m_soundStartPath, "");
    EXPECT_EQ(info.m_delaySoundStart, 0.0f);
    EXPECT_FALSE(info.m_loopedSound);
    // A path without a folder part gives a lone backslash, not an empty string.
    EXPECT_EQ(mSystem.GetFolder(), "\\");
  }
  // The description loaded last, the version 0 ring, is still in the system here.
  EXPECT_EQ(Info().m_colors[0].g, 0.5f);
  EXPECT_EQ(Info().m_colors[1].a, 0.0f);
}

// Each case breaks the good version 5 file in one way. A refused load must return false, leave the
// description as it was, and name both the file and the cause.
TEST_F(ParticleDescriptionTest, RefusedFilesLeaveTheDescriptionAlone) {
  const std::string v5 = Fixture("sparks_v5.psi");
  struct Case {
    const char* why;
    std::string bytes;
    // Only a fragment of the error text, searched for and not compared whole, so that the wording
    // around it is free to change.
    const char* message;
  };
  const Case cases[] = {
      {"three periods",
       Replaced(v5, "<count>2</count>\n\t\t<item>0.25</item>",
                "<count>3</count>\n\t\t<item>0.25</item>"),
       "count 3 does not fit"},
      {"newer class",
       Replaced(v5, "version=\"5\">\n\t<mTextureName>", "version=\"6\">\n\t<mTextureName>"),
       "class version 6"},
      {"five stops", Replaced(v5, "<m_colorsActive>3<", "<m_colorsActive>5<"),
       "m_colorsActive is 5"},
      {"one stop", Replaced(v5, "<m_colorsActive>3<", "<m_colorsActive>1<"), "m_colorsActive is 1"},
      {"member out of place", Replaced(v5, "<fSpread>1.5</fSpread>", ""), "expected <fSpread>"},
      {"not a number", Replaced(v5, "<fSpeedMax>3<", "<fSpeedMax>fast<"),
       "<fSpeedMax> is not a number"},
      {"bad bool", Replaced(v5, "<bRelative>1<", "<bRelative>yes<"), "<bRelative> is not 0 or 1"},
      {"other archive", Replaced(v5, "serialization::archive", "something::else"),
       "not a serialization archive"},
      {"cut inside", v5.substr(0, v5.find("<vecLocation")), "the file ends early"},
      {"cut inside a tag", v5.substr(0, v5.find("<vecLocation") + 5), "the XML is broken"},
      {"empty", "", "the file ends early"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The fixture holds 45.5 here. In the cases that break after the emission member, a loader
    // that wrote straight into the live description would replace the 99.
    mSystem.GetInfo().nEmission = 99.0f;
    EXPECT_FALSE(Load("fx/broken.psi", c.bytes));
    EXPECT_EQ(Info().nEmission, 99.0f);
    EXPECT_NE(mSystem.GetLoadError().find("fx/broken.psi"), std::string::npos)
        << mSystem.GetLoadError();
    EXPECT_NE(mSystem.GetLoadError().find(c.message), std::string::npos) << mSystem.GetLoadError();
  }
  // Called directly and not through Load, which would create the file first.
  EXPECT_FALSE(mSystem.LoadFromFile("fx/none.psi", false));
  EXPECT_NE(mSystem.GetLoadError().find("can't be opened"), std::string::npos);
}

// The XML fixture supplies the expected values, the writer turns them into an archive, and a
// second system reads that archive back.
TEST_F(ParticleDescriptionTest, BinaryArchiveReadsTheSameDescription) {
  ASSERT_TRUE(Load("sparks.psi", Fixture("sparks_v5.psi")));
  THgeParticleSystemInfo expected = Info();
  expected.m_soundStartPath = "sounds\\spark_start";

  // A separate system, so that no value checked below can be left over from the XML load.
  hgeParticleSystem binary;
  const std::string bytes = KitTest::ParticleArchiveWriter::Archive(expected);
  KitTest::WriteFileBytes(mFolder.File("sparks.bin"), bytes);
  ASSERT_TRUE(binary.LoadFromFile("sparks.bin", false)) << binary.GetLoadError();
  const THgeParticleSystemInfo& info = binary.GetInfo();
  EXPECT_EQ(info.mTextureName, expected.mTextureName);
  EXPECT_EQ(info.nEmission, 45.5f);
  EXPECT_EQ(info.fSpinEnd, expected.fSpinEnd);
  EXPECT_EQ(info.m_colors[2].b, 1.0f);
  EXPECT_EQ(info.m_colTimePeriods[1], 0.75f);
  EXPECT_EQ(info.m_colorsActive, 3);
  EXPECT_EQ(info.LocationX(), 12.5f);
  ASSERT_EQ(info.mPolygonClipPoints.size(), 2u);
  EXPECT_EQ(info.mPolygonClipPoints[1].mY, 6);
  EXPECT_EQ(info.m_shapeSizeB, 10.0f);
  EXPECT_EQ(info.m_soundStartPath, "sounds\\spark_start");
  EXPECT_EQ(info.m_delaySoundStart, 0.25f);

  // Version 2: an integer emission and no sounds.
  expected.nEmission = 40.0f;
  // For version 2 the writer casts the emission to an integer. 40.0 survives that, whereas the
  // 45.5 used before would come back as 45.
  KitTest::WriteFileBytes(mFolder.File("old.bin"),
                          KitTest::ParticleArchiveWriter::Archive(expected, 2));
  ASSERT_TRUE(binary.LoadFromFile("old.bin", false)) << binary.GetLoadError();
  EXPECT_EQ(binary.GetInfo().nEmission, 40.0f);
  // The load before left a sound path in this system, so an empty one shows that an archive
  // without sounds clears it.
  EXPECT_EQ(binary.GetInfo().m_soundStartPath, "");

  // Every shorter file fails, and a failed read changes nothing.
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    // Runs over each length from nothing to one byte short of the whole archive, which loads.
    KitTest::WriteFileBytes(mFolder.File("cut.bin"), bytes.substr(0, length));
    ASSERT_FALSE(binary.LoadFromFile("cut.bin", false)) << length;
    // The cut archive carries 45.5 and the system still holds 40 from the version 2 load, so a
    // partial write would show here.
    ASSERT_EQ(binary.GetInfo().nEmission, 40.0f) << length;
  }
  // The error text is that of the last round, the archive missing just its final byte.
  EXPECT_NE(binary.GetLoadError().find("as binary, the file ends early"), std::string::npos);
}

TEST_F(ParticleDescriptionTest, BinaryArchivesOfOtherMachinesAreRefused) {
  THgeParticleSystemInfo nineStops;
  // The writer stores the nine without checking it, so the refusal has to come from the loader,
  // which limits the stop count in binary as it does in XML.
  nineStops.m_colorsActive = 9;
  KitTest::WriteFileBytes(mFolder.File("nine.bin"),
                          KitTest::ParticleArchiveWriter::Archive(nineStops));
  EXPECT_FALSE(mSystem.LoadFromFile("nine.bin", false));
  EXPECT_NE(mSystem.GetLoadError().find("as binary, m_colorsActive is 9"), std::string::npos);

  const std::string good = KitTest::ParticleArchiveWriter::Archive(THgeParticleSystemInfo());
  struct Case {
    const char* why;
    // Offset into the archive: 4 bytes of length and 22 characters put the library version at 26,
    // and the four sizes follow at 27 to 30. Byte 31 is the low byte of the word 1, stored first.
    // Set to 0, it makes the word start as a big-endian machine would write it.
    std::size_t at;
    char byte;
    const char* message;
  };
  // After the signature's length and 22 characters: the library version,
  // then the sizes of int, long, float and double.
  const Case cases[] = {
      {"library 6", 26, 6, "library version 6"},
      {"64-bit long", 28, 8, "other native sizes"},
      {"big endian", 31, 0, "big-endian"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // A fresh copy for each case, so that the changed bytes do not add up.
    std::string bytes = good;
    bytes[c.at] = c.byte;
    KitTest::WriteFileBytes(mFolder.File("other.bin"), bytes);
    EXPECT_FALSE(mSystem.LoadFromFile("other.bin", false));
    EXPECT_NE(mSystem.GetLoadError().find(c.message), std::string::npos) << mSystem.GetLoadError();
  }
}

}  // namespace
