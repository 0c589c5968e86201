/*
 * The tests run the game's profile manager on top of the file-level one, with real files in a
 * temporary folder. The upper manager finds the lower one through the registry, so the fixture
 * installs that first, and each test then creates an upper manager and calls LoadProfiles before
 * anything else. Profiles take numbered files in the order of creation, Profile_01.xml and on, and
 * the one current at shutdown is recorded for the next start. Many tests shut down, alter the
 * folder or the settings, and call Restart to see what is selected, listed or reported as damaged.
 */
#include "profile/TProfileManager.h"

#include "profile/CurrentPlayerProfile.h"
#include "profile/PlayerProfile.h"
#include "profile/PlayerProfileSave.h"
#include "profile/ProfileFileText.h"
#include "profile/ProfileManager.h"
#include "profile/TGameProfile.h"

#include "support/TempAppData.h"
#include "support/TestRegistry.h"
#include "support/TextFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <memory>
#include <string>

namespace {

// The answers are fixed, as these tests do not depend on the level or the stage.
class Owner : public IProfileOwner {
 public:
  int GetCurrentLevel() const override { return 1; }
  bool IsEndlessStage() const override { return false; }
  std::shared_ptr<TTrophyManager> GetTrophyManager() const override { return nullptr; }
};

// A registry with a file-level profile manager over a temporary
// application-data folder, as start-up makes it.
class TProfileManagerTest : public testing::Test {
 protected:
  void SetUp() override { StartFileManager(); }
  void TearDown() override {
    // The settings source is global and would otherwise feed its values into the saves of later
    // tests.
    Kit::SetLivePlayerSettingsSource({});
    Kit::ResetGlobalProfileState();
  }

  // Installs a new file-level manager in place of the old one, so a pointer taken from the
  // registry earlier refers to the former manager. On a second run over the same folder the stored
  // settings are kept, which is how the recorded profile is found again.
  void StartFileManager() {
    registry.SetProfileManager(std::make_shared<Kit::ProfileManager>(1));
    Kit::System::GetProfileManager()->CreateGlobalConfiguration();
  }
  // Leaves LoadProfiles to the test.
  std::shared_ptr<TProfileManager> NewManager() {
    return TProfileManager::Create(owner, &TGameProfile::Create);
  }
  // A restart: the settings and profiles are read again from the files.
  std::shared_ptr<TProfileManager> Restart() {
    // The global state goes first, so nothing held in memory can pass for something read from a
    // file. The file-level manager must be in the registry before the new manager loads. The
    // caller's old manager still exists while this runs, so the tests call Shutdown on it
    // beforehand.
    Kit::ResetGlobalProfileState();
    StartFileManager();
    auto manager = NewManager();
    manager->LoadProfiles();
    return manager;
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(appData.File(name)); }
  // Reads the file-level current profile, which is kept apart from the manager's own; the tests
  // compare both to see that they agree.
  std::wstring CurrentName() const {
    const auto current = Kit::GetCurrentPlayerProfile();
    return current ? current->m_Name : L"<none>";
  }

