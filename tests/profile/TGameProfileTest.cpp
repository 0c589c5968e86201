/*
 * The tests drive a game profile and check the text it leaves in the current player profile, where
 * its keys carry the prefix "1.". The game profile keeps no values of its own in these tests:
 * getters and setters go to whichever player profile is current, as do the static TProfile calls,
 * which take the key without the prefix. So the fixture makes a player profile current first and
 * clears that global state after each test. Text that does not parse as a whole reads as the
 * default. One test takes the values through a saved file and back.
 */
#include "profile/TGameProfile.h"

#include "profile/CurrentPlayerProfile.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileManager.h"
#include "profile/TProfileInfo.h"

#include "support/TempAppData.h"

#include <gtest/gtest.h>

#include <limits>

#include <memory>
#include <string>

namespace {

// Plays the application. The tests change level and endless between calls, and the profile asks
// again each time instead of remembering the answer.
class Owner : public IProfileOwner {
 public:
  int GetCurrentLevel() const override { return level; }
  bool IsEndlessStage() const override { return endless; }
  std::shared_ptr<TTrophyManager> GetTrophyManager() const override { return nullptr; }
  int level = 0;
  bool endless = false;
};

class TGameProfileTest : public testing::Test {
 protected:
  void SetUp() override {
    player = std::make_shared<Kit::PlayerProfile>();
    Kit::SetCurrentPlayerProfile(player);
    profile = GetGameProfile(TGameProfile::Create(L"Ann", owner));
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use profile
    // without checking it.
    ASSERT_NE(profile, nullptr);
  }
  // The current player profile is global to the process and would otherwise reach the next test.
  void TearDown() override { Kit::ResetGlobalProfileState(); }

  // Reads the raw text past the game profile. The fallback sets a key that was never written apart
  // from one that holds 0 or nothing.
  std::wstring Stored(const std::string& key) const { return player->GetVarW(key, L"<missing>"); }

