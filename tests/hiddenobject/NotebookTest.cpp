/*
 * Checks how a notebook is rebuilt from string variables in the current player profile. The tests
 * write keys built from a note's index or a location's name, load, and compare the result. Notes
 * are replaced by a load, while locations must already exist and only have their flags filled in.
 */
#include "hiddenobject/Notebook.h"

#include "profile/CurrentPlayerProfile.h"
#include "profile/PlayerProfile.h"

#include <gtest/gtest.h>

#include <memory>

using Kit::Notebook;
using Kit::NotebookNote;
using Kit::PlayerProfile;

namespace {

// A current player profile for the length of a test, and a notebook with
// two known locations.
struct NotebookTest : ::testing::Test {
  void SetUp() override {
    Kit::SetCurrentPlayerProfile(profile);
    // The names matter: they form the end of the profile keys, as in NOTEBOOK_LOC_DISCOV_Tower.
    notebook.mLocations.resize(2);
    notebook.mLocations[0].mName = "Cellar";
    notebook.mLocations[1].mName = "Tower";
  }
  // The current profile is global, so leaving it set would carry this test's values into the next
  // one.
  void TearDown() override { Kit::ResetGlobalProfileState(); }

  std::shared_ptr<PlayerProfile> profile = std::make_shared<PlayerProfile>();
  Notebook notebook;
};

}  // namespace

// Note 1 has no name, so reading stops there and note 2 is not reached although it is stored.
TEST_F(NotebookTest, AGapEndsTheNotes) {
  profile->SetVar("NOTEBOOK_NOTE_0_NAME", "NOTE_KEY");
  profile->SetVarInt("NOTEBOOK_NOTE_0_TYPE", 2);
  profile->SetVarInt("NOTEBOOK_NOTE_0_LOC", 1);
  profile->SetVarW("NOTEBOOK_NOTE_0_CONTENT", L"A rusty key");
  profile->SetVar("NOTEBOOK_NOTE_2_NAME", "NOTE_LATER");
  notebook.LoadFromProfile();
  ASSERT_EQ(notebook.mNotes.size(), 1u);
  EXPECT_EQ(notebook.mNotes[0].mName, "NOTE_KEY");
  EXPECT_EQ(notebook.mNotes[0].mType, 2);
  EXPECT_EQ(notebook.mNotes[0].mLocation, 1);
  EXPECT_EQ(notebook.mNotes[0].mContent, L"A rusty key");
}

TEST_F(NotebookTest, MissingAndMalformedValuesTakeTheirDefaults) {
  profile->SetVar("NOTEBOOK_NOTE_0_NAME", "NOTE_BARE");
  profile->SetVar("NOTEBOOK_NOTE_0_TYPE", "three");
  profile->SetVar("NOTEBOOK_LOC_DISCOV_Tower", "1");
  profile->SetVar("NOTEBOOK_LOC_COMPL_Tower", "maybe");
  // Five stale notes before the load and one after it show that the list is not appended to.
  notebook.mNotes.resize(5);
  notebook.LoadFromProfile();
  ASSERT_EQ(notebook.mNotes.size(), 1u) << "loading replaces the notes";
  EXPECT_EQ(notebook.mNotes[0].mType, 0);
  EXPECT_EQ(notebook.mNotes[0].mContent, L"empty");
  EXPECT_FALSE(notebook.mLocations[0].mDiscovered);
  EXPECT_TRUE(notebook.mLocations[1].mDiscovered);
  EXPECT_FALSE(notebook.mLocations[1].mCompleted);
  EXPECT_EQ(notebook.mLocations.size(), 2u) << "loading never adds locations";
}

// The word "empty" also stands for an absent value, so a note with that name reads as no note.
// Without a profile, loading must leave before it clears the list, which is why the one note
// survives.
TEST_F(NotebookTest, ANoteNamedEmptyCannotBeStoredAndNoProfileChangesNothing) {
  profile->SetVar("NOTEBOOK_NOTE_0_NAME", "empty");
  NotebookNote note;
  EXPECT_FALSE(notebook.ReadNote(0, note));
  notebook.mNotes.resize(1);
  Kit::ResetGlobalProfileState();
  notebook.LoadFromProfile();
  EXPECT_EQ(notebook.mNotes.size(), 1u);
}