  // Members are destroyed in reverse order, so the folder outlives the registry and the manager in
  // it.
  KitTest::TempAppData appData;
  KitTest::TestRegistry registry;
  std::shared_ptr<Owner> owner = std::make_shared<Owner>();
};

TEST_F(TProfileManagerTest, FirstStartWithoutProfilesSelectsNothing) {
  auto manager = NewManager();
  manager->LoadProfiles();
  EXPECT_EQ(manager->GetCurrentProfile(), nullptr);
  EXPECT_EQ(manager->GetProfileInfoCount(), 0);
  EXPECT_TRUE(manager->GetDamagedProfiles().empty());
  // An index outside the list, here 0 on an empty list or a negative one, gives null.
  EXPECT_EQ(manager->GetProfileInfo(0), nullptr);
  EXPECT_EQ(manager->GetProfileInfo(-1), nullptr);
}

TEST_F(TProfileManagerTest, CreatedProfileIsCurrentSavedAndSelectedAgainAfterARestart) {
  auto manager = NewManager();
  manager->LoadProfiles();
  const auto ann = manager->CreateProfile(L"Ann");
  ASSERT_NE(ann, nullptr);
  ASSERT_NE(manager->CreateProfile(L"Bo"), nullptr);
  // Creating Bo made him current, so the level goes to his profile and not to Ann's.
  GetGameProfile(manager->GetCurrentProfile())->SetLevel(3);
  manager->SaveCurrentProfile();
  EXPECT_TRUE(Exists("Profile_01.xml"));
  EXPECT_TRUE(Exists("Profile_02.xml"));
  EXPECT_EQ(manager->GetProfileInfoCount(), 2);
  // Shutdown clears the current profile at both levels but leaves the files and the record of who
  // was current.
  manager->Shutdown();
  EXPECT_EQ(manager->GetCurrentProfile(), nullptr);
  EXPECT_EQ(Kit::GetCurrentPlayerProfile(), nullptr);

  manager = Restart();
  ASSERT_NE(manager->GetCurrentProfile(), nullptr);
  EXPECT_EQ(manager->GetCurrentProfile()->GetName(), L"Bo");
  EXPECT_EQ(CurrentName(), L"Bo");
  EXPECT_EQ(GetGameProfile(manager->GetCurrentProfile())->GetLevel(), 3);
  EXPECT_GT(TProfile::GetInt64("CreationTime", 0), 0);
  ASSERT_EQ(manager->GetProfileInfoCount(), 2);
  EXPECT_EQ(manager->GetProfileInfo(0)->GetName(), L"Ann");
  // The search returns the very object in the list, not a new summary.
  EXPECT_EQ(manager->FindProfileByName(L"Bo"), manager->GetProfileInfo(1));
}

TEST_F(TProfileManagerTest, MissingRecordedProfileFallsBackToTheFirstListed) {
  auto manager = NewManager();
  manager->LoadProfiles();
  manager->CreateProfile(L"Ann");
  manager->CreateProfile(L"Bo");
  manager->CreateProfile(L"Cy");
  manager->Shutdown();
  // Cy was created last and is the recorded profile. With his file gone the choice goes to Ann,
  // first in the list, and not to Bo, who was current before him.
  std::filesystem::remove(appData.File("Profile_03.xml"));

  manager = Restart();
  ASSERT_NE(manager->GetCurrentProfile(), nullptr);
  EXPECT_EQ(manager->GetCurrentProfile()->GetName(), L"Ann");
  EXPECT_EQ(manager->GetProfileInfoCount(), 2);
}

TEST_F(TProfileManagerTest, RecordedPathOutsideTheSlotsIsNotFollowed) {
  auto manager = NewManager();
  manager->LoadProfiles();
  manager->CreateProfile(L"Ann");
  manager->CreateProfile(L"Bo");
  manager->Shutdown();
  // One step out of the folder, a slot number without its leading zero, a name that is no slot,
  // and an absolute path. Bo's file exists, so selecting Ann shows that the text was not followed
  // to him.
  for (const char* path : {"../Profile_02", "Profile_2", "globalcfg", "/tmp/Profile_02"}) {
    // Fetched anew in each round, because Restart puts another file-level manager in the registry.
    // The path must be saved to disk before Restart, which reads the settings from there.
    const auto settings = Kit::System::GetProfileManager();
    settings->SetString("CurrentProfilePath", path);
    ASSERT_TRUE(settings->Save());
    manager = Restart();
    ASSERT_NE(manager->GetCurrentProfile(), nullptr) << path;
    EXPECT_EQ(manager->GetCurrentProfile()->GetName(), L"Ann") << path;
    manager->Shutdown();
  }
}

TEST_F(TProfileManagerTest, DamagedProfileIsReportedAndMovedAsideNotDeleted) {
  auto manager = NewManager();
  manager->LoadProfiles();
  manager->CreateProfile(L"Ann");
  manager->CreateProfile(L"Bo");
  manager->Shutdown();
  // Bo's body is cut short; the header (and so the name) still reads.
  const std::string bytes = KitTest::ReadFileBytes(appData.File("Profile_02.xml"));
  ASSERT_TRUE(
      KitTest::WriteFileBytes(appData.File("Profile_02.xml"), bytes.substr(0, bytes.size() / 2)));

  manager = Restart();
  // Bo was the recorded profile as well, so this start has to report him and also fall back to
  // Ann.
  EXPECT_EQ(manager->GetDamagedProfiles(), std::vector<std::wstring>{L"Bo"});
  ASSERT_EQ(manager->GetProfileInfoCount(), 1);
  EXPECT_EQ(manager->GetProfileInfo(0)->GetName(), L"Ann");
  ASSERT_NE(manager->GetCurrentProfile(), nullptr);
  EXPECT_EQ(manager->GetCurrentProfile()->GetName(), L"Ann");
  EXPECT_FALSE(Exists("Profile_02.xml"));
  EXPECT_TRUE(Exists("Profile_02.xml.bad"));
  // The file-level manager has to forget the name too, not just the list of summaries.
  EXPECT_FALSE(Kit::System::GetProfileManager()->HasProfileName(L"Bo"));
}

// A count its text cannot hold fails before the name is read: the file is
// still reported, under its file name, and moved aside.
TEST_F(TProfileManagerTest, AProfileWithACountItsTextCannotHoldIsReportedNotOverwritten) {
  auto manager = NewManager();
  manager->LoadProfiles();
  manager->CreateProfile(L"Ann");
  manager->CreateProfile(L"Bo");
  manager->Shutdown();
  const std::string path = appData.File("Profile_02.xml");
  std::string bytes = KitTest::ReadFileBytes(path);
  const std::size_t count = bytes.find("<count>");
  ASSERT_NE(count, std::string::npos);
  // The replaced stretch runs from the opening tag up to the closing one, so the new text repeats
  // the opening tag: in <count>5</count> the eight characters <count>5 give way.
  bytes.replace(count, bytes.find("</count>", count) - count, "<count>4294967295");
  ASSERT_TRUE(KitTest::WriteFileBytes(path, bytes));

  manager = Restart();
  EXPECT_EQ(manager->GetDamagedProfiles(), std::vector<std::wstring>{L"Profile_02.xml"});
  // Moving aside is a plain rename in effect: the bytes stay as they were, damage included.
  EXPECT_EQ(KitTest::ReadFileBytes(appData.File("Profile_02.xml.bad")), bytes);
  manager->CreateProfile(L"Cy");
  EXPECT_EQ(KitTest::ReadFileBytes(appData.File("Profile_02.xml.bad")), bytes)
      << "the damaged copy is kept whatever the next player takes";
}

TEST_F(TProfileManagerTest, AFileNamingAnotherPlayerIsDamagedOnceAndThenGone) {
  auto manager = NewManager();
  manager->LoadProfiles();
  manager->CreateProfile(L"Ann");
  manager->CreateProfile(L"Bo");
  manager->Shutdown();
  // Bo's name item says Cy; the record inside still names Bo.
  const std::string path = appData.File("Profile_02.xml");
  const std::optional<std::wstring> text = Kit::DecodeProfileFileText(KitTest::ReadFileBytes(path));
  ASSERT_TRUE(text);
  std::wstring changed = *text;
  // The first match is the name item. Only that one is changed, which makes the file disagree with
  // the record inside it.
  const std::size_t at = changed.find(L">Bo<");
  ASSERT_NE(at, std::wstring::npos);
  changed.replace(at, 4, L">Cy<");
  const std::optional<std::string> bytes = Kit::EncodeProfileFileText(changed);
  ASSERT_TRUE(bytes);
  ASSERT_TRUE(KitTest::WriteFileBytes(path, *bytes));

  manager = Restart();
  // The report uses the name item, so the player is listed as Cy although the file was created for
  // Bo.
  EXPECT_EQ(manager->GetDamagedProfiles(), std::vector<std::wstring>{L"Cy"});
  ASSERT_EQ(manager->GetProfileInfoCount(), 1);
  EXPECT_EQ(CurrentName(), L"Ann");
  EXPECT_FALSE(Exists("Profile_02.xml"));
  EXPECT_TRUE(Exists("Profile_02.xml.bad"));
  manager->Shutdown();

  // The next start finds nothing wrong.
  manager = Restart();
  EXPECT_TRUE(manager->GetDamagedProfiles().empty());
  ASSERT_EQ(manager->GetProfileInfoCount(), 1);
  EXPECT_EQ(manager->GetProfileInfo(0)->GetName(), L"Ann");
  EXPECT_EQ(manager->GetCurrentProfile()->GetName(), L"Ann");
  // A second file set aside would show that the start had found the same damage again.
  EXPECT_FALSE(Exists("Profile_02.xml.bad2"));
}

TEST_F(TProfileManagerTest, DuplicateNameIsRefusedAndTheStoredProfileKept) {
  auto manager = NewManager();
  manager->LoadProfiles();
  manager->CreateProfile(L"Ann");
  GetGameProfile(manager->GetCurrentProfile())->SetLevel(4);
  // Ann's level is saved before Bo becomes current, so the 4 read back at the end shows that the
  // refused creation did not replace her file with a fresh profile.
  manager->SaveCurrentProfile();
  manager->CreateProfile(L"Bo");

  EXPECT_EQ(manager->CreateProfile(L"Ann"), nullptr);
  // The refusal also leaves the selection alone: Bo stays current and no third slot is taken.
  EXPECT_EQ(manager->GetCurrentProfile()->GetName(), L"Bo");
  EXPECT_FALSE(Exists("Profile_03.xml"));
  ASSERT_NE(manager->SelectProfile(L"Ann"), nullptr);
  EXPECT_EQ(GetGameProfile(manager->GetCurrentProfile())->GetLevel(), 4);
  EXPECT_EQ(manager->GetProfileInfoCount(), 2);
}

TEST_F(TProfileManagerTest, AllTenSlotsFullReselectsThePreviousProfile) {
  auto manager = NewManager();
  manager->LoadProfiles();
  // Fills P0 to P9, one per slot, which leaves P9 current.
  for (int i = 0; i < Kit::ProfileManager::kSlotCount; ++i)
    ASSERT_NE(manager->CreateProfile(L"P" + std::to_wstring(i)), nullptr) << i;
  EXPECT_EQ(manager->CreateProfile(L"Eleventh"), nullptr);
  ASSERT_NE(manager->GetCurrentProfile(), nullptr);
  // The failed creation must end with the previous player current at both levels, as the next line
  // checks for the file-level one.
  EXPECT_EQ(manager->GetCurrentProfile()->GetName(), L"P9");
  EXPECT_EQ(CurrentName(), L"P9");
  EXPECT_EQ(manager->GetProfileInfoCount(), 10);
}

TEST_F(TProfileManagerTest, SelectionOfTheCurrentNameEmptyNameAndAnUnknownName) {
  auto manager = NewManager();
  manager->LoadProfiles();
  const auto ann = manager->CreateProfile(L"Ann");
  // Selecting the name that is already current returns the same object instead of loading it
  // again.
  EXPECT_EQ(manager->SelectProfile(L"Ann"), ann);

  // An empty name deselects: the result is null and nobody is current at either level, yet the
  // stored profiles stay.
  EXPECT_EQ(manager->SelectProfile(L""), nullptr);
  EXPECT_EQ(manager->GetCurrentProfile(), nullptr);
  EXPECT_EQ(Kit::GetCurrentPlayerProfile(), nullptr);
  // The placeholder leaves no file behind.
  EXPECT_FALSE(Exists("Profile_02.xml"));
  EXPECT_EQ(Kit::System::GetProfileManager()->GetProfileCount(), 1);

  // An unknown name gives null and does not create a profile; Ann can still be selected
  // afterwards.
  EXPECT_EQ(manager->SelectProfile(L"Nobody"), nullptr);
  EXPECT_EQ(manager->GetCurrentProfile(), nullptr);
  ASSERT_NE(manager->SelectProfile(L"Ann"), nullptr);
}

TEST_F(TProfileManagerTest, DeleteRemovesTheSummaryAndTheFiles) {
  auto manager = NewManager();
  manager->LoadProfiles();
  manager->CreateProfile(L"Ann");
  // A side file with the same slot name, written by hand, to show that deletion takes it along
  // with the profile.
  ASSERT_TRUE(KitTest::WriteFileBytes(appData.File("Profile_01.locsave"), "x"));
  EXPECT_TRUE(manager->DeleteCurrentProfile());
  EXPECT_EQ(manager->GetCurrentProfile(), nullptr);
  EXPECT_EQ(manager->GetProfileInfoCount(), 0);
  EXPECT_FALSE(Exists("Profile_01.xml"));
  EXPECT_FALSE(Exists("Profile_01.locsave"));
}

TEST_F(TProfileManagerTest, AFileThatCannotBeDeletedIsReportedAndStaysListed) {
  // Removing a file needs write access to its folder, which is how the test makes the deletion
  // fail. The superuser is not held to that, so the deletion would succeed.
  if (geteuid() == 0) GTEST_SKIP() << "folder rights do not stop the superuser";
  auto manager = NewManager();
  manager->LoadProfiles();
  manager->CreateProfile(L"Ann");
  manager->CreateProfile(L"Bo");
  std::filesystem::permissions(
      appData.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // The result is kept and checked later, so that the rights are restored before any check can
  // fail; without them the temporary folder could not be emptied.
  const bool deleted = manager->DeleteCurrentProfile();
  std::filesystem::permissions(appData.Path(), std::filesystem::perms::owner_all);
  EXPECT_FALSE(deleted);
  EXPECT_TRUE(Exists("Profile_02.xml"));
  // The profile is deselected even though its file is still there, so it has to be selected again
  // before a second attempt.
  EXPECT_EQ(manager->GetCurrentProfile(), nullptr);
  ASSERT_EQ(manager->GetProfileInfoCount(), 2) << "the list shows what is on the disk";
  EXPECT_EQ(manager->GetProfileInfo(1)->GetName(), L"Bo");
  EXPECT_NE(manager->SelectProfile(L"Bo"), nullptr);
  EXPECT_TRUE(manager->DeleteCurrentProfile());
  EXPECT_EQ(manager->GetProfileInfoCount(), 1);
  // With nobody current there is nothing to delete, and the call reports false.
  EXPECT_FALSE(manager->DeleteCurrentProfile()) << "no profile is current";
}

TEST_F(TProfileManagerTest, SavesCarryTheLiveSettingsIntoTheProfile) {
  // The values are music volume, sound volume and custom cursor, in that order. The test does not
  // set them on the profile, so finding them in the file shows that a save asks this source.
  Kit::SetLivePlayerSettingsSource([] { return Kit::LivePlayerSettings{0.25f, 0.5f, false}; });
  auto manager = NewManager();
  manager->LoadProfiles();
  manager->CreateProfile(L"Ann");
  manager->Shutdown();
  std::shared_ptr<Kit::PlayerProfile> stored;
  // Loads a separate copy from the file, since the profile in memory was dropped at shutdown.
  ASSERT_TRUE(Kit::System::GetProfileManager()->LoadProfileByName(stored, L"Ann"));
  EXPECT_FLOAT_EQ(stored->GetMusicVolume(), 0.25f);
  EXPECT_FLOAT_EQ(stored->GetSoundVolume(), 0.5f);
  EXPECT_FALSE(stored->GetCustomCursor());
  EXPECT_GE(TProfile::GetInt64("PlayingTime", -1), -1);
}

TEST_F(TProfileManagerTest, WithoutAFactoryProfilesArePlain) {
  // An empty factory is allowed. The manager then makes basic profiles, for which GetGameProfile
  // gives null, and still writes their files.
  auto manager = TProfileManager::Create(owner, {});
  manager->LoadProfiles();
  const auto ann = manager->CreateProfile(L"Ann");
  ASSERT_NE(ann, nullptr);
  EXPECT_EQ(GetGameProfile(ann), nullptr);
  EXPECT_TRUE(Exists("Profile_01.xml"));
}

TEST(PlayerProfileSaveTest, WithoutTheServiceNothingIsSavedOrDeleted) {
  KitTest::TempAppData appData;
  // No profile manager is set in this registry, so saving and deleting have nothing to work with
  // and return false instead of failing hard.
  KitTest::TestRegistry registry;
  Kit::SetCurrentPlayerProfile(std::make_shared<Kit::PlayerProfile>());
  EXPECT_FALSE(Kit::SyncAndSaveCurrentPlayerProfile());
  EXPECT_FALSE(Kit::DeletePlayerProfile(L"Player"));
  // The current profile of that name is still forgotten.
  EXPECT_EQ(Kit::GetCurrentPlayerProfile(), nullptr);
  Kit::ResetGlobalProfileState();
}

}  // namespace