  std::shared_ptr<Owner> owner = std::make_shared<Owner>();
  std::shared_ptr<Kit::PlayerProfile> player;
  std::shared_ptr<TGameProfile> profile;
};

TEST_F(TGameProfileTest, FreshProfileReadsTheDefaults) {
  EXPECT_EQ(profile->GetLevel(), 0);
  EXPECT_EQ(profile->GetLevelStage(3), 0);
  EXPECT_FALSE(profile->GetExpertMode());
  EXPECT_EQ(profile->GetProgress(), 0.0f);
  EXPECT_FALSE(profile->GetTutorialSkip("Elevator"));
  EXPECT_FALSE(profile->IsStageExpert(1, 1));
  EXPECT_EQ(profile->GetName(), L"Ann");
  // The profile hands out the same shared object, not a copy.
  EXPECT_EQ(profile->GetGameProfile(), profile);
}

TEST_F(TGameProfileTest, KeysAreStoredAsTabled) {
  struct Case {
    const char* what;
    std::function<void(TGameProfile&)> write;
    std::string key;
    std::wstring value;
  };
  // Key formats differ and must stay as they are for stored profiles to be read. Stage completion
  // uses the bare level number (Level3Stage7Complete), while expert stages and level points pad it
  // to two digits (Level_03, Level_04). Level points take the points first and the level second.
  // Booleans are stored as 1 or 0, and SetRateMyAppStage takes no argument and stores 2.
  const Case cases[] = {
      {"level", [](TGameProfile& p) { p.SetLevel(4); }, "1.Level", L"4"},
      {"level stage", [](TGameProfile& p) { p.SetLevelStage(12, 5); }, "1.Level12Stage", L"5"},
      {"stage complete, no padding", [](TGameProfile& p) { p.SetStageComplete(3, 7); },
       "1.Level3Stage7Complete", L"1"},
      {"stage expert, padded", [](TGameProfile& p) { p.SetStageExpert(3, 7); },
       "1.Level_03.Stage7.Expert", L"1"},
      {"level points", [](TGameProfile& p) { p.SetLevelPointCount(500, 4); },
       "1.Level_04.PointCount", L"500"},
      {"special points", [](TGameProfile& p) { p.SetSpecialPointCount(9); }, "1.SpecialPointCount",
       L"9"},
      {"expert mode as int", [](TGameProfile& p) { p.SetExpertMode(true); }, "1.ExpertMode", L"1"},
      {"tutorial skip", [](TGameProfile& p) { p.SetTutorialFlags("Lift", true, false); },
       "1.Tutorial.Id.Lift.Skip", L"1"},
      {"tutorial asked", [](TGameProfile& p) { p.SetTutorialFlags("Lift", true, false); },
       "1.Tutorial.Id.Lift.Asked", L"0"},
      {"all tutorials", [](TGameProfile& p) { p.SetAllTutorialsFlags(false, true); },
       "1.Tutorial.All.Asked", L"1"},
      {"rate my app", [](TGameProfile& p) { p.SetRateMyAppStage(); }, "1.RateMyAppStage", L"2"},
      {"special minimum", [](TGameProfile& p) { p.SetSpecialStageMinimumPoints(70); },
       "1.SpecialStageMinimumPoints", L"70"},
      {"progress", [](TGameProfile& p) { p.SetProgress(0.25f); }, "1.Progress", L"0.25"},
  };
  for (const Case& c : cases) {
    c.write(*profile);
    EXPECT_EQ(Stored(c.key), c.value) << c.what;
  }
}

// In endless mode both kinds of points go under a key with an extra Endless part, so the two modes
// cannot overwrite each other's score.
TEST_F(TGameProfileTest, EndlessStageKeepsItsOwnPoints) {
  owner->endless = true;
  profile->SetLevelPointCount(500, 4);
  profile->SetSpecialPointCount(9);
  EXPECT_EQ(Stored("1.Level_04.Endless.PointCount"), L"500");
  EXPECT_EQ(Stored("1.Level_04.PointCount"), L"<missing>");
  EXPECT_EQ(Stored("1.Endless.SpecialPointCount"), L"9");
  EXPECT_EQ(profile->GetLevelPointCount(4), 500);
  owner->endless = false;
  // The same level now reads the ordinary key, which was not written, and gives 0 instead of 500.
  EXPECT_EQ(profile->GetLevelPointCount(4), 0);
}

// SetPointCount has no level argument and takes the level from the owner: 120 lands under
// Level_02, and after the move to level 3 the getter looks under a key that does not exist yet.
TEST_F(TGameProfileTest, PointCountFollowsTheApplicationsLevel) {
  owner->level = 2;
  profile->SetPointCount(120);
  EXPECT_EQ(Stored("1.Level_02.PointCount"), L"120");
  owner->level = 3;
  EXPECT_EQ(profile->GetPointCount(), 0);
}

// One bad text for each type: a 2 for a flag, a number with a letter behind it, a word, and a
// number with a trailing space. A partial parse would give 3 or 12 here instead of the default.
TEST_F(TGameProfileTest, BadStoredValuesReadAsTheDefault) {
  player->SetVarW("1.ExpertMode", L"2");
  player->SetVarW("1.Level", L"3x");
  player->SetVarW("1.Progress", L"half");
  player->SetVarW("1.CreationTime", L"12 ");
  EXPECT_FALSE(profile->GetExpertMode());
  EXPECT_EQ(profile->GetLevel(), 0);
  EXPECT_EQ(profile->GetProgress(), 0.0f);
  EXPECT_EQ(TProfile::GetInt64("CreationTime", -7), -7);
}

TEST_F(TGameProfileTest, ResetTimesStampsTheProfileAndClearsPoints) {
  owner->level = 1;
  profile->SetPointCount(40);
  profile->ResetTimes();
  EXPECT_GT(TProfile::GetInt64("CreationTime", 0), 0);
  // Both times hold the same value after a reset.
  EXPECT_EQ(TProfile::GetInt64("LastSaveTime", 0), TProfile::GetInt64("CreationTime", 0));
  EXPECT_EQ(Stored("1.PlayingTime"), L"0");
  EXPECT_EQ(profile->GetPointCount(), 0);
  EXPECT_EQ(Stored("1.Progress"), L"0");
}

TEST_F(TGameProfileTest, PlayingTimeAddsTheTimeSinceTheStart) {
  TProfile::SetInt64("PlayingTime", 100);
  profile->StartPlayTime();
  profile->EndPlayTime();
  const std::int64_t once = TProfile::GetInt64("PlayingTime", 0);
  // The lower bound shows that the old time is kept; the upper one leaves room for the clock to
  // tick between the two calls.
  EXPECT_GE(once, 100);
  EXPECT_LE(once, 102);
}

TEST_F(TGameProfileTest, PlayingTimeAtTheEndOfTheRangeStaysThere) {
  // A profile file may hold any time: the sum never wraps.
  TProfile::SetInt64("PlayingTime", std::numeric_limits<std::int64_t>::max());
  profile->StartPlayTime();
  profile->EndPlayTime();
  EXPECT_EQ(TProfile::GetInt64("PlayingTime", 0), std::numeric_limits<std::int64_t>::max());
}

// Setters drop the value and getters return the default, without an error. The fixture still holds
// the former player profile, so the last check can show that nothing reached it.
TEST_F(TGameProfileTest, WithoutACurrentPlayerProfileNothingIsStored) {
  Kit::ResetGlobalProfileState();
  profile->SetLevel(3);
  EXPECT_EQ(profile->GetLevel(), 0);
  EXPECT_FALSE(TProfile::HasKey("Level"));
  EXPECT_EQ(Stored("1.Level"), L"<missing>");
}

TEST_F(TGameProfileTest, SummaryReadsTheCurrentStoreAndDefaultsLevelToMinusOne) {
  TProfile::SetInt64("PlayingTime", 77);
  // This key has no level part, unlike the one SetPointCount writes, so the summary's points are
  // separate from a level's points.
  TProfile::SetInt("PointCount", 12);
  const auto info = TProfileInfo::Create(owner, profile);
  EXPECT_EQ(info->GetName(), L"Ann");
  EXPECT_EQ(info->GetPlayingTime(), 77);
  EXPECT_EQ(info->GetPointCount(), 12);
  // The summary gives -1 for a level that was never stored, where GetLevel on the profile gives 0.
  EXPECT_EQ(info->GetCurrentLevel(), -1);
  EXPECT_EQ(info->GetCurrentStage(), -1);
  // The summary has to stay usable after the caller lets go of the profile.
  profile.reset();
  EXPECT_EQ(info->GetName(), L"Ann");
}

// The progress keys survive the profile file: written, saved, read back.
TEST(TGameProfileFileTest, KeysSurviveASaveAndALoad) {
  // Declared first, so the folder is there before the manager and is removed after it.
  KitTest::TempAppData appData;
  Kit::ProfileManager manager(1);
  manager.CreateGlobalConfiguration();
  ASSERT_TRUE(manager.CreateProfile(L"Ann"));
  std::shared_ptr<Kit::PlayerProfile> player;
  ASSERT_TRUE(manager.LoadProfileByName(player, L"Ann"));
  Kit::SetCurrentPlayerProfile(player);
  auto owner = std::make_shared<Owner>();
  const auto profile = GetGameProfile(TGameProfile::Create(L"Ann", owner));
  profile->SetLevel(2);
  profile->SetLevelStage(2, 6);
  profile->SetStageComplete(2, 5);
  profile->SetStageExpert(2, 5);
  profile->SetExpertMode(true);
  profile->SetProgress(0.4f);
  profile->SetTutorialFlags("Bell", true, true);
  TProfile::SetInt64("CreationTime", 1700000000123LL);
  ASSERT_TRUE(manager.SaveProfile(player));

  // Drops the current profile and loads into a second object, so the values below can only come
  // from the file.
  Kit::ResetGlobalProfileState();
  std::shared_ptr<Kit::PlayerProfile> reread;
  ASSERT_TRUE(manager.LoadProfileByName(reread, L"Ann"));
  Kit::SetCurrentPlayerProfile(reread);
  // This is the same game profile object as before the save; it now reads from the newly loaded
  // player profile.
  EXPECT_EQ(profile->GetLevel(), 2);
  EXPECT_EQ(profile->GetLevelStage(2), 6);
  EXPECT_TRUE(TProfile::GetBool("Level2Stage5Complete", false));
  EXPECT_TRUE(profile->IsStageExpert(2, 5));
  EXPECT_TRUE(profile->GetExpertMode());
  EXPECT_FLOAT_EQ(profile->GetProgress(), 0.4f);
  EXPECT_TRUE(profile->GetTutorialSkip("Bell"));
  EXPECT_TRUE(profile->GetTutorialAsked("Bell"));
  EXPECT_EQ(TProfile::GetInt64("CreationTime", 0), 1700000000123LL);
  // There is no fixture here to clear the global state.
  Kit::ResetGlobalProfileState();
}

}  // namespace

