/*
 * Plays the profile screens as a player would: names are typed, buttons clicked, and the results
 * read from the text clips, the profile manager and the files on disk. CreateProfileTest covers
 * the name rules and what happens once a name is accepted; ChooseProfileTest covers the slots, the
 * selection and deletion. Each test calls Start first, usually stores profiles with MakeProfiles,
 * and only then opens a screen. A click or key takes effect on the menus after Settle, so nearly
 * every action is followed by it.
 */
#include "screens/front/FrontEndFixture.h"

#include "animation/TRenderableString.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "profile/CurrentPlayerProfile.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileManager.h"
#include "profile/TProfileInfo.h"
#include "screens/front/TMenuChooseDifficultyDialog.h"
#include "screens/front/TMenuChooseProfile.h"
#include "screens/front/TMenuConfirmDialog.h"
#include "screens/front/TMenuCreateProfileDialog.h"
#include "support/TextFiles.h"
#include "platform/system/Utf8Text.h"
#include "widgets/EditWidget.h"

#include <ctime>

namespace {

std::wstring TextOf(const std::shared_ptr<Kit::ClipBase>& clip) {
  const auto text =
      clip ? std::dynamic_pointer_cast<Kit::TRenderableString>(clip->GetContent()) : nullptr;
  // A missing clip or one without a text content gives the marker, which keeps it apart from a
  // text that is merely empty.
  return text ? text->GetText() : L"<no text>";
}

bool Shown(const std::shared_ptr<TMenuBase>& screen, const std::string& path) {
  const auto clip = screen->GetScene()->mRoot->FindChild(path);
  // A path that finds no clip counts as not shown.
  return clip && clip->IsVisible();
}

// The name a stored profile file carries.
std::wstring StoredFileName(const std::string& baseName) {
  std::shared_ptr<Kit::PlayerProfile> loaded;
  // The profile is loaded afresh from its file, so a test that compares the name also proves that
  // it was saved.
  if (!Kit::System::GetProfileManager()->LoadProfile(loaded, baseName)) return L"<unreadable>";
  return loaded->m_Name;
}

class CreateProfileTest : public FrontEndTest {
 protected:
  std::shared_ptr<TMenuCreateProfileDialog> OpenCreate() {
    Show(EMenuId::ID_CREATE_PROFILE);
    auto dialog = Top<TMenuCreateProfileDialog>();
    // A fatal assertion needs a function that returns void, so this one only reports; the caller
    // has to check for null before it uses the dialog.
    EXPECT_NE(dialog, nullptr);
    return dialog;
  }
  std::wstring Field(const std::shared_ptr<TMenuCreateProfileDialog>& dialog) const {
    return dialog->GetEditWidget()->GetText();
  }
  bool CreateEnabled(const std::shared_ptr<TMenuCreateProfileDialog>& dialog) const {
    return dialog->FindButton("CreateButton")->IsWidgetEnabled();
  }
};

TEST_F(CreateProfileTest, TheFieldTakesTheNameRulesOfThisGame) {
  Start();
  // Ann has to exist before the cases run: the two spellings of her name below are refused because
  // it is taken.
  MakeProfiles({L"Ann"});
  // After the typing: the field, whether Create is enabled, and which note
  // shows below the field (a character refused, the name at its limit).
  struct Case {
    const wchar_t* typed;
    const wchar_t* field;
    bool canCreate;
    bool refused;
    bool full;
  };
  // The refusal note follows the last character typed. In "a-b.c_d" a letter after each refused
  // sign clears it again, while "ab-" ends on one and keeps it. A leading blank and a character
  // past the limit are dropped without that note. The limit counts what is in the field: the ninth
  // letter of the name with the blank is cut.
  const Case cases[] = {
      {L"Bartholomew", L"Bartholo", true, false, true},  // at most 8 characters
      {L"Bartholo", L"Bartholo", true, false, true},     // the limit shows once reached
      {L" Bo", L"Bo", true, false, false},               // no leading blank
      {L"Bo  Ray", L"Bo  Ray", true, false, false},      // blanks after a letter
      {L"a-b.c_d", L"abc_d", true, false, false},        // only letters, digits, blanks, "_"
      {L"ab-", L"ab", true, true, false},                // a refused one says so
      {L"x\\y", L"xy", true, false, false},              // a backslash is not typed
      {L"Zo\u00eb \u0141ucja", L"Zo\u00eb \u0141ucj", true, false, true},  // letters beyond ASCII
      {L"\u017c\u00f3\u0142w\U0001F600", L"\u017c\u00f3\u0142w", true, true, false},  // no emoji
      {L"aNN", L"aNN", false, false, false},  // taken, in other letter case
      {L"Ann", L"Ann", false, false, false},  // taken exactly
      {L"   ", L"", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(Kit::WideToUtf8(c.typed)));
    // Each case gets a new dialog, so no text or note is left over from the case before.
    const auto dialog = OpenCreate();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetEditWidget()->mMaxChars, 8);
    EXPECT_FALSE(CreateEnabled(dialog)) << "nothing typed yet";
    Type(c.typed);
    EXPECT_EQ(Field(dialog), c.field);
    EXPECT_EQ(CreateEnabled(dialog), c.canCreate);
    // The warning means a taken name: there is text in the field, yet it cannot be created. An
    // empty field blocks the button too but shows the ordinary info.
    const bool warned = !c.canCreate && *c.field != L'\0';
    EXPECT_EQ(Shown(dialog, "Dialog.Warning"), warned);
    EXPECT_EQ(Shown(dialog, "Dialog.Info"), !warned);
    EXPECT_EQ(Shown(dialog, "Dialog.Refused"), c.refused);
    EXPECT_EQ(Shown(dialog, "Dialog.Limit"), c.full);
    // Enter is sent in each case. It closes the dialog for a free name and leaves it open for a
    // taken or empty one, which then needs Cancel.
    Key(13);
    Settle();
    if (TopId() == EMenuId::ID_CREATE_PROFILE) {
      EXPECT_FALSE(c.canCreate) << "Enter with a free name closes the dialog";
      Click(Top<TMenuBase>(), "CancelButton");
      Settle();
    } else {
      EXPECT_TRUE(c.canCreate);
      EXPECT_EQ(CurrentName(), c.field);
      // The new profile is removed and Ann selected again, so the next case starts from the same
      // single profile. The count after the loop checks this.
      Profiles()->DeleteCurrentProfile();
      Profiles()->SelectProfile(L"Ann");
    }
    EXPECT_EQ(TopId(), EMenuId::ID_MAIN);
  }
  EXPECT_EQ(Profiles()->GetProfileInfoCount(), 1);
}

