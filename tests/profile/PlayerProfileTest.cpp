/*
 * Checks a player profile that keeps its variables as wide text under string keys, with typed
 * setters that write the text and typed getters that parse it back. A missing key and an
 * unreadable value are told apart: the first quietly gives the caller's default, the second is
 * reported. The last test covers the shared slot for the current profile and the handler that
 * hears of changes to it.
 */
#include "profile/PlayerProfile.h"

#include "profile/CurrentPlayerProfile.h"
#include "profile/ProfileValueText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Kit {
namespace {

TEST(PlayerProfileTest, TypedSettersStoreTheirText) {
  PlayerProfile profile;
  profile.SetVarBool("t", true);
  profile.SetVarBool("f", false);
  profile.SetVarInt("i", -42);
  profile.SetVarFloat("half", 0.5f);
  profile.SetVarFloat("seven", 0.7f);
  profile.SetVarFloat("one", 1.0f);
  profile.SetVar("narrow", "a\xE9");
  profile.SetVarW("wide", L"\x263A");

  // The pairs stand in key order, not in the order they were set, because the stored variables are
  // walked in order. 0.7f is written with nine significant digits, enough to read the identical
  // float back. The narrow byte E9 widens to the character of the same value and is not decoded as
  // UTF-8.
  const std::vector<std::pair<std::string, std::wstring>> expected = {
      {"f", L"0"},   {"half", L"0.5"},          {"i", L"-42"}, {"narrow", L"a\xE9"},
      {"one", L"1"}, {"seven", L"0.699999988"}, {"t", L"1"},   {"wide", L"\x263A"}};
  const std::vector<std::pair<std::string, std::wstring>> stored(profile.GetVars().begin(),
                                                                 profile.GetVars().end());
  EXPECT_EQ(stored, expected);
  EXPECT_FLOAT_EQ(profile.GetVarFloat("seven", 0.0f), 0.7f);
  EXPECT_EQ(profile.GetVar("narrow", ""), "a\xE9");
}

TEST(PlayerProfileTest, KeysAreOrderedBytewise) {
  PlayerProfile profile;
  // Byte order puts digits before capitals and capitals before small letters, so "1.X" precedes
  // "1.x" and "B" precedes "a". Keys that differ only in case stay separate.
  for (const char* key : {"b", "a", "1.x", "B", "1.X"}) profile.SetVarInt(key, 1);
  std::vector<std::string> keys;
  for (const auto& [key, value] : profile.GetVars()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"1.X", "1.x", "B", "a", "b"}));
}

// One stored text and what it should give as an int and as a bool. The value fields are read only
// when the matching good flag is true.
struct StoredValueCase {
  const wchar_t* stored;
  bool intGood;
  int intValue;
  bool boolGood;
  bool boolValue;
};

// A present value either parses as a whole or it is bad: the Get form
// throws, the TryGet form gives false and the default.
class StoredValueTest : public testing::TestWithParam<StoredValueCase> {};

TEST_P(StoredValueTest, ParsesWholeValueOrReportsIt) {
  const StoredValueCase& c = GetParam();
  PlayerProfile profile;
  profile.SetVarW("k", c.stored);

  // number starts at 0 and the default is 5, so finding 5 after a bad value shows that the failed
  // call wrote the default.
  int number = 0;
  EXPECT_EQ(profile.TryGetVarInt("k", number, 5), c.intGood);
  EXPECT_EQ(number, c.intGood ? c.intValue : 5);
  if (c.intGood)
    EXPECT_EQ(profile.GetVarInt("k", 5), c.intValue);
  else
    EXPECT_THROW(profile.GetVarInt("k", 5), BadProfileValue);

  bool flag = false;
  EXPECT_EQ(profile.TryGetVarBool("k", flag, true), c.boolGood);
  EXPECT_EQ(flag, c.boolGood ? c.boolValue : true);
  if (c.boolGood)
    EXPECT_EQ(profile.GetVarBool("k", true), c.boolValue);
  else
    EXPECT_THROW(profile.GetVarBool("k", true), BadProfileValue);
  // Reading leaves the variables alone: even a bad value stays stored, and nothing is added beside
  // it.
  EXPECT_EQ(profile.GetVars().size(), 1u);
}

// An int must be ASCII digits with an optional minus and nothing around them, so a plus sign,
// blanks and U+0661, a digit in another script, are bad. 2147483647 is the largest int and one
// more is refused, not wrapped. A bool is stricter still: "-17" is a good int but a bad bool, as
// only "0" and "1" pass.
INSTANTIATE_TEST_SUITE_P(Values, StoredValueTest,
                         testing::Values(StoredValueCase{L"1", true, 1, true, true},
                                         StoredValueCase{L"0", true, 0, true, false},
                                         StoredValueCase{L"-17", true, -17, false, false},
                                         StoredValueCase{L"2147483647", true, 2147483647, false,
                                                         false},
                                         StoredValueCase{L"2147483648", false, 0, false, false},
                                         StoredValueCase{L"true", false, 0, false, false},
                                         StoredValueCase{L"false", false, 0, false, false},
                                         StoredValueCase{L"", false, 0, false, false},
                                         StoredValueCase{L" 1", false, 0, false, false},
                                         StoredValueCase{L"1 ", false, 0, false, false},
                                         StoredValueCase{L"+1", false, 0, false, false},
                                         StoredValueCase{L"12abc", false, 0, false, false},
                                         StoredValueCase{L"0.5", false, 0, false, false},
                                         StoredValueCase{L"\x0661", false, 0, false, false}));

