/*
 * Checks which screen the main menu puts on the stack when it loads, when it is clicked and when
 * it is enabled again. Opening it loads it, and that is when a missing profile, a missing
 * difficulty or a damaged file brings up a dialog. Closing a dialog disables and enables the menu,
 * and on being enabled it goes on with the next question or a pending move to the level map, or
 * else resets the session's game flags. Tests about the menu itself therefore first arrange
 * profiles that raise no dialog.
 */
#include "screens/front/TMenuMain.h"

#include "ScreenFixture.h"
#include "animation/TRenderableString.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "screens/front/TMenuCreateProfileDialog.h"
#include "support/TextFiles.h"

namespace {

using namespace EMenuId;
using ScreenTest::ScreenFixture;

// Adds lookups by clip path, relative to the scene's root clip, to the shared fixture.
class TMenuMainTest : public ScreenFixture {
 protected:
  std::shared_ptr<TMenuMain> OpenMain() { return Open<TMenuMain>(ID_MAIN); }
  std::shared_ptr<Kit::ClipBase> Clip(TMenuMain& main, const std::string& path) {
    return main.GetScene()->mRoot->FindChild(path);
  }
  // Null when the clip is missing or its content is not a string.
  std::shared_ptr<Kit::TRenderableString> Text(TMenuMain& main, const std::string& path) {
    const auto clip = Clip(main, path);
    return clip ? std::dynamic_pointer_cast<Kit::TRenderableString>(clip->GetContent()) : nullptr;
  }
  // Two stored players, neither current.
  void TwoProfilesNoneCurrent() {
    // MakeProfile selects what it creates, so Bo is current when the deletion runs. That leaves
    // Ann as the one stored profile and nobody current, a state in which the menu opens without a
    // dialog.
    MakeProfile(L"Ann");
    MakeProfile(L"Bo");
    Profiles()->DeleteCurrentProfile();
    ASSERT_EQ(Profiles()->GetCurrentProfile(), nullptr);
    ASSERT_EQ(Profiles()->GetProfileInfoCount(), 1);
  }
};

TEST_F(TMenuMainTest, WithoutAnyProfileTheFirstProfileIsCreatedAndNoDifficultyIsAsked) {
  OpenMain();
  EXPECT_EQ(Stack(), (std::vector<int>{ID_MAIN, ID_CREATE_PROFILE}));
  const auto dialog = std::dynamic_pointer_cast<TMenuCreateProfileDialog>(Menus()->GetTopMenu());
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->IsFirstProfileMode());
}

TEST_F(TMenuMainTest, APlayerWithoutADifficultyIsAskedOnceTheMenuLoads) {
  // False leaves the difficulty unselected. The default of true is what keeps this question from
  // covering the menu in the other tests.
  MakeProfile(L"Ann", false);
  OpenMain();
  EXPECT_EQ(Stack(), (std::vector<int>{ID_MAIN, ID_CHOOSE_DIFFICULTY_DIALOG}));
}

TEST_F(TMenuMainTest, DamagedProfilesAreReportedFirstAndTheQuestionsFollowTheReport) {
  MakeProfile(L"Ann", false);
  MakeProfile(L"Bo");
  // Shutting down saves the current profile, here Bo, so the file may be cut only afterwards; a
  // later save would write it whole again.
  StopApplication();
  const std::string bytes = KitTest::ReadFileBytes(appData.File("Profile_02.xml"));
  ASSERT_FALSE(bytes.empty());
  // Half of the bytes leaves XML that breaks off before its closing tag. Bo was created second,
  // hence the 02 in the file name.
  ASSERT_TRUE(
      KitTest::WriteFileBytes(appData.File("Profile_02.xml"), bytes.substr(0, bytes.size() / 2)));
  StartApplication();
  ASSERT_EQ(Profiles()->GetDamagedProfiles(), std::vector<std::wstring>{L"Bo"});
  // Ann's file is intact but has no difficulty, so two dialogs are due at once and their order can
  // be seen.
  Profiles()->SelectProfile(L"Ann");

  const auto main = OpenMain();
  EXPECT_EQ(Stack(), (std::vector<int>{ID_MAIN, ID_REPORT_PROFILE_CORRUPTION_DIALOG}))
      << "neither the difficulty prompt nor profile creation comes before the report";
  // Enabling the menu again is what brings up the question that waited behind the report.
  CloseTopDialog(main);
  EXPECT_EQ(Stack(), (std::vector<int>{ID_MAIN, ID_CHOOSE_DIFFICULTY_DIALOG}));
}