TEST_F(CreateProfileTest, TheSiblingProductTakesFifteenCharactersWithoutBlanks) {
  // The product name in the ini file selects the other set of name rules.
  Start("Sanvell Rushby");
  const auto dialog = OpenCreate();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetEditWidget()->mMaxChars, 15);
  Type(L"Maximilian Sebastian");
  // The blank is dropped and does not use up a place: ten letters of the first word and five of
  // the second make 15.
  EXPECT_EQ(Field(dialog), L"MaximilianSebas");
  EXPECT_EQ(TMenuCreateProfileDialog::MaxNameLength(7), 16);
}

TEST_F(CreateProfileTest, BackslashesAreStoredDoubledAndComparedInThatForm) {
  Start();
  const auto dialog = OpenCreate();
  ASSERT_NE(dialog, nullptr);
  // The field refuses a backslash; the listener is handed such a name as
  // the field would hand it: the changed text, then Enter.
  bool keep = false;
  // The return value is true for a taken name as well; whether the name can be created is reported
  // through the last argument.
  EXPECT_TRUE(dialog->AllowText(0, L"  a\\b  ", keep));
  EXPECT_TRUE(keep);
  dialog->TextEntered(0, L"  a\\b  ");
  Settle();
  // The outer blanks are trimmed and the backslash is doubled, so three typed characters are
  // stored as four. The literal needs four backslashes to stand for two.
  EXPECT_EQ(CurrentName(), L"a\\\\b");
  EXPECT_EQ(StoredFileName("Profile_01"), L"a\\\\b");

  const auto again = OpenCreate();
  // The typed name has to be brought into the stored form before it is compared; as typed it would
  // not match the doubled one and would seem free.
  EXPECT_TRUE(again->AllowText(0, L"a\\b", keep));
  EXPECT_FALSE(keep) << "the stored name matches the typed one";
  EXPECT_FALSE(again->FindButton("CreateButton")->IsWidgetEnabled());
  EXPECT_TRUE(Shown(again, "Dialog.Warning"));
  EXPECT_TRUE(again->AllowText(0, L"A\\B", keep));
  EXPECT_FALSE(keep) << "also in other letter case";
  // Enter is checked separately, since the listener can be called while the Create button is
  // disabled.
  again->TextEntered(0, L"a\\b");
  Settle();
  EXPECT_EQ(TopId(), EMenuId::ID_CREATE_PROFILE) << "a taken name is not created";
  EXPECT_EQ(Profiles()->GetProfileInfoCount(), 1);
  EXPECT_TRUE(again->AllowText(0, L"a\\c", keep));
  EXPECT_TRUE(keep);
}

