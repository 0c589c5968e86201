/*
 * Opens the front end's small dialogs over the main menu of a running application and answers them
 * with keys and clicks. The usual path is to show a dialog, send input, let the menus settle, and
 * then look at the top of the menu stack and at what the answer changed in the profile or the
 * application. Several tests leave the settling out between two inputs on purpose, to check that
 * input meant for one screen does not act on another. The last group damages profile files before
 * the application starts and reads the report about them.
 */
#include "screens/front/FrontEndFixture.h"
#include "widgets/WidgetManager.h"

#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "screens/front/TMenuChooseDifficultyDialog.h"
#include "screens/front/TMenuConfirmDialog.h"
#include "screens/front/TMenuExitDialog.h"
#include "screens/front/TMenuReportProfileCorruptionDialog.h"
#include "screens/front/TMenuTryExpertModeDialog.h"
#include "animation/TRenderableString.h"
#include "profile/ProfileManager.h"
#include "support/TextFiles.h"

namespace {

// Looks up a clip by its path from the scene's root and returns its text. A missing clip and a
// clip whose content is not a string both give the marker text, so an expected empty string cannot
// be met by a slot that is not there.
std::wstring TextOf(const std::shared_ptr<TMenuBase>& screen, const std::string& path) {
  const auto clip = screen->GetScene()->mRoot->FindChild(path);
  const auto text =
      clip ? std::dynamic_pointer_cast<Kit::TRenderableString>(clip->GetContent()) : nullptr;
  return text ? text->GetText() : L"<no text>";
}

// The three rounds share one counter: Escape and No must leave it at 0, and Yes must raise it to
// 1. A handler is set anew each time because each Show is followed by a fresh lookup of the top
// dialog.
TEST_F(FrontEndTest, TheConfirmDialogClosesBeforeItsYesActionAndEscapeAnswersNo) {
  Start();
  int yes = 0;
  int topWhenAsked = EMenuId::ID_NONE;
  Show(EMenuId::ID_CONFIRM_DIALOG);
  ASSERT_NE(Top<TMenuConfirmDialog>(), nullptr);
  Top<TMenuConfirmDialog>()->SetOnYes([&] {
    ++yes;
    topWhenAsked = TopId();
  });
  Key(27);
  Settle();
  EXPECT_EQ(TopId(), EMenuId::ID_MAIN);
  EXPECT_EQ(yes, 0) << "Escape is No";

  Show(EMenuId::ID_CONFIRM_DIALOG);
  Top<TMenuConfirmDialog>()->SetOnYes([&] { ++yes; });
  Click(Top<TMenuBase>(), "NoButton");
  Settle();
  EXPECT_EQ(TopId(), EMenuId::ID_MAIN);
  EXPECT_EQ(yes, 0);

  Show(EMenuId::ID_CONFIRM_DIALOG);
  // The stack is read inside the handler, because that is the only moment that tells whether the
  // dialog was already closed when the action ran; afterwards the main menu would be on top either
  // way.
  Top<TMenuConfirmDialog>()->SetOnYes([&] {
    ++yes;
    topWhenAsked = TopId();
  });
  Click(Top<TMenuBase>(), "YesButton");
  EXPECT_EQ(yes, 1);
  EXPECT_EQ(topWhenAsked, EMenuId::ID_MAIN) << "the dialog was closed first";

  // Before the menu manager is initialised Escape does nothing.
  Show(EMenuId::ID_CONFIRM_DIALOG);
  // With this flag off the same key that closed the dialog in the first round must leave it open.
  app->GetMenuManager()->mbKeysEnabled = false;
  Key(27);
  Settle();
  EXPECT_EQ(TopId(), EMenuId::ID_CONFIRM_DIALOG);
}

// Leaving through Escape or No must not quit. Yes only requests it: the application is not yet
// quitting when the click returns, and one further frame carries the request out.
TEST_F(FrontEndTest, TheExitDialogQuitsOnTheNextCommandUpdateAndEscapeClosesIt) {
  Start();
  Show(EMenuId::ID_EXIT_DIALOG);
  ASSERT_NE(Top<TMenuExitDialog>(), nullptr);
  Key(27);
  Settle();
  EXPECT_EQ(TopId(), EMenuId::ID_MAIN);
  EXPECT_FALSE(app->IsQuitting());

  Show(EMenuId::ID_EXIT_DIALOG);
  Click(Top<TMenuBase>(), "NoButton");
  Settle();
  EXPECT_EQ(TopId(), EMenuId::ID_MAIN) << "No closes through its menu-file keys";

  Show(EMenuId::ID_EXIT_DIALOG);
  Click(Top<TMenuBase>(), "YesButton");
  EXPECT_FALSE(app->IsQuitting()) << "never inside the click";
  Frame();
  EXPECT_TRUE(app->IsQuitting());
}

// Two presses inside one frame: the first one takes the dialog off the
// stack, the second must not reach the screen that has gone, nor act on
// the main menu below as if it were the dialog.
TEST_F(FrontEndTest, ASecondPressInTheSameFrameDoesNotActOnAScreenThatHasGone) {
  Start();
  // The depth of the stack with no dialog open. Comparing against it catches a second input that
  // closes or opens something even when the top id still looks right.
  const std::size_t mainOnly = app->GetMenuManager()->GetMenus().size();

  Show(EMenuId::ID_EXIT_DIALOG);
  ASSERT_NE(Top<TMenuExitDialog>(), nullptr);
  // Held in a variable because the second click must go to the same dialog after the first has
  // closed it; Top would by then return another screen.
  const auto dialog = Top<TMenuBase>();
  MouseClick(dialog, "NoButton");
  MouseClick(dialog, "NoButton", 2);
  Settle();
  EXPECT_EQ(TopId(), EMenuId::ID_MAIN) << "a double click on No";
  EXPECT_EQ(app->GetMenuManager()->GetMenus().size(), mainOnly);
  EXPECT_FALSE(app->IsQuitting());

  for (const EMenuId::TYPE id : {EMenuId::ID_EXIT_DIALOG, EMenuId::ID_CONFIRM_DIALOG}) {
    Show(id);
    ASSERT_EQ(TopId(), id);
    // No Settle between the two keys, so the second arrives before the menus have had a frame to
    // react to the first.
    Key(27);
    Key(27);
    Settle();
    EXPECT_EQ(TopId(), EMenuId::ID_MAIN) << "two Escapes on dialog " << id;
    EXPECT_EQ(app->GetMenuManager()->GetMenus().size(), mainOnly);
    EXPECT_FALSE(app->IsQuitting());
  }
}

// Frames apart, as a player makes them: a double click on No closes the
// exit dialog with its first click; its second click, landing on the same
// button of the confirmation revealed beneath, does nothing there. Escape held
// down closes one dialog; its repeats and its release leave the next alone.
TEST_F(FrontEndTest, InputThatClosedADialogDoesNotReachTheDialogItRevealed) {
  Start();
  Show(EMenuId::ID_CONFIRM_DIALOG);
  // Both dialogs are kept by pointer, so the checks below can tell that the very same screen is
  // still open and not just one like it.
  const auto beneath = Top<TMenuBase>();
  Show(EMenuId::ID_EXIT_DIALOG);
  const auto above = Top<TMenuBase>();
  ASSERT_NE(above, beneath);
  MouseClick(above, "NoButton");
  Settle();
  ASSERT_EQ(Top<TMenuBase>(), beneath);
  MouseClick(beneath, "NoButton", 2);
  Settle();
  EXPECT_EQ(Top<TMenuBase>(), beneath) << "the double click's second half closed it";
  // A fresh single click must still close the lower dialog. Without this step a dialog that had
  // stopped taking any input would pass as well.
  MouseClick(beneath, "NoButton");
  Settle();
  EXPECT_EQ(TopId(), EMenuId::ID_MAIN);

  Show(EMenuId::ID_CONFIRM_DIALOG);
  const auto lower = Top<TMenuBase>();
  Show(EMenuId::ID_EXIT_DIALOG);
  const auto widgets = app->GetWidgetManager();
  // The widget manager is called directly so that the key can stay down: the first KeyDown and
  // KeyChar are the press, the second pair is the repeat, and the KeyUp comes only after both,
  // with frames settled between them.
  widgets->KeyDown(27);
  widgets->KeyChar(27);
  Settle();
  ASSERT_EQ(Top<TMenuBase>(), lower);
  widgets->KeyDown(27);
  widgets->KeyChar(27);
  Settle();
  widgets->KeyUp(27);
  Settle();
  EXPECT_EQ(Top<TMenuBase>(), lower) << "Escape's repeat closed the dialog beneath";
  // A complete new press after the release works again, so the lower dialog ignores the held key
  // and not Escape as such.
  Key(27);
  Settle();
  EXPECT_EQ(TopId(), EMenuId::ID_MAIN);
  EXPECT_FALSE(app->IsQuitting());
}

// The profile list's Create and Delete buttons each open a dialog; clicked
// inside one frame, only the first one's opens.
TEST_F(FrontEndTest, TwoClicksInOneFrameOpenOneDialog) {
  Start();
  MakeProfiles({L"Ann"});
  Profiles()->SelectProfile(L"Ann");
  Show(EMenuId::ID_CHOOSE_PROFILE);
  const auto list = Top<TMenuBase>();
  ASSERT_EQ(TopId(), EMenuId::ID_CHOOSE_PROFILE);
  // The delete button has to be usable, or the second click would do nothing anyway and the test
  // would prove nothing.
  ASSERT_TRUE(list->FindButton("DeleteButton")->IsWidgetEnabled());
  MouseClick(list, "CreateButton");
  MouseClick(list, "DeleteButton");
  Settle();
  std::vector<int> above;
  bool seen = false;
  for (const auto& entry : app->GetMenuManager()->GetMenus()) {
    // The flag is raised after this line, so the profile list itself is not collected: a stack of
    // main menu, profile list and create dialog gives just the create dialog. Had both clicks
    // worked, a second id would follow it.
    if (seen) above.push_back(entry.id);
    seen = seen || entry.id == EMenuId::ID_CHOOSE_PROFILE;
  }
  EXPECT_EQ(above, std::vector<int>{EMenuId::ID_CREATE_PROFILE});
}

// Each choice gets a profile of its own, since a profile that has already chosen would fail the
// check that no difficulty is selected yet. Escape must leave the dialog open, as the choice has
// to be made with a button.
TEST_F(FrontEndTest, TheDifficultyDialogSwallowsEscapeAndRecordsTheChoice) {
  Start();
  struct Case {
    const char* button;
    bool expert;
  };
  for (const Case c : {Case{"NormalButton", false}, Case{"ExpertButton", true}}) {
    SCOPED_TRACE(c.button);
    MakeProfiles({c.expert ? L"Xena" : L"Nora"});
    ASSERT_FALSE(CurrentGameProfile()->IsDifficultySelected());
    Show(EMenuId::ID_CHOOSE_DIFFICULTY_DIALOG);
    ASSERT_NE(Top<TMenuChooseDifficultyDialog>(), nullptr);
    Key(27);
    Settle();
    EXPECT_EQ(TopId(), EMenuId::ID_CHOOSE_DIFFICULTY_DIALOG);
    Click(Top<TMenuBase>(), c.button);
    Settle();
    EXPECT_EQ(TopId(), EMenuId::ID_MAIN);
    EXPECT_TRUE(CurrentGameProfile()->IsDifficultySelected());
    EXPECT_EQ(CurrentGameProfile()->GetExpertMode(), c.expert);
    // The stored setting is read as well as the profile object. The default of -1 matches neither
    // answer, so a setting that was not written fails for both.
    EXPECT_EQ(TProfile::GetInt("ExpertMode", -1), c.expert ? 1 : 0);
  }
}

// With no current profile there is nowhere to record the answer: the dialog must still close,
// expert mode stays off even though Expert was clicked, and no profile file appears.
TEST_F(FrontEndTest, ChoosingADifficultyWithoutAProfileOnlyClosesTheDialog) {
  Start();
  ASSERT_EQ(Profiles()->GetCurrentProfile(), nullptr);
  Show(EMenuId::ID_CHOOSE_DIFFICULTY_DIALOG);
  Click(Top<TMenuBase>(), "ExpertButton");
  Settle();
  EXPECT_EQ(TopId(), EMenuId::ID_MAIN);
  EXPECT_FALSE(app->IsExpertMode());
  EXPECT_FALSE(Exists("Profile_01.xml")) << "no profile is written";
}

// Both answers must leave the same two marks, the difficulty as selected and the offer as made;
// they differ in expert mode alone. The defaults passed to the getters are the opposite of the
// expected values, so a missing setting fails.
TEST_F(FrontEndTest, EitherAnswerToTheExpertOfferEndsTheDifficultyPromptOnlyYesTurnsItOn) {
  Start();
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    MakeProfiles({yes ? L"Yan" : L"Noel"});
    Show(EMenuId::ID_TRY_EXPERT_MODE_DIALOG);
    ASSERT_NE(Top<TMenuTryExpertModeDialog>(), nullptr);
    Key(27);
    Settle();
    EXPECT_EQ(TopId(), EMenuId::ID_TRY_EXPERT_MODE_DIALOG) << "keys do nothing";
    Click(Top<TMenuBase>(), yes ? "YesButton" : "NoButton");
    Settle();
    EXPECT_EQ(TopId(), EMenuId::ID_MAIN);
    EXPECT_EQ(TProfile::GetChar("DifficultySelected", 0), 1);
    EXPECT_TRUE(CurrentGameProfile()->IsDifficultySelected());
    EXPECT_TRUE(TProfile::GetBool("ExpertInRowAsked", false));
    EXPECT_EQ(app->IsExpertMode(), yes);
  }
}