TEST_F(TMenuMainTest, NewGameWithAProfileGoesToTheLevelMap) {
  MakeProfile(L"Ann");
  const auto main = OpenMain();
  ASSERT_EQ(Stack(), (std::vector<int>{ID_MAIN}));
  Click(*main, "NewGameButton");
  EXPECT_EQ(Stack(), (std::vector<int>{ID_MAIN, ID_SELECT_LEVEL}));
  EXPECT_TRUE(app->GetSession().IsNewGame());
  EXPECT_FALSE(app->GetSession().IsEndless());

  // Back on the main menu, the game under way is given up.
  Menus()->SwitchTo(ID_MAIN, {});
  // Stands in for the screen list, which enables the screen that is on top again; with nothing
  // pending, this clears the session's flags.
  main->SetDisabled(false);
  EXPECT_EQ(Stack(), (std::vector<int>{ID_MAIN}));
  EXPECT_FALSE(app->GetSession().IsNewGame());
  EXPECT_FALSE(app->GetSession().IsEndless());
}

TEST_F(TMenuMainTest, NewEndlessWithoutACurrentProfileChoosesOneAndThenGoesToTheMap) {
  TwoProfilesNoneCurrent();
  const auto main = OpenMain();
  ASSERT_EQ(Stack(), (std::vector<int>{ID_MAIN}));
  Click(*main, "NewEndlessButton");
  // The session is marked endless and new at the click, before anyone is chosen; the menu only
  // remembers that the map is still to come.
  EXPECT_TRUE(app->GetSession().IsEndless());
  EXPECT_TRUE(app->GetSession().IsNewGame());
  EXPECT_EQ(Stack(), (std::vector<int>{ID_MAIN, ID_CHOOSE_PROFILE}));
  EXPECT_TRUE(main->IsSelectLevelPending());

  // Plays the part of the profile dialog: the choice must be made before it closes, because the
  // menu looks for a current profile as it is enabled.
  Profiles()->SelectProfile(L"Ann");
  CloseTopDialog(main);
  EXPECT_EQ(Stack(), (std::vector<int>{ID_MAIN, ID_SELECT_LEVEL}));
  EXPECT_TRUE(app->GetSession().IsEndless()) << "the endless game is still the one under way";
}

TEST_F(TMenuMainTest, BackingOutOfTheProfileChoiceKeepsTheMainMenuAndDropsThePendingMap) {
  TwoProfilesNoneCurrent();
  const auto main = OpenMain();
  Click(*main, "NewEndlessButton");
  // Nobody was selected, so this enabling uses up the pending move without opening the map.
  // Resetting the flags is left to the next enabling.
  CloseTopDialog(main);
  EXPECT_EQ(Stack(), (std::vector<int>{ID_MAIN}));
  EXPECT_FALSE(main->IsSelectLevelPending());
  // The next time the menu is enabled it resets the flags as usual.
  main->SetDisabled(false);
  EXPECT_FALSE(app->GetSession().IsEndless());
  EXPECT_FALSE(app->GetSession().IsNewGame());
}

// The two texts differ when empty: the name becomes a single space, while the welcome is an empty
// string and not the pattern with a gap in it.
TEST_F(TMenuMainTest, WithoutACurrentProfileTheNameIsOneBlankAndTheWelcomeGreetsNobody) {
  TwoProfilesNoneCurrent();
  const auto main = OpenMain();
  ASSERT_NE(Text(*main, "ProfileName"), nullptr);
  EXPECT_EQ(Text(*main, "ProfileName")->GetText(), L" ");
  EXPECT_EQ(Text(*main, "ProfileNameShadow")->GetText(), L" ");
  ASSERT_NE(Text(*main, "WelcomeText"), nullptr);
  EXPECT_EQ(Text(*main, "WelcomeText")->GetText(), L"");
  EXPECT_EQ(Text(*main, "WelcomeTextShadow")->GetText(), L"");

  Profiles()->SelectProfile(L"Ann");
  main->SetDisabled(false);
  EXPECT_EQ(Text(*main, "ProfileName")->GetText(), L"Ann");
  EXPECT_EQ(Text(*main, "ProfileNameRight")->GetText(), L"Ann");
  // The fixture sets the pattern "Welcome, [%1]!", and the name takes the place of %1.
  EXPECT_EQ(Text(*main, "WelcomeText")->GetText(), L"Welcome, [Ann]!");
  EXPECT_EQ(Text(*main, "WelcomeTextShadow")->GetText(), L"Welcome, [Ann]!");
}