TEST_F(CreateProfileTest, TheFirstProfileIsTypedCreatedAndFollowedByTheDifficultyChoice) {
  Start();
  ASSERT_EQ(Profiles()->GetProfileInfoCount(), 0);
  const auto dialog = OpenCreate();
  ASSERT_NE(dialog, nullptr);
  // In this mode Cancel is disabled, so the player cannot use it to leave without a profile.
  dialog->SetFirstProfileMode();
  EXPECT_FALSE(dialog->FindButton("CancelButton")->IsWidgetEnabled());
  Type(L"Mira  ");
  ASSERT_TRUE(CreateEnabled(dialog));
  Click(dialog, "CreateButton");
  Settle();
  EXPECT_EQ(CurrentName(), L"Mira") << "trailing blanks are trimmed";
  EXPECT_TRUE(Exists("Profile_01.xml"));
  EXPECT_EQ(StoredFileName("Profile_01"), L"Mira");
  ASSERT_EQ(TopId(), EMenuId::ID_CHOOSE_DIFFICULTY_DIALOG);
  const auto& menus = app->GetMenuManager()->GetMenus();
  // The two are the main menu and the difficulty dialog.
  ASSERT_EQ(menus.size(), 2u) << "the create dialog is gone";
  Click(Top<TMenuBase>(), "NormalButton");
  Settle();
  EXPECT_TRUE(CurrentGameProfile()->IsDifficultySelected());
  EXPECT_EQ(TopId(), EMenuId::ID_MAIN);
}

TEST_F(CreateProfileTest, TheCreateButtonRunsTheNotificationOnceAndEnterDoesNot) {
  Start();
  int created = 0;
  auto dialog = OpenCreate();
  // The counter is captured by reference and outlives the dialog, which is closed by the time the
  // count is read.
  dialog->SetOnProfileCreated([&] { ++created; });
  Type(L"Enzo");
  Key(13);
  Settle();
  EXPECT_EQ(CurrentName(), L"Enzo");
  // Enter creates and selects the profile just as the button does but leaves out the notification.
  // ChooseProfileTest relies on the same difference.
  EXPECT_EQ(created, 0);

  dialog = OpenCreate();
  // The notification belongs to one dialog, so it has to be set again on the new one.
  dialog->SetOnProfileCreated([&] { ++created; });
  Type(L"Cleo");
  Click(dialog, "CreateButton");
  Settle();
  EXPECT_EQ(CurrentName(), L"Cleo");
  EXPECT_EQ(created, 1);
  EXPECT_EQ(Profiles()->GetProfileInfoCount(), 2);
}

TEST_F(CreateProfileTest, EscapeDoesNothingInTheCreateDialog) {
  Start();
  const auto dialog = OpenCreate();
  Type(L"Zed");
  Key(27);
  Settle();
  EXPECT_EQ(TopId(), EMenuId::ID_CREATE_PROFILE);
  EXPECT_EQ(Field(dialog), L"Zed");
}