TEST(PlayerProfileTest, FloatValuesMustBeWholeNumbers) {
  PlayerProfile profile;
  // An exponent is fine, and 2.5e-1 reads as 0.25. A trailing f or a decimal comma makes the whole
  // value bad; the part before it is not used.
  profile.SetVarW("good", L"2.5e-1");
  profile.SetVarW("bad", L"0.5f");
  profile.SetVarW("comma", L"0,5");
  EXPECT_FLOAT_EQ(profile.GetVarFloat("good", 1.0f), 0.25f);
  EXPECT_THROW(profile.GetVarFloat("bad", 1.0f), BadProfileValue);
  EXPECT_THROW(profile.GetVarFloat("comma", 1.0f), BadProfileValue);
}

TEST(PlayerProfileTest, MissingKeysGiveTheDefaultAndStayMissing) {
  const PlayerProfile profile;
  // The outputs start with values other than the defaults passed below, so each check shows that
  // the failed TryGet call wrote its default.
  std::string narrow = "x";
  std::wstring wide = L"x";
  int number = 0;
  bool flag = false;
  EXPECT_EQ(profile.GetVarInt("missing", 5), 5);
  EXPECT_TRUE(profile.GetVarBool("missing", true));
  EXPECT_FLOAT_EQ(profile.GetVarFloat("missing", 0.25f), 0.25f);
  EXPECT_EQ(profile.GetVar("missing", "d"), "d");
  EXPECT_EQ(profile.GetVarW("missing", L"w"), L"w");
  EXPECT_FALSE(profile.TryGetVar("missing", narrow, "d"));
  EXPECT_EQ(narrow, "d");
  EXPECT_FALSE(profile.TryGetVarW("missing", wide, L"w"));
  EXPECT_EQ(wide, L"w");
  EXPECT_FALSE(profile.TryGetVarInt("missing", number, 9));
  EXPECT_EQ(number, 9);
  EXPECT_FALSE(profile.TryGetVarBool("missing", flag, true));
  EXPECT_TRUE(flag);
  EXPECT_FALSE(profile.HasVar("missing"));
  // The defaults handed out above must not have been stored on the way.
  EXPECT_TRUE(profile.GetVars().empty());
}

TEST(PlayerProfileTest, NarrowReadsKeepTheLowByteOfWideText) {
  PlayerProfile profile;
  // Narrow reading is lossy: U+0142 is cut to its low byte 0x42, which is "B", while U+00FF fits
  // and stays 0xFF.
  profile.SetVarW("k", L"A\x0142\x00FF");
  EXPECT_EQ(profile.GetVar("k", ""), std::string("A\x42\xFF"));
}

TEST(PlayerProfileTest, NewProfileHasItsInitialValues) {
  const PlayerProfile profile;
  EXPECT_EQ(profile.m_Name, L"Player");
  EXPECT_TRUE(profile.msProfilePath.empty());
  EXPECT_TRUE(profile.GetCustomCursor());
  EXPECT_FLOAT_EQ(profile.GetSoundVolume(), 1.0f);
  EXPECT_FLOAT_EQ(profile.GetMusicVolume(), 1.0f);
  EXPECT_TRUE(profile.GetVars().empty());
  // The stats collector exists from construction on, before anything is loaded or set.
  EXPECT_NE(profile.GetStatsCollector(), nullptr);
}

TEST(CurrentPlayerProfileTest, SettingTellsTheApplicationAndResetEmptiesTheSlot) {
  std::vector<const PlayerProfile*> told;
  // The handler holds told by reference, so it has to be removed before this test ends. It notes
  // raw pointers, which leaves the profile's use count untouched.
  SetPlayerProfileChangedHandler(
      [&](const std::shared_ptr<PlayerProfile>& p) { told.push_back(p.get()); });
  const auto profile = std::make_shared<PlayerProfile>();

  // Each of the three set calls must reach the handler, including the one that passes null.
  SetCurrentPlayerProfile(profile);
  EXPECT_EQ(GetCurrentPlayerProfile(), profile);
  SetCurrentPlayerProfile(nullptr);
  EXPECT_EQ(GetCurrentPlayerProfile(), nullptr);
  SetCurrentPlayerProfile(profile);
  ResetGlobalProfileState();
  EXPECT_EQ(GetCurrentPlayerProfile(), nullptr);
  // A count of 1 means the local pointer is the last owner: the reset dropped the slot's share.
  EXPECT_EQ(profile.use_count(), 1);

  // The reset is the shutdown's release, not a change the player made.
  EXPECT_EQ(told, (std::vector<const PlayerProfile*>{profile.get(), nullptr, profile.get()}));
  SetPlayerProfileChangedHandler(nullptr);
}

}  // namespace
}  // namespace Kit