// "ProfileName" stands at x 840 and every character is 10 wide: a name of
// 32 characters ends its half width exactly at 1000.
TEST_F(TMenuMainTest, ANameMovesToTheRightAnchoredCopiesOnlyPastTheEdge) {
  struct Case {
    std::size_t length;
    bool overflow;
  };
  // Half the width is added to 840: 3 characters reach 855, 32 reach exactly 1000 and still fit,
  // 33 reach 1005 and overflow.
  for (const Case c : {Case{3, false}, Case{32, false}, Case{33, true}}) {
    const std::wstring name(c.length, L'W');
    MakeProfile(name);
    const auto main = OpenMain();
    ASSERT_NE(Clip(*main, "ProfileName"), nullptr);
    ASSERT_FLOAT_EQ(Clip(*main, "ProfileName")->GetPosition().x, 840.0f);
    EXPECT_EQ(Clip(*main, "ProfileName")->IsVisible(), !c.overflow) << c.length;
    EXPECT_EQ(Clip(*main, "ProfileNameShadow")->IsVisible(), !c.overflow) << c.length;
    EXPECT_EQ(Clip(*main, "ProfileNameRight")->IsVisible(), c.overflow) << c.length;
    EXPECT_EQ(Clip(*main, "ProfileNameShadowRight")->IsVisible(), c.overflow) << c.length;
    EXPECT_EQ(Text(*main, "ProfileNameRight")->GetHAlign(), 1);
    EXPECT_EQ(Text(*main, "ProfileNameShadowRight")->GetHAlign(), 1);
    // Each round takes its menu out of the widget manager and goes back, so that the next OpenMain
    // lays out the next name.
    manager.RemoveWidget(main.get());
    Menus()->SwitchTo(ID_BACK, {});
  }
}

TEST_F(TMenuMainTest, EscapeAsksToExitOnlyOnceTheMenuManagerIsInitialised) {
  MakeProfile(L"Ann");
  const auto main = OpenMain();
  // With this flag off, Escape is ignored. With it on, Enter still does nothing, and Escape opens
  // the exit dialog without quitting yet.
  Menus()->mbKeysEnabled = false;
  main->KeyDown(27);
  EXPECT_EQ(Stack(), (std::vector<int>{ID_MAIN}));
  Menus()->mbKeysEnabled = true;
  main->KeyDown(13);
  EXPECT_EQ(Stack(), (std::vector<int>{ID_MAIN}));
  main->KeyDown(27);
  EXPECT_EQ(Stack(), (std::vector<int>{ID_MAIN, ID_EXIT_DIALOG}));
  EXPECT_FALSE(app->IsQuitting());
}

TEST_F(TMenuMainTest, AHoveredButtonsHolderIsDrawnAboveItsNeighbours) {
  MakeProfile(L"Ann");
  const auto main = OpenMain();
  const auto buttons = Clip(*main, "Menu.PIVOT_Buttons.Buttons");
  ASSERT_NE(buttons, nullptr);
  ASSERT_EQ(buttons->GetChild(0)->GetName(), "NewGame");
  const auto button = Button(*main, "NewGameButton");
  // Children are drawn in order, so the holder must become the last child to lie on top. The rest
  // keep their order and move down one place, which brings "Separator1" to index 0.
  main->ButtonMouseEnter(button->mId);
  EXPECT_EQ(buttons->GetChild(buttons->GetChildCount() - 1)->GetName(), "NewGame");
  EXPECT_EQ(buttons->GetChild(0)->GetName(), "Separator1");
  // The lookup by path finds the same clip as before, so the move kept the holder's name and
  // contents.
  EXPECT_EQ(Clip(*main, "Menu.PIVOT_Buttons.Buttons.NewGame.Button"), button->GetClip())
      << "the button went along";
}

TEST_F(TMenuMainTest, BothFrontEndMapsNameTheSameGroupsInOrder) {
  const auto main = OpenMain();
  std::vector<std::string> groups;
  std::vector<std::string> atlases;
  main->GetResourceGroups(groups, atlases);
  const std::vector<std::string> expected = {"Menu",
                                             "MainMenuBackground",
                                             "MainMenuLocalized",
                                             "MenuSelectLevel",
                                             "MenuSelectLevelHQ",
                                             "MenuSelectLevelLocalized",
                                             "MenuSimpleButtons"};
  // Comparing vectors checks order as well as content. The main menu's list includes the level
  // map's groups too.
  EXPECT_EQ(groups, expected);
  EXPECT_EQ(atlases, expected);
}

}  // namespace