class ChooseProfileTest : public FrontEndTest {
 protected:
  // At least one profile must be stored before this is called. Without any, the create dialog
  // opens on top of the list and the cast gives null.
  std::shared_ptr<TMenuChooseProfile> OpenChoose() {
    Show(EMenuId::ID_CHOOSE_PROFILE);
    auto screen = Top<TMenuChooseProfile>();
    EXPECT_NE(screen, nullptr);
    return screen;
  }
  bool Enabled(const std::shared_ptr<TMenuBase>& screen, const char* button) const {
    return screen->FindButton(button)->IsWidgetEnabled();
  }
  // Checks the slot's box, as a click on it does.
  void Pick(const std::shared_ptr<TMenuChooseProfile>& screen, int slot) {
    // Slots count from 0, in step with the indices of GetSlots. Click fails the test if the slot's
    // button is disabled.
    Click(screen, "SelectSlot" + std::to_string(slot) + "Button");
  }
  std::vector<std::wstring> ShownNames(const std::shared_ptr<TMenuChooseProfile>& screen) const {
    std::vector<std::wstring> names;
    for (const auto& slot : screen->GetSlots()) {
      // All the slots exist whatever the number of profiles, and unused ones are hidden, so only
      // the visible ones are read.
      if (slot->mClip->IsVisible()) names.push_back(TextOf(slot->mClip->FindChild("ProfileName")));
    }
    return names;
  }
};

TEST_F(ChooseProfileTest, WithoutProfilesTheCreateDialogOpensAndBothCloseOnceOneIsMade) {
  Start();
  // OpenChoose is no use here, as it expects the list itself on top.
  Show(EMenuId::ID_CHOOSE_PROFILE);
  ASSERT_EQ(TopId(), EMenuId::ID_CREATE_PROFILE);
  const auto& menus = app->GetMenuManager()->GetMenus();
  // The main menu, the list and the create dialog, from the bottom up; the list is therefore at
  // index 1.
  ASSERT_EQ(menus.size(), 3u);
  const auto screen = std::dynamic_pointer_cast<TMenuChooseProfile>(menus[1].menu);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->GetSlots().size(), 8u);
  Type(L"Ada");
  Click(Top<TMenuBase>(), "CreateButton");
  Settle();
  EXPECT_EQ(TopId(), EMenuId::ID_MAIN);
  EXPECT_EQ(CurrentName(), L"Ada");
}

TEST_F(ChooseProfileTest, SlotsShowTheStoredProfilesAndTheirProgress) {
  Start();
  MakeProfiles({L"Ann"});
  std::tm march{};
  // In std::tm months count from 0 and years from 1900, so this is noon on 5 March 2010. The -1
  // leaves the question of daylight saving to mktime.
  march.tm_mday = 5;
  march.tm_mon = 2;
  march.tm_year = 110;
  march.tm_hour = 12;
  march.tm_isdst = -1;
  // These values go into the current profile, which is still Ann. Bo is created only afterwards,
  // because creating him makes him current.
  TProfile::SetInt64("CreationTime", static_cast<std::int64_t>(std::mktime(&march)));
  TProfile::SetInt("CurrentLevel", 0);
  TProfile::SetInt("CurrentStage", 4);
  TProfile::SetInt("PointCount", 1250);
  MakeProfiles({L"Bo"});
  ASSERT_NE(Profiles()->SelectProfile(L"Ann"), nullptr);

  const auto screen = OpenChoose();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(ShownNames(screen), (std::vector<std::wstring>{L"Ann", L"Bo"}));
  const auto ann = screen->GetSlots()[0]->mClip;
  EXPECT_EQ(TextOf(ann->FindChild("TimeStamp")), L"05/03/2010");
  // Level and stage are stored from 0 and shown from 1: 0 reads as 1 and 4 as 5. The points are
  // shown as stored.
  EXPECT_EQ(TextOf(ann->FindChild("Level")), L"Level: 1");
  EXPECT_EQ(TextOf(ann->FindChild("Stage")), L"Stage: 5");
  EXPECT_EQ(TextOf(ann->FindChild("Points")), L"Points: 1250");
  const auto bo = screen->GetSlots()[1]->mClip;
  // Bo has no stored level, and that is not the same as a stored 0, which would read as level 1.
  EXPECT_EQ(TextOf(bo->FindChild("Level")), L"") << "no level yet";
  EXPECT_EQ(TextOf(bo->FindChild("Stage")), L"");
  EXPECT_FALSE(screen->GetSlots()[2]->mClip->IsVisible());
  // The current profile is the one checked.
  EXPECT_EQ(screen->GetSelectedSlot(), screen->GetSlots()[0]);
  EXPECT_TRUE(screen->GetSlots()[0]->mButton->mChecked);
  EXPECT_FALSE(screen->GetSlots()[1]->mButton->mChecked);
}