// Two profile files that do not load: the list leaves them out, the files
// are moved aside, and the report names both.
class CorruptionReportTest : public FrontEndTest {
 protected:
  // Must run before Start, because the damaged files have to be in place when the application
  // reads its profiles. One good profile stands beside them to show that it is still listed.
  void WriteDamaged() {
    MakeGoodProfile();
    ASSERT_TRUE(KitTest::WriteFileBytes(appData.File("Profile_03.xml"), "not a profile"));
    ASSERT_TRUE(KitTest::WriteFileBytes(appData.File("Profile_05.xml"), "\xff\xfe<"));
  }
  // The global configuration is created before the profile. Both go through the registered profile
  // manager, as the application does not exist yet.
  void MakeGoodProfile() {
    Kit::System::GetProfileManager()->CreateGlobalConfiguration();
    ASSERT_TRUE(Kit::System::GetProfileManager()->CreateProfile(L"Ann"));
  }
};

// One good and two damaged files give one listed profile and two reported names. The names fill
// the slots in the order of the damaged list, and the third slot exists in the layout but stays
// empty. Escape and OK both close the report.
TEST_F(CorruptionReportTest, DamagedProfilesAreMovedAsideAndNamedOnePerSlot) {
  WriteDamaged();
  Start();
  EXPECT_EQ(Profiles()->GetProfileInfoCount(), 1);
  EXPECT_EQ(Profiles()->GetDamagedProfiles().size(), 2u);
  EXPECT_TRUE(Exists("Profile_03.xml.bad"));
  EXPECT_TRUE(Exists("Profile_05.xml.bad"));
  EXPECT_FALSE(Exists("Profile_03.xml"));

  Show(EMenuId::ID_REPORT_PROFILE_CORRUPTION_DIALOG);
  const auto dialog = Top<TMenuReportProfileCorruptionDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(TextOf(dialog, "Dialog.Slot00.Text"), Profiles()->GetDamagedProfiles()[0]);
  EXPECT_EQ(TextOf(dialog, "Dialog.Slot01.Text"), Profiles()->GetDamagedProfiles()[1]);
  EXPECT_EQ(TextOf(dialog, "Dialog.Slot02.Text"), L"");
  Key(27);
  Settle();
  EXPECT_EQ(TopId(), EMenuId::ID_MAIN);

  Show(EMenuId::ID_REPORT_PROFILE_CORRUPTION_DIALOG);
  Click(Top<TMenuBase>(), "OKButton");
  Settle();
  EXPECT_EQ(TopId(), EMenuId::ID_MAIN);
}

TEST_F(CorruptionReportTest, NamesBeyondTheLayoutsSlotsAreDropped) {
  WriteDamaged();
  ASSERT_TRUE(KitTest::WriteFileBytes(appData.File("Profile_07.xml"), "<<<"));
  Start();
  ASSERT_EQ(Profiles()->GetDamagedProfiles().size(), 3u);
  // Opens the same dialog with another layout file, which has two slots for the three damaged
  // profiles.
  app->GetMenuManager()->ShowMenu(EMenuId::ID_REPORT_PROFILE_CORRUPTION_DIALOG, "TwoSlotReport.xml",
                                  {});
  Settle();
  const auto dialog = Top<TMenuReportProfileCorruptionDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(TextOf(dialog, "Dialog.Slot00.Text"), Profiles()->GetDamagedProfiles()[0]);
  EXPECT_EQ(TextOf(dialog, "Dialog.Slot01.Text"), Profiles()->GetDamagedProfiles()[1]);
  // Confirms that this layout really lacks a third slot, so the third name had no clip to go to
  // and the dialog still opened with the first two.
  EXPECT_EQ(dialog->GetScene()->mRoot->FindChild("Dialog.Slot02.Text"), nullptr);
}

}  // namespace
