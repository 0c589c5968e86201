/*
 * Drives ProfileManager against real files in a temporary data folder and judges it by the bytes
 * on disk, the folder's contents and what a later load returns. RecordText and ProfileFile build
 * input files as text, so a test can bend one detail and keep the rest well formed. The tests that
 * work with files call CreateGlobalConfiguration before they list, load or save. Current profile
 * and data folder are global state, so the fixture resets the profile state after each test and a
 * test that redirects the folder points it back itself. A second fixture starts from one saved
 * profile and makes the next save fail.
 */
#include "profile/ProfileManager.h"

#include "profile/CurrentPlayerProfile.h"
#include "profile/PlayerProfile.h"
#include "profile/PlayerProfileSelection.h"

#include "support/TempAppData.h"
#include "support/TextFiles.h"

#include "app/core/AppDataFolder.h"

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Kit {
namespace {

using KitTest::ReadFileBytes;
using KitTest::WriteFileBytes;

// Profile files end every line with CR LF.
std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string text;
  // The last line is ended too: {"a", "b"} gives "a\r\nb\r\n", so the result can be compared with
  // a whole file.
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The version is a parameter because loads are tested with 5 and 18, while saves write 5. Some
// tests take the three lines by index to build files that stop early.
std::vector<std::string> Header(const std::string& version) {
  return {"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>",
          "<!DOCTYPE boost_serialization>",
          "<boost_serialization signature=\"serialization::archive\" version=\"" + version + "\">"};
}

// The fields are text rather than numbers, so a test can choose the exact spelling of a value or
// put in one that does not parse, such as "loud". The defaults must stay a record that a load and
// a save reproduce byte for byte, because one test compares exactly that.
struct RecordText {
  std::string version = "5";
  std::string name = "Ann";
  std::string activeTime = "12.5";
  std::string points = "340";
  std::string location = "Crypt";
  std::string fullscreen = "0";
  std::string soundVolume = "0.69999999";
  std::string musicVolume = "0.25";
  std::string customCursor = "0";
  std::vector<std::string> completedGames;
  // Kept in the byte order of the keys, which is the order a save writes them in: "1.Level" before
  // "1.m_customCursor", and '_' before 'b'. The four mirrored keys agree with the fields above.
  // Sound volume has eight digits there and nine here, and both read back as 0.7f. Values are
  // already escaped XML.
  std::vector<std::pair<std::string, std::string>> vars = {
      {"1.Level", "3"},
      {"1.m_customCursor", "0"},
      {"1.mbFullscreen", "0"},
      {"1.mfMusicVolume", "0.25"},
      {"1.mfSoundVolume", "0.699999988"},
      {"Note", "caf\xC3\xA9 &amp; cr\xC3\xA8me"}};
};

// Puts the fields into the archive layout as they are, without escaping, so a caller can pass
// entities or broken values through. The name is written twice, once in front of the profile and
// once as m_Name.
std::string ProfileFile(const RecordText& r) {
  std::vector<std::string> lines = Header(r.version);
  const std::vector<std::string> body = {
      "<name>" + r.name + "</name>",
      "<profile class_id=\"0\" tracking_level=\"0\" version=\"0\">",
      "\t<mfActiveTime>" + r.activeTime + "</mfActiveTime>",
      "\t<miPoints>" + r.points + "</miPoints>",
      "\t<msCurLocation>" + r.location + "</msCurLocation>",
      "\t<m_Name>" + r.name + "</m_Name>",
      "\t<mbFullscreen>" + r.fullscreen + "</mbFullscreen>",
      "\t<mfSoundVolume>" + r.soundVolume + "</mfSoundVolume>",
      "\t<mfMusicVolume>" + r.musicVolume + "</mfMusicVolume>",
      "\t<m_customCursor>" + r.customCursor + "</m_customCursor>",
      "\t<mTrophies class_id=\"1\" tracking_level=\"0\" version=\"0\">",
      "\t\t<count>0</count>",
      "\t\t<item_version>1</item_version>",
      "\t</mTrophies>",
      "\t<m_completedGames class_id=\"2\" tracking_level=\"0\" version=\"0\">",
      "\t\t<count>" + std::to_string(r.completedGames.size()) + "</count>",
      "\t\t<item_version>0</item_version>"};
  lines.insert(lines.end(), body.begin(), body.end());
  for (const std::string& game : r.completedGames) lines.push_back("\t\t<item>" + game + "</item>");
  lines.push_back("\t</m_completedGames>");
  lines.push_back("\t<m_Vars class_id=\"3\" tracking_level=\"0\" version=\"0\">");
  // Both this count and the one of completed games come from the list sizes. A test that wants a
  // false count has to replace it in the finished text.
  lines.push_back("\t\t<count>" + std::to_string(r.vars.size()) + "</count>");
  lines.push_back("\t\t<item_version>0</item_version>");
  bool first = true;
  for (const auto& [key, value] : r.vars) {
    // The class attributes belong to the first item alone; later items are plain. A save writes
    // the same, so the byte comparisons depend on it.
    lines.push_back(first ? "\t\t<item class_id=\"4\" tracking_level=\"0\" version=\"0\">"
                          : "\t\t<item>");
    lines.push_back("\t\t\t<first>" + key + "</first>");
    lines.push_back("\t\t\t<second>" + value + "</second>");
    lines.push_back("\t\t</item>");
    first = false;
  }
  lines.push_back("\t</m_Vars>");
  lines.push_back("</profile>");
  lines.push_back("</boost_serialization>");
  return CrLfLines(lines);
}

std::vector<std::string> FolderContents(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename());
  // A directory iterator gives no fixed order, so the names are sorted before they are compared.
  // Byte order puts "Profile_01.xml" before "globalcfg.xml", since capitals come first.
  std::sort(names.begin(), names.end());
  return names;
}

// Walks the list by index and looks each name up again, so both ways into the list must agree. The
// slot counts from zero: slot 2 belongs to Profile_03.xml.
std::vector<std::pair<std::wstring, int>> Listed(const ProfileManager& manager) {
  std::vector<std::pair<std::wstring, int>> listed;
  for (int i = 0; i < manager.GetProfileCount(); ++i) {
    std::wstring name;
    EXPECT_TRUE(manager.GetProfileName(i, name));
    ProfileEntry entry;
    EXPECT_TRUE(manager.FindProfileEntry(name, entry));
    listed.emplace_back(entry.name, entry.slot);
  }
  return listed;
}

// GoogleTest builds a new fixture for each test, so no files carry over. TearDown runs before the
// members are destroyed, which means the global profile state is reset while appData still exists.
class ProfileManagerTest : public testing::Test {
 protected:
  void TearDown() override { ResetGlobalProfileState(); }

  void WriteFile(const std::string& name, const std::string& bytes) const {
    // ASSERT leaves this helper but not the calling test: a failed write is recorded and the test
    // runs on.
    ASSERT_TRUE(WriteFileBytes(appData.File(name), bytes));
  }
  std::string ReadFile(const std::string& name) const { return ReadFileBytes(appData.File(name)); }
  // Also true for a folder, which the test with a companion folder relies on.
  bool Exists(const std::string& name) const { return std::filesystem::exists(appData.File(name)); }

  KitTest::TempAppData appData;
};

TEST_F(ProfileManagerTest, WithoutFilesTheGlobalProfileLivesInMemoryUntilSaved) {
  ProfileManager manager(1);
  manager.CreateGlobalConfiguration();
  // The global profile is not counted among the players, and setting it up writes nothing. The
  // file appears with the first Save.
  EXPECT_EQ(manager.GetProfileCount(), 0);
  EXPECT_TRUE(FolderContents(appData.Path()).empty());

  EXPECT_TRUE(manager.Save());
  EXPECT_EQ(FolderContents(appData.Path()), std::vector<std::string>{"globalcfg.xml"});
  EXPECT_NE(ReadFile("globalcfg.xml").find("<name>Global Configuration Profile</name>"),
            std::string::npos);
}

TEST_F(ProfileManagerTest, GlobalConfigurationIsWrittenInTheArchiveLayout) {
  ProfileManager manager(1);
  manager.CreateGlobalConfiguration();
  // Set in the reverse of their sorted order, so the golden text also proves that the keys are
  // written sorted.
  manager.SetInt(manager.MakeScopedKey("ScreenMode"), 0);
  manager.SetInt(manager.MakeScopedKey("PreferredX"), -17);
  ASSERT_TRUE(manager.Save());

  // The six variables are the two set above and the four mirrored settings, which a new profile
  // stores with the value 1 though the test never sets them.
  const std::string golden = CrLfLines({
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>",
      "<!DOCTYPE boost_serialization>",
      "<boost_serialization signature=\"serialization::archive\" version=\"5\">",
      "<name>Global Configuration Profile</name>",
      "<profile class_id=\"0\" tracking_level=\"0\" version=\"0\">",
      "\t<mfActiveTime>0</mfActiveTime>",
      "\t<miPoints>0</miPoints>",
      "\t<msCurLocation>None</msCurLocation>",
      "\t<m_Name>Global Configuration Profile</m_Name>",
      "\t<mbFullscreen>1</mbFullscreen>",
      "\t<mfSoundVolume>1</mfSoundVolume>",
      "\t<mfMusicVolume>1</mfMusicVolume>",
      "\t<m_customCursor>1</m_customCursor>",
      "\t<mTrophies class_id=\"1\" tracking_level=\"0\" version=\"0\">",
      "\t\t<count>0</count>",
      "\t\t<item_version>1</item_version>",
      "\t</mTrophies>",
      "\t<m_completedGames class_id=\"2\" tracking_level=\"0\" version=\"0\">",
      "\t\t<count>0</count>",
      "\t\t<item_version>0</item_version>",
      "\t</m_completedGames>",
      "\t<m_Vars class_id=\"3\" tracking_level=\"0\" version=\"0\">",
      "\t\t<count>6</count>",
      "\t\t<item_version>0</item_version>",
      "\t\t<item class_id=\"4\" tracking_level=\"0\" version=\"0\">",
      "\t\t\t<first>1.PreferredX</first>",
      "\t\t\t<second>-17</second>",
      "\t\t</item>",
      "\t\t<item>",
      "\t\t\t<first>1.ScreenMode</first>",
      "\t\t\t<second>0</second>",
      "\t\t</item>",
      "\t\t<item>",
      "\t\t\t<first>1.m_customCursor</first>",
      "\t\t\t<second>1</second>",
      "\t\t</item>",
      "\t\t<item>",
      "\t\t\t<first>1.mbFullscreen</first>",
      "\t\t\t<second>1</second>",
      "\t\t</item>",
      "\t\t<item>",
      "\t\t\t<first>1.mfMusicVolume</first>",
      "\t\t\t<second>1</second>",
      "\t\t</item>",
      "\t\t<item>",
      "\t\t\t<first>1.mfSoundVolume</first>",
      "\t\t\t<second>1</second>",
      "\t\t</item>",
      "\t</m_Vars>",
      "</profile>",
      "</boost_serialization>",
  });
  EXPECT_EQ(ReadFile("globalcfg.xml"), golden);
  // The temporary file was renamed, not left behind.
  EXPECT_EQ(FolderContents(appData.Path()), std::vector<std::string>{"globalcfg.xml"});
}

TEST_F(ProfileManagerTest, SettingsSurviveASaveAndANewManager) {
  {
    // This manager is gone before the next one starts, so what the second one knows can only have
    // come from the file.
    ProfileManager manager(1);
    manager.CreateGlobalConfiguration();
    manager.SetInt("1.MasterVolume", 80);
    manager.SetBool("1.Muted", true);
    manager.SetString("1.Word", "abc");
    ASSERT_TRUE(manager.Save());
  }
  ProfileManager manager(1);
  manager.CreateGlobalConfiguration();
  int number = 0;
  bool flag = false;
  std::string text;
  // The defaults passed here differ from the stored values, so 80, true and "abc" cannot be
  // fallbacks. The return value says whether a usable value was found.
  EXPECT_TRUE(manager.GetInt("1.MasterVolume", number, 5));
  EXPECT_EQ(number, 80);
  EXPECT_TRUE(manager.GetBool("1.Muted", flag, false));
  EXPECT_TRUE(flag);
  EXPECT_TRUE(manager.GetString("1.Word", text, "d"));
  EXPECT_EQ(text, "abc");

  // Missing, and present but not a number: the default and false.
  EXPECT_FALSE(manager.GetInt("1.SfxVolume", number, 5));
  EXPECT_EQ(number, 5);
  EXPECT_FALSE(manager.GetInt("1.Word", number, 7));
  EXPECT_EQ(number, 7);
  // The flag still holds true from the read above, so finding it false shows that a failed read
  // overwrites the output instead of leaving it alone.
  EXPECT_FALSE(manager.GetBool("1.MasterVolume", flag, false));
  EXPECT_FALSE(flag);
  EXPECT_FALSE(manager.GetString("1.None", text, "d"));
  EXPECT_EQ(text, "d");
}

TEST(ProfileManagerKeysTest, ScopedKeys) {
  // Scope 0 leaves the key bare. The other scopes, the negative one included, are put in front
  // with a dot, even when the key is empty.
  const std::vector<std::tuple<int, std::string, std::string>> cases = {
      {1, "ScreenMode", "1.ScreenMode"},
      {0, "ScreenMode", "ScreenMode"},
      {12, "x", "12.x"},
      {-1, "x", "-1.x"},
      {1, "", "1."}};
  for (const auto& [scope, key, scoped] : cases)
    EXPECT_EQ(ProfileManager(scope).MakeScopedKey(key), scoped);
}

TEST(ProfileManagerKeysTest, ProfileFileNames) {
  // The slot counts from 0 and the file number from 1, padded to two digits: slot 0 gives "01",
  // slot 9 gives "10".
  EXPECT_EQ(ProfileManager::MakeProfileBaseName(0), "Profile_01");
  EXPECT_EQ(ProfileManager::MakeProfileBaseName(9), "Profile_10");
  EXPECT_EQ(ProfileManager::MakeProfileFileName(2), "Profile_03.xml");
}

TEST_F(ProfileManagerTest, PlayerProfileWrittenReadBackAndCompared) {
  ProfileManager manager(1);
  manager.CreateGlobalConfiguration();
  // Holds the five characters that XML escapes along with a two-byte and a three-byte UTF-8
  // character. Lookups use this plain form, not the escaped one in the file.
  const std::wstring name = L"Zo\x00EB & <Max> \"Q\" 'x' \x263A";
  ASSERT_TRUE(manager.CreateProfile(name));
  ASSERT_TRUE(Exists("Profile_01.xml"));

  std::shared_ptr<PlayerProfile> profile;
  ASSERT_TRUE(manager.LoadProfileByName(profile, name));
  EXPECT_EQ(profile->m_Name, name);
  EXPECT_EQ(profile->msProfilePath, "Profile_01");
  // 0.7 has no exact float and is written with eight digits as 0.69999999, which reads back as the
  // same float. 0.125 is exact.
  profile->SetSoundVolume(0.7f);
  profile->SetMusicVolume(0.125f);
  profile->SetCustomCursor(false);
  profile->SetVarInt("1.Level", 4);
  profile->SetVarW("1.Greeting", L"<\x00E9t\x00E9 & \x4E2D>\nnext line");
  profile->SetVar("1.Path", "Profile_01");
  ASSERT_TRUE(manager.SaveProfile(profile));
  const std::string written = ReadFile("Profile_01.xml");
  EXPECT_NE(
      written.find(
          "<name>Zo\xC3\xAB &amp; &lt;Max&gt; &quot;Q&quot; &apos;x&apos; \xE2\x98\xBA</name>"),
      std::string::npos);
  EXPECT_NE(written.find("\t<mfSoundVolume>0.69999999</mfSoundVolume>\r\n"), std::string::npos);

  std::shared_ptr<PlayerProfile> loaded;
  ASSERT_TRUE(manager.LoadProfileByName(loaded, name));
  // The second load must build a new object. Were the first one handed out again, the comparisons
  // below would compare it with itself and say nothing about the file.
  EXPECT_NE(loaded, profile);
  EXPECT_EQ(loaded->m_Name, name);
  EXPECT_FLOAT_EQ(loaded->GetSoundVolume(), 0.7f);
  EXPECT_FLOAT_EQ(loaded->GetMusicVolume(), 0.125f);
  EXPECT_FALSE(loaded->GetCustomCursor());
  EXPECT_EQ(loaded->GetVars(), profile->GetVars());

  // Saving an unchanged copy gives the same bytes, so repeated loads and saves do not let values
  // drift.
  ASSERT_TRUE(manager.SaveProfile(loaded));
  EXPECT_EQ(ReadFile("Profile_01.xml"), written);
}

TEST_F(ProfileManagerTest, FilesOfOlderArchiveVersionsLoadAndAreRewrittenAlike) {
  RecordText record;
  // Deliberately not in alphabetical order: the byte comparison at the end then also shows that
  // completed games keep their order, unlike the variables.
  record.completedGames = {"Crypt", "Attic"};
  const std::string file = ProfileFile(record);
  WriteFile("Profile_03.xml", file);

  ProfileManager manager(1);
  manager.CreateGlobalConfiguration();
  ASSERT_EQ(Listed(manager), (std::vector<std::pair<std::wstring, int>>{{L"Ann", 2}}));
  std::shared_ptr<PlayerProfile> profile;
  ASSERT_TRUE(manager.LoadProfileByName(profile, L"Ann"));
  EXPECT_EQ(profile->msProfilePath, "Profile_03");
  EXPECT_FLOAT_EQ(profile->GetSoundVolume(), 0.7f);
  EXPECT_FLOAT_EQ(profile->GetMusicVolume(), 0.25f);
  EXPECT_EQ(profile->GetVarInt("1.Level", 0), 3);
  EXPECT_EQ(profile->GetVarW("Note", L""), L"caf\x00E9 & cr\x00E8me");

  ASSERT_TRUE(manager.SaveProfile(profile));
  // Equality of the whole file covers what the checks above leave out, such as points, location,
  // active time and the attributes.
  EXPECT_EQ(ReadFile("Profile_03.xml"), file);
}

TEST_F(ProfileManagerTest, FilesAsTodaysLibraryWritesThemLoad) {
  RecordText record;
  // A higher version number and floats in exponent form must load as well. The save then goes back
  // to version 5 and the short form.
  record.version = "18";
  record.soundVolume = "6.999999881e-01";
  record.activeTime = "1.250000000e+01";
  WriteFile("Profile_01.xml", ProfileFile(record));

  ProfileManager manager(1);
  manager.CreateGlobalConfiguration();
  std::shared_ptr<PlayerProfile> profile;
  ASSERT_TRUE(manager.LoadProfile(profile, "Profile_01"));
  EXPECT_FLOAT_EQ(profile->GetSoundVolume(), 0.7f);
  ASSERT_TRUE(manager.SaveProfile(profile));
  const std::string rewritten = ReadFile("Profile_01.xml");
  EXPECT_NE(rewritten.find("version=\"5\">\r\n"), std::string::npos);
  // Active time has no mirrored variable, so 12.5 can only come from reading 1.250000000e+01 in
  // its element.
  EXPECT_NE(rewritten.find("\t<mfActiveTime>12.5</mfActiveTime>\r\n"), std::string::npos);
}

TEST_F(ProfileManagerTest, MirroredSettingsComeFromTheKeyStore) {
  RecordText record;
  record.fullscreen = "0";
  record.soundVolume = "0.5";
  // The variables win over the elements. Sound volume is 0.5 in its element and 0.25 here, and
  // loads as 0.25. The other three settings have no variable, so they take the default 1 and not
  // their elements: music loads as 1 instead of 0.25, the cursor as true instead of 0.
  record.vars = {{"1.mfSoundVolume", "0.25"}};
  WriteFile("Profile_01.xml", ProfileFile(record));

  ProfileManager manager(1);
  std::shared_ptr<PlayerProfile> profile;
  manager.CreateGlobalConfiguration();
  ASSERT_TRUE(manager.LoadProfile(profile, "Profile_01"));
  EXPECT_FLOAT_EQ(profile->GetSoundVolume(), 0.25f);
  EXPECT_FLOAT_EQ(profile->GetMusicVolume(), 1.0f);
  EXPECT_TRUE(profile->GetCustomCursor());

  ASSERT_TRUE(manager.SaveProfile(profile));
  const std::string rewritten = ReadFile("Profile_01.xml");
  // The element said 0. The save writes the value in use, so element and variable agree again from
  // here on.
  EXPECT_NE(rewritten.find("\t<mbFullscreen>1</mbFullscreen>\r\n"), std::string::npos);
  EXPECT_NE(rewritten.find("\t<mfSoundVolume>0.25</mfSoundVolume>\r\n"), std::string::npos);
}

TEST_F(ProfileManagerTest, ListingFollowsTheSlotsAndNewProfilesTakeTheLowestFreeOne) {
  RecordText record;
  record.name = "Bo";
  WriteFile("Profile_02.xml", ProfileFile(record));
  record.name = "Cy";
  WriteFile("Profile_05.xml", ProfileFile(record));
  // A second file with a listed name is not listed again.
  WriteFile("Profile_07.xml", ProfileFile(record));
  // A header that reads but no "name" item: listed by its file name, so
  // that its load moves it aside and reports it.
  WriteFile("Profile_08.xml",
            CrLfLines({Header("5")[0], Header("5")[1], Header("5")[2], "</boost_serialization>"}));
  // Cut short after its name: listed, though it will not load.
  WriteFile("Profile_09.xml",
            CrLfLines({Header("5")[0], Header("5")[1], Header("5")[2], "<name>Ed</name>"}));

  ProfileManager manager(1);
  manager.CreateGlobalConfiguration();
  // The slot is the file number less one. The second "Cy" in slot 6 is skipped without leaving a
  // gap in the indices, so four entries give the valid indices 0 to 3.
  EXPECT_EQ(Listed(manager), (std::vector<std::pair<std::wstring, int>>{
                                 {L"Bo", 1}, {L"Cy", 4}, {L"Profile_08.xml", 7}, {L"Ed", 8}}));
  EXPECT_TRUE(manager.HasProfileName(L"Cy"));
  // Names match in full and by case: neither another case nor a prefix will do.
  EXPECT_FALSE(manager.HasProfileName(L"cy"));
  EXPECT_FALSE(manager.HasProfileName(L"C"));
  std::wstring name;
  EXPECT_FALSE(manager.GetProfileName(-1, name));
  EXPECT_FALSE(manager.GetProfileName(4, name));

  ASSERT_TRUE(manager.CreateProfile(L"Di"));
  // Slots 0, 2 and 3 are free and the lowest is taken. The list stays in slot order, so the newest
  // profile comes first here.
  EXPECT_TRUE(Exists("Profile_01.xml"));
  EXPECT_EQ(Listed(manager),
            (std::vector<std::pair<std::wstring, int>>{
                {L"Di", 0}, {L"Bo", 1}, {L"Cy", 4}, {L"Profile_08.xml", 7}, {L"Ed", 8}}));
}

// A profile whose count its text cannot hold, and a second file of a
// listed name: neither slot is handed to a new player, and the damaged
// one is moved aside when it is loaded.
TEST_F(ProfileManagerTest, NoFileIsOverwrittenByANewPlayer) {
  RecordText record;
  record.name = "Bo";
  const std::string bo = ProfileFile(record);
  WriteFile("Profile_01.xml", bo);
  WriteFile("Profile_02.xml", bo);
  std::string tooMany = ProfileFile(record);
  // 16 is the length of "<count>6</count>". The search finds the count of the variables, because
  // the other two counts in the file are 0.
  tooMany.replace(tooMany.find("<count>6</count>"), 16, "<count>4294967295</count>");
  WriteFile("Profile_03.xml", tooMany);

  ProfileManager manager(1);
  manager.CreateGlobalConfiguration();
  EXPECT_EQ(Listed(manager),
            (std::vector<std::pair<std::wstring, int>>{{L"Bo", 0}, {L"Profile_03.xml", 2}}));
  int slot = -1;
  ASSERT_TRUE(manager.FindFreeSlot(slot));
  // Slot 1 is absent from the list above, yet it is not free, since its file exists. Choosing a
  // slot from the list alone would overwrite Profile_02.xml.
  EXPECT_EQ(slot, 3);
  ASSERT_TRUE(manager.CreateProfile(L"Di"));
  EXPECT_TRUE(Exists("Profile_04.xml"));
  EXPECT_EQ(ReadFile("Profile_02.xml"), bo);
  EXPECT_EQ(ReadFile("Profile_03.xml"), tooMany);

  std::shared_ptr<PlayerProfile> profile;
  // The listed name of a file whose own name cannot be used is its file name, so that is what the
  // load is asked for.
  EXPECT_FALSE(manager.LoadProfileByName(profile, L"Profile_03.xml"));
  EXPECT_FALSE(Exists("Profile_03.xml"));
  EXPECT_EQ(ReadFile("Profile_03.xml.bad"), tooMany);
}

TEST_F(ProfileManagerTest, CreateFailsWhenAllSlotsAreUsed) {
  ProfileManager manager(1);
  manager.CreateGlobalConfiguration();
  for (int i = 0; i < ProfileManager::kSlotCount; ++i)
    ASSERT_TRUE(manager.CreateProfile(L"P" + std::to_wstring(i)));
  int slot = -1;
  EXPECT_FALSE(manager.FindFreeSlot(slot));
  EXPECT_FALSE(manager.CreateProfile(L"Eleventh"));
  // Ten creations fill the slots, and the refused eleventh adds no entry.
  EXPECT_EQ(manager.GetProfileCount(), 10);
}

TEST_F(ProfileManagerTest, DamagedFileIsListedByItsFileNameAndMovedAsideWhenLoaded) {
  WriteFile("Profile_04.xml", "this is not xml at all");
  ProfileManager manager(1);
  manager.CreateGlobalConfiguration();
  ASSERT_EQ(Listed(manager), (std::vector<std::pair<std::wstring, int>>{{L"Profile_04.xml", 3}}));

  std::shared_ptr<PlayerProfile> profile;
  EXPECT_FALSE(manager.LoadProfileByName(profile, L"Profile_04.xml"));
  // A failed load hands out no half-filled profile.
  EXPECT_EQ(profile, nullptr);
  EXPECT_FALSE(Exists("Profile_04.xml"));
  EXPECT_EQ(ReadFile("Profile_04.xml.bad"), "this is not xml at all");

  // Deleting the damaged entry afterwards keeps the moved copy.
  EXPECT_TRUE(manager.DeleteProfile(L"Profile_04.xml", ".locsave"));
  EXPECT_EQ(manager.GetProfileCount(), 0);
  EXPECT_TRUE(Exists("Profile_04.xml.bad"));
}

TEST_F(ProfileManagerTest, DamagedBodiesFailTheLoadAndHandOutNothing) {
  RecordText badMirror;
  // A mirrored variable that is absent falls back to its default, but one that is present and does
  // not parse fails the whole load.
  badMirror.vars = {{"1.mbFullscreen", "yes"}};
  RecordText truncated;
  std::string cut = ProfileFile(truncated);
  cut.resize(cut.find("\t<m_Vars"));
  RecordText badFloat;
  badFloat.musicVolume = "loud";
  RecordText misnamed;
  std::string renamed = ProfileFile(misnamed);
  // Both tags are renamed, so the XML stays well formed and the load has to notice that the
  // element is not the one it expects. 10 and 11 are the lengths of the two tags being replaced.
  renamed.replace(renamed.find("<miPoints>"), 10, "<mPoints>");
  renamed.replace(renamed.find("</miPoints>"), 11, "</mPoints>");

  RecordText unended;
  std::string noEndTag = ProfileFile(unended);
  // All the values are still there and just the closing root tag is gone. That alone must fail the
  // load, because it is a sign of a file cut short.
  noEndTag.resize(noEndTag.find("</boost_serialization>"));
  const std::string nameOnly =
      CrLfLines({Header("5")[0], Header("5")[1], Header("5")[2], "<name>Ann</name>"});

  const std::vector<std::string> files = {ProfileFile(badMirror),
                                          cut,
                                          ProfileFile(badFloat),
                                          renamed,
                                          std::string("<name>\xC3</name>"),
                                          noEndTag,
                                          nameOnly};
  ProfileManager manager(1);
  manager.CreateGlobalConfiguration();
  // The same file name serves each round: a failed load moves the file aside and so clears the
  // place for the next one.
  for (const std::string& file : files) {
    WriteFile("Profile_01.xml", file);
    std::shared_ptr<PlayerProfile> profile;
    EXPECT_FALSE(manager.LoadProfile(profile, "Profile_01"));
    EXPECT_EQ(profile, nullptr);
    EXPECT_FALSE(Exists("Profile_01.xml"));
  }
  // Every damaged copy is kept, none overwrites another.
  EXPECT_EQ(ReadFile("Profile_01.xml.bad"), files[0]);
  // The first copy gets plain ".bad" and later ones add a number. files[4] is the fifth file,
  // hence ".bad5".
  EXPECT_EQ(ReadFile("Profile_01.xml.bad5"), files[4]);
  EXPECT_EQ(ReadFile("Profile_01.xml.bad7"), files[6]);
}

TEST_F(ProfileManagerTest, ValuesThatAreNoCharacterReadAsReplacementsAndSaveAgain) {
  // A lone surrogate, and a reference past the last code point.
  RecordText record;
  record.name = "A&#xD800;n";
  // Three references that name no character, in two variables' worth of text counting the name.
  // Each becomes one U+FFFD and the letters around it stay, rather than the load failing.
  record.vars = {{"1.Word", "x&#xDC01;y&#x110000;z"}};
  WriteFile("Profile_01.xml", ProfileFile(record));

  ProfileManager manager(1);
  manager.CreateGlobalConfiguration();
  std::shared_ptr<PlayerProfile> profile;
  ASSERT_TRUE(manager.LoadProfile(profile, "Profile_01"));
  // A hex escape in a literal runs on while hex digits follow. The letters n, y and z end it, so
  // "\xFFFD" stays one character; an "a" or "b" in their place would be swallowed.
  EXPECT_EQ(profile->m_Name, L"A\xFFFDn");
  EXPECT_EQ(profile->GetVarW("1.Word", L""), L"x\xFFFDy\xFFFDz");
  ASSERT_TRUE(manager.SaveProfile(profile));
  // The save writes U+FFFD itself as three bytes instead of the old reference, so the second load
  // reads an ordinary character and the variables compare equal.
  EXPECT_NE(ReadFile("Profile_01.xml").find("<second>x\xEF\xBF\xBDy\xEF\xBF\xBDz</second>"),
            std::string::npos);
  std::shared_ptr<PlayerProfile> again;
  ASSERT_TRUE(manager.LoadProfile(again, "Profile_01"));
  EXPECT_EQ(again->GetVars(), profile->GetVars());
}

TEST_F(ProfileManagerTest, KeysAndValuesKeepTheirZeroBytesAlike) {
  ProfileManager manager(1);
  manager.CreateGlobalConfiguration();
  std::shared_ptr<PlayerProfile> profile = std::make_shared<PlayerProfile>();
  // This profile is not made by CreateProfile, so the test has to name the file it is saved to.
  profile->msProfilePath = "Profile_01";
  // The lengths are given because a string built from a plain literal would stop at the first zero
  // byte: "key\0tail" has 8 characters, "value\0tail" has 10.
  profile->SetVar(std::string("key\0tail", 8), std::string("value\0tail", 10));
  // A single zero byte must come back as one character and not as an empty value.
  profile->SetVar("plain", std::string("\0", 1));
  ASSERT_TRUE(manager.SaveProfile(profile));

  std::shared_ptr<PlayerProfile> loaded;
  ASSERT_TRUE(manager.LoadProfile(loaded, "Profile_01"));
  EXPECT_EQ(loaded->GetVars(), profile->GetVars());
  EXPECT_EQ(loaded->GetVar(std::string("key\0tail", 8), ""), std::string("value\0tail", 10));
}

TEST_F(ProfileManagerTest, CountsBeyondWhatTheFileHoldsFailBeforeAllocating) {
  // 1.8 KB asking for a hundred million completed games.
  RecordText record;
  std::string file = ProfileFile(record);
  // The trophies have a count of 0 too and come earlier in the file, so the search starts at the
  // completed games.
  const size_t games = file.find("<count>0</count>", file.find("<m_completedGames"));
  file.replace(games, 16, "<count>100000000</count>");
  RecordText vars;
  std::string manyVars = ProfileFile(vars);
  const size_t count = manyVars.find("<count>6</count>");
  manyVars.replace(count, 16, "<count>4294967295</count>");

  ProfileManager manager(1);
  manager.CreateGlobalConfiguration();
  for (const std::string& bytes : {file, manyVars}) {
    WriteFile("Profile_01.xml", bytes);
    std::shared_ptr<PlayerProfile> profile;
    // A count is a claim made by the file. The load has to weigh it against what the file can hold
    // before it reserves memory, so both files fail as damaged ones do.
    EXPECT_FALSE(manager.LoadProfile(profile, "Profile_01"));
    EXPECT_EQ(profile, nullptr);
  }
  // The second file is moved aside under another name, so this copy is still the first one.
  EXPECT_EQ(ReadFile("Profile_01.xml.bad"), file);
}

TEST_F(ProfileManagerTest, CorruptGlobalConfigurationIsMovedAsideAndAnEmptyOneStarts) {
  WriteFile("globalcfg.xml", "<?xml garbage");
  ProfileManager manager(1);
  manager.CreateGlobalConfiguration();
  int number = 0;
  // Nothing of the damaged file is used: the key is not found.
  EXPECT_FALSE(manager.GetInt("1.ScreenMode", number, 1));
  EXPECT_EQ(ReadFile("globalcfg.xml.bad"), "<?xml garbage");
  EXPECT_FALSE(Exists("globalcfg.xml"));

  manager.SetInt("1.ScreenMode", 0);
  ASSERT_TRUE(manager.Save());
  ProfileManager reloaded(1);
  reloaded.CreateGlobalConfiguration();
  // The default 1 differs from the stored 0, so the value comes from the new file. The copy moved
  // aside earlier plays no part in this load.
  EXPECT_TRUE(reloaded.GetInt("1.ScreenMode", number, 1));
  EXPECT_EQ(number, 0);
}

TEST_F(ProfileManagerTest, MissingFileIsNotMovedOrCreatedByALoad) {
  ProfileManager manager(1);
  manager.CreateGlobalConfiguration();
  std::shared_ptr<PlayerProfile> profile;
  // With no file there is nothing damaged to keep, so the load fails without leaving a ".bad"
  // behind. The same goes for a name that is not in the list.
  EXPECT_FALSE(manager.LoadProfile(profile, "Profile_02"));
  EXPECT_FALSE(manager.LoadProfileByName(profile, L"Nobody"));
  EXPECT_TRUE(FolderContents(appData.Path()).empty());
}

TEST_F(ProfileManagerTest, FailedWriteLeavesTheOldFileIntact) {
  ProfileManager manager(1);
  manager.CreateGlobalConfiguration();
  manager.SetInt("1.ScreenMode", 1);
  ASSERT_TRUE(manager.Save());
  const std::string before = ReadFile("globalcfg.xml");

  // A value the file cannot hold fails the write before anything reaches
  // the disk.
  manager.SetString("1.ScreenMode", "0");
  std::shared_ptr<PlayerProfile> profile = std::make_shared<PlayerProfile>();
  // Aims the save at the existing global file, so there is an old content that a failed write
  // could harm.
  profile->msProfilePath = "globalcfg";
  // A lone surrogate has no UTF-8 form, so the text cannot be encoded.
  profile->SetVarW("bad", std::wstring(1, static_cast<wchar_t>(0xDC00)));
  EXPECT_FALSE(manager.SaveProfile(profile));
  EXPECT_EQ(ReadFile("globalcfg.xml"), before);
  EXPECT_EQ(FolderContents(appData.Path()), std::vector<std::string>{"globalcfg.xml"});

  // A folder that cannot take the file reports the failure.
  std::filesystem::create_directory(appData.File("Profile_01.xml"));
  profile->msProfilePath = "Profile_01";
  EXPECT_FALSE(manager.SaveProfile(profile));
  EXPECT_FALSE(manager.SaveProfile(nullptr));
  profile->msProfilePath.clear();
  EXPECT_FALSE(manager.SaveProfile(profile));
  EXPECT_EQ(FolderContents(appData.Path()),
            (std::vector<std::string>{"Profile_01.xml", "globalcfg.xml"}));
}

// Saves that cannot reach the disk: each is reported, the file that was
// there stays as it was, and nothing is left beside it.
class SaveFailureTest : public ProfileManagerTest {
 protected:
  void SetUp() override {
    manager.CreateGlobalConfiguration();
    profile->msProfilePath = "Profile_01";
    profile->SetVarInt("1.Level", 1);
    ASSERT_TRUE(manager.SaveProfile(profile));
    before = ReadFile("Profile_01.xml");
    // Changed in memory after the file was read into "before". A save that got through would write
    // 2 where the file has 1, and the comparison would show it.
    profile->SetVarInt("1.Level", 2);
  }

  // Saves once with the failure in place; answers what went to stderr.
  std::string FailingSave() {
    testing::internal::CaptureStderr();
    // EXPECT and not ASSERT: a capture that has been started must be ended, and ASSERT does not
    // compile in a function that returns a value.
    EXPECT_FALSE(manager.SaveProfile(profile));
    return testing::internal::GetCapturedStderr();
  }

  void ExpectOldFileKept() {
    EXPECT_EQ(ReadFile("Profile_01.xml"), before);
    // Demands that the profile is the one thing in the folder, so a leftover temporary file fails
    // the test. Tests that add something of their own must remove it first.
    EXPECT_EQ(FolderContents(appData.Path()), std::vector<std::string>{"Profile_01.xml"});
  }

  // appData sits in the base class, so it is constructed before the manager and destroyed after
  // it.
  ProfileManager manager{1};
  std::shared_ptr<PlayerProfile> profile = std::make_shared<PlayerProfile>();
  std::string before;
};

TEST_F(SaveFailureTest, AFullDiskIsReportedAndTheOldFileKept) {
  // A file-size limit stands in for a full disk: writes past it fail. It
  // leaves room for the captured report, which is a file too.
  constexpr rlim_t kLimit = 512;
  // The new file is about as long as the old one, so at more than twice the limit its write is
  // bound to run into it.
  ASSERT_GT(before.size(), 2 * kLimit);
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Going past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
  // write fail with an error instead, so this has to come before the limit is lowered.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Only the soft limit goes down. The hard one stays, which is why the old value can be put back
  // without special rights.
  small.rlim_cur = kLimit;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string first = FailingSave();
  const std::string second = FailingSave();
  // Limit and signal are restored before the checks, so that messages from the checks are not cut
  // off by the limit.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  // Output that failed under the limit would leave the stream in an error state, and it would drop
  // what is written to it later.
  std::cerr.clear();

  const std::string path = appData.File("Profile_01.xml");
  EXPECT_NE(first.find("Saving the profile failed: " + path), std::string::npos);
  // The message box (its text on stderr without a display) comes once.
  EXPECT_NE(first.find("Save failed: The game could not save \"" + path + "\""), std::string::npos);
  EXPECT_NE(second.find("Saving the profile failed: " + path), std::string::npos);
  // The failure is still logged the second time, but the player is not shown the message again.
  EXPECT_EQ(second.find("Save failed:"), std::string::npos);
  ExpectOldFileKept();
}

TEST_F(SaveFailureTest, AFileWhereTheFolderShouldBeIsReported) {
  // The data folder's path now names a file.
  const std::string folder = appData.Path() + "/sub";
  ASSERT_TRUE(WriteFileBytes(folder, "a file"));
  // Each char is widened on its own, which is right for a path in plain ASCII.
  SetAppDataFolder(std::wstring(folder.begin(), folder.end()) + L"/");
  EXPECT_NE(FailingSave().find("Saving the profile failed: " + folder + "/Profile_01.xml"),
            std::string::npos);
  // The real folder comes back and the extra file goes before the last check, which accepts the
  // profile alone.
  SetAppDataFolder(std::wstring(appData.Path().begin(), appData.Path().end()) + L"/");
  ASSERT_TRUE(std::filesystem::remove(folder));
  ExpectOldFileKept();
}

// The superuser writes where a folder's rights say no; without these
// capabilities it is held to them like anyone else.
bool DropRightsOverrides() {
  // Version 3 of this interface splits the capability set into two 32-bit words, hence the array
  // of two below. Process id 0 means the caller.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
    data[capability / 32].effective &= ~(1u << (capability % 32));
  return syscall(SYS_capset, &header, data) == 0;
}

TEST_F(SaveFailureTest, AReadOnlyFolderIsReported) {
  namespace fs = std::filesystem;
  // Reading and entering stay allowed, but no file can be created or renamed in the folder.
  fs::permissions(appData.Path(), fs::perms::owner_read | fs::perms::owner_exec);
  // The save runs in a child held to the folder's rights; its report comes
  // back through a pipe, and its exit status says whether the save failed.
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  // The capabilities are dropped in the child alone, so the parent can still restore the folder
  // and run the tests that follow.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(report[1], STDERR_FILENO);
    close(report[0]);
    // _exit skips destructors and exit handlers. A normal return would carry the child on through
    // the test run and let it clean up the folder the parent is still using.
    if (!DropRightsOverrides()) _exit(2);
    // The codes are turned round: 0 means the save failed, as it should.
    _exit(manager.SaveProfile(profile) ? 1 : 0);
  }
  // The read below ends when no writer is left. With this end still open in the parent it would
  // wait forever.
  close(report[1]);
  std::string text;
  char buffer[512];
  // Read to the end before waiting for the child: a child blocked on a full pipe would never exit.
  for (ssize_t got; (got = read(report[0], buffer, sizeof buffer)) > 0;) text.append(buffer, got);
  close(report[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Restored before the checks below, since one of them can leave the test and the folder could
  // then not be emptied.
  fs::permissions(appData.Path(), fs::perms::owner_all);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the save succeeded, 2: the rights could not be dropped";
  EXPECT_NE(text.find("Saving the profile failed: " + appData.File("Profile_01.xml")),
            std::string::npos)
      << text;
  ExpectOldFileKept();
}

TEST_F(ProfileManagerTest, DeleteRemovesTheProfileAndItsCompanion) {
  ProfileManager manager(1);
  manager.CreateGlobalConfiguration();
  ASSERT_TRUE(manager.CreateProfile(L"Ann"));
  ASSERT_TRUE(manager.CreateProfile(L"Bo"));
  WriteFile("Profile_02.locsave", "x");
  WriteFile("Profile_01.locsave", "x");

  EXPECT_FALSE(manager.DeleteProfile(L"Nobody", ".locsave"));
  // Two profiles and two companions: an unknown name removes nothing.
  EXPECT_EQ(FolderContents(appData.Path()).size(), 4u);

  // The companion shares the profile's base name and adds the given ending, so Bo in slot 1 loses
  // Profile_02.xml and Profile_02.locsave, while Ann's pair stays.
  EXPECT_TRUE(manager.DeleteProfile(L"Bo", ".locsave"));
  EXPECT_EQ(FolderContents(appData.Path()),
            (std::vector<std::string>{"Profile_01.locsave", "Profile_01.xml"}));
  EXPECT_EQ(Listed(manager), (std::vector<std::pair<std::wstring, int>>{{L"Ann", 0}}));
  // The freed slot is used again.
  ASSERT_TRUE(manager.CreateProfile(L"Cy"));
  EXPECT_TRUE(Exists("Profile_02.xml"));
}

TEST_F(ProfileManagerTest, ADeleteThatLeavesAFileBehindReportsFailure) {
  ProfileManager manager(1);
  manager.CreateGlobalConfiguration();
  ASSERT_TRUE(manager.CreateProfile(L"Ann"));
  ASSERT_TRUE(manager.CreateProfile(L"Bo"));
  // A companion that cannot be removed: a folder that is not empty.
  std::filesystem::create_directories(appData.File("Profile_02.locsave/inside"));
  // The profile's own file is removed even though the companion cannot be, and the result still
  // reports failure. A caller must not take false to mean that nothing was deleted.
  EXPECT_FALSE(manager.DeleteProfile(L"Bo", ".locsave"));
  EXPECT_FALSE(Exists("Profile_02.xml"));
  EXPECT_TRUE(Exists("Profile_02.locsave"));
  EXPECT_EQ(Listed(manager), (std::vector<std::pair<std::wstring, int>>{{L"Ann", 0}}))
      << "the list shows what is on the disk";
}

TEST_F(ProfileManagerTest, CurrentProfilePathIsRecordedAndReadBack) {
  ProfileManager manager(1);
  manager.CreateGlobalConfiguration();
  ASSERT_TRUE(manager.CreateProfile(L"Ann"));
  ASSERT_TRUE(manager.CreateProfile(L"Bo"));
  std::wstring name;
  EXPECT_FALSE(manager.ReadCurrentProfileName(name));

  // No profile is current at this point, so storing leaves nothing that can be read back as a
  // name.
  manager.StoreCurrentProfilePath();
  EXPECT_FALSE(manager.ReadCurrentProfileName(name));

  std::shared_ptr<PlayerProfile> bo;
  ASSERT_TRUE(manager.LoadProfileByName(bo, L"Bo"));
  SetCurrentPlayerProfile(bo);
  manager.StoreCurrentProfilePath();
  std::string stored;
  // The key has no scope prefix, and its value is the base name without ".xml". Reading the name
  // back goes from that base name to the profile's own name.
  EXPECT_TRUE(manager.GetString("CurrentProfilePath", stored, ""));
  EXPECT_EQ(stored, "Profile_02");
  ASSERT_TRUE(manager.ReadCurrentProfileName(name));
  EXPECT_EQ(name, L"Bo");
}

TEST_F(ProfileManagerTest, RecordedProfilePathNeverLeavesTheProfileFolder) {
  // A folder beside the data folder. Its name is built from that of the data folder, so tests
  // running side by side do not meet in it.
  const std::filesystem::path outside =
      std::filesystem::path(appData.Path()).parent_path() /
      ("outside-" + std::filesystem::path(appData.Path()).filename().string());
  std::filesystem::create_directory(outside);
  // The file is a valid profile, so a refusal cannot be put down to its being absent or damaged.
  ASSERT_TRUE(WriteFileBytes((outside / "Mallory.xml").string(), ProfileFile(RecordText{})));

  ProfileManager manager(1);
  manager.CreateGlobalConfiguration();
  std::wstring name;
  // A climb through the parent, an absolute path, the parent by itself and a climb written with a
  // backslash. The first two lead to the valid file above.
  for (const std::string& path :
       {"../" + outside.filename().string() + "/Mallory", (outside / "Mallory").string(),
        std::string(".."), std::string("..\\x")}) {
    manager.SetString("CurrentProfilePath", path);
    EXPECT_FALSE(manager.ReadCurrentProfileName(name)) << path;
  }
  // This folder lies outside appData, so the test has to remove it.
  std::filesystem::remove_all(outside);
}

TEST_F(ProfileManagerTest, SelectionWithoutTheProfileServiceChangesNothing) {
  ProfileManager manager(1);
  manager.CreateGlobalConfiguration();
  ASSERT_TRUE(manager.CreateProfile(L"Ann"));
  // A current profile is set first, so the comparison below can tell an unchanged selection from
  // one that was cleared.
  const auto current = std::make_shared<PlayerProfile>();
  SetCurrentPlayerProfile(current);

  EXPECT_FALSE(LoadAndSelectPlayerProfile(L"Ann"));
  EXPECT_FALSE(CreateAndSelectPlayerProfile(L"Bo"));
  EXPECT_EQ(GetCurrentPlayerProfile(), current);
  // Ann holds slot 0, so a new profile would have gone to Profile_02.xml. The call fails before it
  // writes anything there.
  EXPECT_FALSE(Exists("Profile_02.xml"));
}

}  // namespace
}  // namespace Kit