TEST_F(ChooseProfileTest, CreateIsDisabledAtEightProfilesAndTheRestWithoutASelection) {
  Start();
  // Seven is the last count at which another profile fits into the eight slots.
  MakeProfiles({L"P1", L"P2", L"P3", L"P4", L"P5", L"P6", L"P7"});
  auto screen = OpenChoose();
  EXPECT_TRUE(Enabled(screen, "CreateButton")) << "seven";
  Click(screen, "BackButton");
  Settle();
  ASSERT_EQ(TopId(), EMenuId::ID_MAIN);
  MakeProfiles({L"P8"});
  screen = OpenChoose();
  EXPECT_FALSE(Enabled(screen, "CreateButton")) << "eight";

  Click(screen, "BackButton");
  Settle();
  Profiles()->SelectProfile(L"");
  ASSERT_EQ(Profiles()->GetCurrentProfile(), nullptr);
  // With no current profile the list opens without a selection. Back is then disabled along with
  // Delete and Select until a slot is picked.
  screen = OpenChoose();
  EXPECT_EQ(screen->GetSelectedSlot(), nullptr);
  for (const char* button : {"DeleteButton", "SelectButton", "BackButton"})
    EXPECT_FALSE(Enabled(screen, button)) << button;
  Pick(screen, 2);
  EXPECT_EQ(screen->GetSelectedSlot(), screen->GetSlots()[2]);
  for (const char* button : {"DeleteButton", "SelectButton", "BackButton"})
    EXPECT_TRUE(Enabled(screen, button)) << button;
  Key(27);
  Settle();
  EXPECT_EQ(TopId(), EMenuId::ID_CHOOSE_PROFILE) << "Escape does nothing here";
}

TEST_F(ChooseProfileTest, SelectMakesThePickedProfileCurrentAndBackRestoresTheOldOne) {
  Start();
  MakeProfiles({L"Ann", L"Bo", L"Cy"});
  ASSERT_EQ(CurrentName(), L"Cy");
  auto screen = OpenChoose();
  Pick(screen, 0);
  Click(screen, "SelectButton");
  Settle();
  EXPECT_EQ(TopId(), EMenuId::ID_MAIN);
  EXPECT_EQ(CurrentName(), L"Ann");

  // Ann is current on entry this time. Bo is picked but Back is used instead of Select, so Ann has
  // to be current afterwards.
  screen = OpenChoose();
  Pick(screen, 1);
  Click(screen, "BackButton");
  Settle();
  EXPECT_EQ(TopId(), EMenuId::ID_MAIN);
  EXPECT_EQ(CurrentName(), L"Ann");
}