namespace {

// A char is stored as the digits of its number, not as a character: 3 becomes the text 3. Missing
// text, a letter, and 300, which does not fit, all give the caller's default. The difficulty flag
// shares one key between SetChar and SetDifficultySelected, so either writer has to be understood
// by the reader.
TEST_F(TGameProfileTest, SmallValuesAreOneDigitAndTheDifficultyFlagReadsEitherWriter) {
  EXPECT_FALSE(profile->IsDifficultySelected());
  EXPECT_EQ(TProfile::GetChar("Choice", 7), 7) << "absent";
  TProfile::SetChar("Choice", 3);
  EXPECT_EQ(Stored("1.Choice"), L"3");
  EXPECT_EQ(TProfile::GetChar("Choice", 0), 3);
  player->SetVarW("1.Choice", L"x");
  EXPECT_EQ(TProfile::GetChar("Choice", 5), 5) << "not a number";
  player->SetVarW("1.Choice", L"300");
  EXPECT_EQ(TProfile::GetChar("Choice", 5), 5) << "out of a char's range";

  TProfile::SetChar("DifficultySelected", 1);
  EXPECT_EQ(Stored("1.DifficultySelected"), L"1");
  EXPECT_TRUE(profile->IsDifficultySelected());
  EXPECT_TRUE(profile->GetDifficultySelected());
  profile->SetDifficultySelected(false);
  EXPECT_FALSE(profile->IsDifficultySelected());
  profile->SetDifficultySelected(true);
  EXPECT_TRUE(profile->IsDifficultySelected());
}

}  // namespace