TEST_F(ChooseProfileTest, DeletingTheCurrentProfileAsksFirstAndSelectsTheFirstLeft) {
  Start();
  MakeProfiles({L"Ann", L"Bo", L"Cy"});
  ASSERT_EQ(CurrentName(), L"Cy");
  auto screen = OpenChoose();
  // Cy was created last, so he is current and his slot, the third, is the one that Delete will act
  // on.
  ASSERT_EQ(screen->GetSelectedSlot(), screen->GetSlots()[2]);

  // No, and Escape, leave everything as it was.
  Click(screen, "DeleteButton");
  Settle();
  ASSERT_NE(Top<TMenuConfirmDialog>(), nullptr);
  // Escape counts as No in the confirm dialog, unlike in the create dialog and the list, where it
  // does nothing.
  Key(27);
  Settle();
  Click(screen, "DeleteButton");
  Settle();
  Click(Top<TMenuBase>(), "NoButton");
  Settle();
  EXPECT_EQ(TopId(), EMenuId::ID_CHOOSE_PROFILE);
  EXPECT_EQ(Profiles()->GetProfileInfoCount(), 3);
  EXPECT_TRUE(Exists("Profile_03.xml"));

  // A second file with the profile's base name is placed beside it, to show that deletion removes
  // both and not the xml alone.
  ASSERT_TRUE(KitTest::WriteFileBytes(appData.File("Profile_03.locsave"), "x"));
  Click(screen, "DeleteButton");
  Settle();
  Click(Top<TMenuBase>(), "YesButton");
  Settle();
  EXPECT_EQ(TopId(), EMenuId::ID_CHOOSE_PROFILE);
  EXPECT_FALSE(Exists("Profile_03.xml"));
  EXPECT_FALSE(Exists("Profile_03.locsave"));
  EXPECT_EQ(ShownNames(screen), (std::vector<std::wstring>{L"Ann", L"Bo"}));
  // Cy was current and is gone, so the first profile left takes his place, and the selection and
  // the checked box move with it.
  EXPECT_EQ(CurrentName(), L"Ann");
  EXPECT_EQ(screen->GetSelectedSlot(), screen->GetSlots()[0]);
  EXPECT_TRUE(screen->GetSlots()[0]->mButton->mChecked);

  // The profile current on entry is gone: Back keeps the highlighted one.
  Pick(screen, 1);
  Click(screen, "BackButton");
  Settle();
  EXPECT_EQ(TopId(), EMenuId::ID_MAIN);
  EXPECT_EQ(CurrentName(), L"Bo");
}

TEST_F(ChooseProfileTest, DeletingTheLastProfileLeavesNoneCurrentAndNothingSelected) {
  Start();
  MakeProfiles({L"Solo"});
  const auto screen = OpenChoose();
  Click(screen, "DeleteButton");
  Settle();
  Click(Top<TMenuBase>(), "YesButton");
  Settle();
  // The game's profile manager and the library's own idea of the current profile are both checked,
  // as each has to let go of the deleted one.
  EXPECT_EQ(Profiles()->GetCurrentProfile(), nullptr);
  EXPECT_EQ(Kit::GetCurrentPlayerProfile(), nullptr);
  EXPECT_EQ(screen->GetSelectedSlot(), nullptr);
  EXPECT_EQ(ShownNames(screen), std::vector<std::wstring>{});
  EXPECT_FALSE(Exists("Profile_01.xml"));
  EXPECT_FALSE(Enabled(screen, "DeleteButton"));
  // Creating stays possible, which is the way on from an empty list.
  EXPECT_TRUE(Enabled(screen, "CreateButton"));
}

TEST_F(ChooseProfileTest, ANewProfileFromTheListClosesTheListToo) {
  Start();
  MakeProfiles({L"Ann"});
  const auto screen = OpenChoose();
  Click(screen, "CreateButton");
  Settle();
  ASSERT_EQ(TopId(), EMenuId::ID_CREATE_PROFILE);
  Type(L"Bea");
  Click(Top<TMenuBase>(), "CreateButton");
  Settle();
  // The Create button sends the notification, and on it the list closes together with the dialog.
  EXPECT_EQ(TopId(), EMenuId::ID_MAIN);
  EXPECT_EQ(CurrentName(), L"Bea");

  // Enter does not notify the list, which stays open with the new profile.
  const auto again = OpenChoose();
  Click(again, "CreateButton");
  Settle();
  Type(L"Cal");
  Key(13);
  Settle();
  EXPECT_EQ(TopId(), EMenuId::ID_CHOOSE_PROFILE);
  EXPECT_EQ(ShownNames(again), (std::vector<std::wstring>{L"Ann", L"Bea", L"Cal"}));
  // The open list has taken Cal in as its third slot and selected him.
  EXPECT_EQ(again->GetSelectedSlot(), again->GetSlots()[2]);
}

}  // namespace
