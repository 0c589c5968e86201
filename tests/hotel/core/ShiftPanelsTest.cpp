// The briefing and results panels, and what follows the results: the
// profile's points, stars and unlocked stages, and the screen that comes
// next for each outcome of a shift.
#include "hotel/core/ShiftFixture.h"

#include "animation/TImageExRenderable.h"
#include "clip/ClipBase.h"
#include "hotel/core/THotelPointEffect.h"
#include "menu/TButton.h"
#include "menu/ICutsceneScreen.h"
#include "menu/TButtonEx.h"

using ShiftTest::ShiftFixture;

namespace {

// Asks the image itself whether it is visible, not the clip that holds it. A missing clip or one
// without an image counts as not drawn.
bool ImageDrawn(TMenuBase& panel, const std::string& path) {
  const auto clip = panel.GetScene()->GetClip("_root." + path);
  const auto image =
      clip ? std::dynamic_pointer_cast<Kit::TImageExRenderable>(clip->GetContent()) : nullptr;
  return image && image->IsVisible();
}

}  // namespace

class ShiftPanels : public ShiftFixture {
 protected:
  // From the briefing through play to the results with the points given;
  // the results panel is loaded and filled.
  std::shared_ptr<TMenuBase> PlayToResults(const int points) {
    // The points are set after play has begun and before the state changes, so the results see
    // them as the shift's score. The one step opens the panel, and OpenedPanel then attaches it,
    // which loads and fills it.
    StartPlaying();
    SetPendingScore(points);
    hotel->SetState(EHotelState::Results);
    Step(1);
    return OpenedPanel();
  }
  // Fires the widget's click callback alone. The button's key is not handled here, so a screen
  // change after a press comes from the callback.
  void Press(TMenuBase& panel, const std::string& name) {
    const auto button = panel.FindButton(name);
    ASSERT_NE(button, nullptr) << name;
    button->mWidget->FireClickCallback();
  }
  // Level and stage count from zero, as in "Level0Stage0Complete". A stage never recorded reads as
  // not complete.
  bool StageComplete(int level, int stage) {
    return Profile()->GetBool(
        "Level" + std::to_string(level) + "Stage" + std::to_string(stage) + "Complete", false);
  }
};

TEST_F(ShiftPanels, TheBriefingIsFilledOnceItsScreenHasLoadedAndItsStartButtonBeginsPlay) {
  Start();
  Step(1);
  const auto& menus = host->manager->GetMenus();
  ASSERT_EQ(menus.back().id, EMenuId::ID_BREIFING);
  // The panel is taken straight from the stack, since OpenedPanel would load it and hide the state
  // checked next.
  const std::shared_ptr<TMenuBase> panel = menus.back().menu;
  ASSERT_FALSE(panel->IsLoaded());
  ASSERT_TRUE(screen->mDisabled) << "the panel covers the hotel";
  OpenedPanel();
  EXPECT_EQ(Text(*panel, "Panel.LevelStageText"), L"[COMMON_LEVEL]1");
  EXPECT_EQ(TextKey(*panel, "Panel.BriefingText"), "BRIEF_0");
  EXPECT_EQ(Text(*panel, "Panel.GoalPanel.Goal.Value"), L"600");
  EXPECT_EQ(Text(*panel, "Panel.GoalPanel.ExpertGoal.Value"), L"900");
  EXPECT_TRUE(Shown(*panel, "Panel.GoalPanel"));
  EXPECT_TRUE(ImageDrawn(*panel, "Panel.BriefingImages.Level00Stage00"));
  EXPECT_FALSE(ImageDrawn(*panel, "Panel.BriefingImages.Level00Stage01")) << "only this stage's";

  // The start button's key closes the panel; play begins once the six
  // panel frames are counted and the hotel takes input again.
  panel->ButtonClick(panel->FindButton("StartButton")->mId, 0);
  EXPECT_EQ(Stack(), (std::vector<int>{EMenuId::ID_HOTEL_GAME}));
  screen->SetDisabled(false);
  // One frame opened the panel and five more make six, so the briefing still holds. The step after
  // these is the seventh.
  Step(5);
  EXPECT_EQ(hotel->GetState(), EHotelState::Briefing);
  Step(1);
  EXPECT_EQ(hotel->GetState(), EHotelState::Play) << "the seventh frame";
}

// The endless night has its own title and its own picture, and no goals.
TEST_F(ShiftPanels, TheEndlessBriefingHasItsTitleAndPictureAndNoGoals) {
  host->session.SelectLevel(2);
  host->session.ChooseEndless(true);
  // Stage 10 is the endless one, after the ordinary stages 0 to 9.
  host->session.SelectStage(10);
  Start();
  Step(1);
  const auto panel = OpenedPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Text(*panel, "Panel.LevelStageText"), L"[GAME_ENDLESS_TITLE]");
  EXPECT_EQ(TextKey(*panel, "Panel.BriefingText"), "BRIEF_10");
  EXPECT_FALSE(Shown(*panel, "Panel.GoalPanel"));
  EXPECT_TRUE(ImageDrawn(*panel, "Panel.BriefingImages.Level02Stage10"));
  EXPECT_FALSE(ImageDrawn(*panel, "Panel.BriefingImages.Level00Stage00"));
}

// Stage 0 asks for 600 points and 900 for the expert goal; the endless
// stage is never won, yet banks its points and stars.
TEST_F(ShiftPanels, TheResultsShowTheOutcomeAndWriteItIntoTheProfile) {
  // The points sit at the edges of the goals: 599 loses by one point, 600 wins and 900 reaches the
  // expert goal. The loop does not clear the expert mark itself, so the expert case stands last.
  const struct {
    const char* what;
    bool endless;
    int points;
    bool win;
    bool expert;
    const char* motivation;
    int banked;
    int unlockedStage;
    std::vector<std::string> sounds;
  } cases[] = {
      {"lost", false, 599, false, false, "LOSE_0", 0, 0, {"SOUND_GM_EVENT_LOSE"}},
      {"won at the goal", false, 600, true, false, "WIN_0", 600, 1, {"SOUND_GM_EVENT_WIN"}},
      {"endless", true, 450, false, false, "LOSE_10", 450, 0, {"SOUND_GM_EVENT_LOSE"}},
      {"won at the expert goal",
       false,
       900,
       true,
       true,
       "WIN_0",
       900,
       1,
       {"SOUND_GM_EVENT_WIN", "SOUND_GM_FIREWORKS"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    host->session.ChooseEndless(c.endless);
    host->session.SelectStage(c.endless ? 10 : 0);
    // The arguments are points, then level. Clearing level 0 keeps the points of the case before
    // out of the banked sum.
    Profile()->SetLevelPointCount(0, 0);
    // The whole list of sounds is compared below, so it has to start empty for each case.
    host->sounds.clear();
    const auto panel = PlayToResults(c.points);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Text(*panel, "Panel.Stats.Score.Value"), std::to_wstring(c.points));
    EXPECT_EQ(Shown(*panel, "Panel.WinImage"), c.win);
    // The endless stage shows neither the win nor the fail picture, yet it gets the fail buttons.
    EXPECT_EQ(Shown(*panel, "Panel.FailImage"), !c.win && !c.endless);
    EXPECT_EQ(Shown(*panel, "Panel.WinButtons"), c.win);
    EXPECT_EQ(Shown(*panel, "Panel.FailButtons"), !c.win);
    EXPECT_EQ(TextKey(*panel, "Panel.MotivationText"), c.motivation);
    // An expert win swaps the plain motivation for its own text. The hidden plain text still
    // carries the key WIN_0.
    EXPECT_EQ(Shown(*panel, "Panel.MotivationText"), !c.expert);
    EXPECT_EQ(Shown(*panel, "Panel.MotivationTextExpert"), c.expert);
    EXPECT_EQ(Shown(*panel, "Panel.Stats.Goal"), !c.endless);
    EXPECT_EQ(Shown(*panel, "Panel.Stats.ExpertGoal"), !c.endless);
    EXPECT_EQ(Profile()->GetPointCount(), c.banked);
    // Behind the panel the display counts the banked points once.
    Step(1);
    const auto hud = std::dynamic_pointer_cast<Kit::TRenderableString>(
        Clip("_root.HUD.PointCount")->GetContent());
    ASSERT_NE(hud, nullptr);
    // The endless display adds pending points to the banked ones, so 450 must not turn into 900
    // once banked. An ordinary stage shows the shift's own points, which are 599 for the lost case
    // although nothing was banked.
    EXPECT_EQ(hud->GetText(), std::to_wstring(c.endless ? c.banked : c.points));
    EXPECT_EQ(StageComplete(0, c.endless ? 10 : 0), c.win);
    EXPECT_EQ(Profile()->GetLevelStage(0), c.unlockedStage);
    EXPECT_EQ(Profile()->IsStageExpert(0, 0), c.expert);
    EXPECT_EQ(host->sounds, c.sounds);
    // The shift goes before the screens are switched back, and the hotel screen is enabled again
    // so that the next briefing can count down.
    hotel.reset();
    for (const auto& entry : host->manager->GetMenus()) entry.menu->SetDisabled(false);
    host->manager->SwitchTo(EMenuId::ID_HOTEL_GAME, {});
    screen->mDisabled = false;
    // Takes back the unlocked stage and the completion, so that the next win has to set them
    // itself.
    Profile()->SetLevelStage(0, 0);
    Profile()->SetBool("Level0Stage0Complete", false);
  }
}

TEST_F(ShiftPanels, TheResultsShowTheShiftsTalliesAndBankTheStarsOfAWin) {
  Profile()->SetSpecialPointCount(2);
  StartPlaying();
  // The tallies are set directly instead of being played for. The score of 640 lies between the
  // two goals, which makes it a win without the expert mark.
  Impl().mGuestsServed = 7;
  Impl().mGuestsLost = 2;
  Impl().mStarsCollected = 4;
  Impl().mBestComboRun = 5;
  Impl().mLostPoints = 30;
  SetPendingScore(640);
  hotel->SetState(EHotelState::Results);
  Step(1);
  const auto panel = OpenedPanel();
  ASSERT_NE(panel, nullptr);
  const std::pair<const char*, const wchar_t*> shown[] = {
      {"Panel.LevelStageText", L"[COMMON_LEVEL]1"}, {"Panel.Stats.CustomersHealed.Value", L"7"},
      {"Panel.Stats.CustomersMoved.Value", L"2"},   {"Panel.Stats.StartsCollected.Value", L"4"},
      {"Panel.Stats.BestCombo.Value", L"5"},        {"Panel.Stats.LostPoints.Value", L"30"},
      {"Panel.Stats.Score.Value", L"640"},          {"Panel.Stats.Goal.Value", L"600"},
      {"Panel.Stats.ExpertGoal.Value", L"900"},
  };
  for (const auto& [path, text] : shown) EXPECT_EQ(Text(*panel, path), text) << path;
  // The 2 stars held before and the 4 of this shift make 6.
  EXPECT_EQ(Profile()->GetSpecialPointCount(), 6);
  // The 30 lost points are shown as a tally and not taken off the banked score.
  EXPECT_EQ(Profile()->GetPointCount(), 640);
}

TEST_F(ShiftPanels, AResultsPanelStillLoadingIsFilledWhenItsLoadingEnds) {
  StartPlaying();
  SetPendingScore(700);
  hotel->SetState(EHotelState::Results);
  // Three frames pass with the panel open but not loaded, so the filling must wait and must not be
  // given up.
  Step(3);
  const auto panel = host->manager->GetMenus().back().menu;
  EXPECT_EQ(Text(*panel, "Panel.Stats.Score.Value"), L"<no text>") << "not loaded yet";
  EXPECT_EQ(Profile()->GetPointCount(), 0) << "nothing banked before the panel is filled";
  // No step follows before the checks, so the end of loading itself fills the panel and banks the
  // points.
  OpenedPanel();
  EXPECT_EQ(Text(*panel, "Panel.Stats.Score.Value"), L"700");
  EXPECT_EQ(Profile()->GetPointCount(), 700);
}

// Winning stage s of level l unlocks stage s + 1 unless a later one is
// unlocked already; the last stage unlocks the next level, the last stage
// of the last level nothing.
TEST_F(ShiftPanels, AWinUnlocksTheNextStageOrLevelNeverLess) {
  // With stage 7 open, winning stage 3 changes nothing, while with stage 2 open it opens stage 4.
  // Winning stage 9 of level 2 opens level 3 and leaves the stage at 9. Level 4 is the last, so
  // the profile's level stays at 0.
  const struct {
    int level;
    int stage;
    int unlockedBefore;
    int stageAfter;
    int levelAfter;
  } cases[] = {
      {1, 3, 7, 7, 0},
      {1, 3, 2, 4, 0},
      {2, 9, 9, 9, 3},
      {4, 9, 9, 9, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " stage " << c.stage);
    host->session.SelectLevel(c.level);
    host->session.SelectStage(c.stage);
    // The unlocked level starts at 0 in each case, so a 0 afterwards means that no level was
    // opened.
    Profile()->SetLevel(0);
    Profile()->SetLevelStage(c.level, c.unlockedBefore);
    // The returned panel is not needed, but the call loads it, and that is what writes the result
    // into the profile.
    PlayToResults(1000);
    EXPECT_TRUE(StageComplete(c.level, c.stage));
    EXPECT_EQ(Profile()->GetLevelStage(c.level), c.stageAfter);
    EXPECT_EQ(Profile()->GetLevel(), c.levelAfter);
    hotel.reset();
    for (const auto& entry : host->manager->GetMenus()) entry.menu->SetDisabled(false);
    host->manager->SwitchTo(EMenuId::ID_HOTEL_GAME, {});
    screen->mDisabled = false;
  }
}

// Continue after a win: the boarding house when the stars reach its
// threshold, the next stage, the level map after a level's last stage, the
// main menu after the game's last; the profile keeps the banked points.
TEST_F(ShiftPanels, ContinueLeadsToWhatFollowsTheFinishedStage) {
  // pendingBefore is the screen the host has waiting when the shift ends, top is the screen shown
  // after Continue, and pendingAfter is what still waits then. With the main menu waiting, the end
  // of level 2 shows that menu first and leaves the level map pending. With the hotel waiting, the
  // map comes at once.
  const struct {
    const char* what;
    int level;
    int stage;
    int stars;
    bool visited;
    int pendingBefore;
    int levelAfter;
    int stageAfter;
    int top;
    int pendingAfter;
  } cases[] = {
      {"next stage", 0, 0, 0, false, EMenuId::ID_HOTEL_GAME, 0, 1, EMenuId::ID_HOTEL_GAME,
       EMenuId::ID_HOTEL_GAME},
      {"boarding house", 2, 4, 5, false, EMenuId::ID_HOTEL_GAME, 2, 5,
       EMenuId::ID_BOARDING_HOUSE_GAME, EMenuId::ID_BOARDING_HOUSE_GAME},
      {"visited: its own threshold", 2, 4, 5, true, EMenuId::ID_SELECT_LEVEL, 2, 5,
       EMenuId::ID_SELECT_LEVEL, EMenuId::ID_SELECT_LEVEL},
      {"next level", 2, 9, 0, false, EMenuId::ID_MAIN, 3, 0, EMenuId::ID_MAIN,
       EMenuId::ID_SELECT_LEVEL},
      {"next level from the hotel", 2, 9, 0, false, EMenuId::ID_HOTEL_GAME, 3, 0,
       EMenuId::ID_SELECT_LEVEL, EMenuId::ID_HOTEL_GAME},
      {"the game's end", 4, 9, 0, false, EMenuId::ID_HOTEL_GAME, 4, 9, EMenuId::ID_MAIN,
       EMenuId::ID_MAIN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    host->session.SelectLevel(c.level);
    host->session.SelectStage(c.stage);
    // Sets the new-game flag in every case, so the check below can tell where it is cleared.
    host->session.BeginNewGame();
    host->pending = c.pendingBefore;
    Profile()->SetSpecialPointCount(c.stars);
    // Once visited, the boarding house follows the threshold stored here: 5 stars stay under 8, so
    // the waiting map comes instead. The visit is not undone, but the later cases hold 0 stars and
    // stay under it too.
    if (c.visited) {
      Profile()->SetSpecialStageVisited();
      Profile()->SetSpecialStageMinimumPoints(8);
    }
    const auto panel = PlayToResults(1000);
    ASSERT_NE(panel, nullptr);
    Press(*panel, "ContinueButton");
    EXPECT_EQ(host->session.GetLevel(), c.levelAfter);
    EXPECT_EQ(host->session.GetStage(), c.stageAfter);
    EXPECT_EQ(host->manager->GetMenus().back().id, c.top);
    EXPECT_EQ(host->pending, c.pendingAfter);
    // The level is enough to pick out the last case, the one case played on level 4.
    EXPECT_EQ(host->session.IsNewGame(), c.level != 4) << "cleared after the game's last stage";
    // The shift is destroyed before the points are read, because its end must not undo what a win
    // has banked.
    hotel.reset();
    EXPECT_EQ(Profile()->GetLevelPointCount(c.level), 1000) << "the banked points stay";
    // Empties the level's points, as the next case may play the same level and expects exactly
    // 1000.
    Profile()->SetLevelPointCount(0, c.level);
    host->manager->SwitchTo(EMenuId::ID_HOTEL_GAME, {});
    screen->mDisabled = false;
  }
}

// The cutscene screen is handed the finished stage's scene, to be played
// in its post-shift mode; the session has moved on to the next stage.
TEST_F(ShiftPanels, APostShiftCutsceneComesBeforeAnythingElse) {
  // Stands in for the cutscene screen and notes the path and mode it is given. It is both a menu
  // and an ICutsceneScreen, so the interface can be reached from the menu on the stack.
  struct Cutscene : TMenuBase, ICutsceneScreen {
    void SetCutscene(const std::string& path, int mode) override {
      played = path + " " + std::to_string(mode);
    }
    std::string played;
  };
  SetMenuCreator(EMenuId::ID_CUTSCENE,
                 [](const std::shared_ptr<IMenuHost>& app, const std::string&) {
                   auto screen = std::make_shared<Cutscene>();
                   screen->Init(screen, app, "", {});
                   return screen;
                 });
  host->postCutscene = "properties\\cutscene\\PostCutscene_00_00.xml";
  host->pending = EMenuId::ID_HOTEL_GAME;
  // Nine stars reach the boarding house's threshold, so two screens compete here: the cutscene is
  // shown first and the boarding house takes the place of the waiting hotel.
  Profile()->SetSpecialPointCount(9);
  auto panel = PlayToResults(1000);
  Press(*panel, "ContinueButton");
  ASSERT_EQ(host->manager->GetMenus().back().id, EMenuId::ID_CUTSCENE);
  const auto cutscene = std::dynamic_pointer_cast<Cutscene>(host->manager->GetTopMenu());
  ASSERT_NE(cutscene, nullptr);
  EXPECT_EQ(cutscene->played, "properties\\cutscene\\PostCutscene_00_00.xml 2");
  EXPECT_EQ(host->pending, EMenuId::ID_BOARDING_HOUSE_GAME) << "the boarding house comes after it";
  // The finished stage was 0, so the scene named for it plays while the session already stands at
  // stage 1.
  EXPECT_EQ(host->session.GetStage(), 1);
}

// A lost shift: retry sets the retry flag and leaves the switching to the
// button's key; the map keeps the selection and the points, unsaved.
TEST_F(ShiftPanels, TheFailButtonsRetryOrReturnToTheMap) {
  Profile()->SetLevelPointCount(50, 0);
  // The 100 points are below the goal of 600, so the shift is lost and the fail buttons are shown.
  auto panel = PlayToResults(100);
  ASSERT_FALSE(Shown(*panel, "Panel.WinButtons"));
  Press(*panel, "Retry2Button");
  EXPECT_TRUE(host->session.IsCutsceneSkipped());
  EXPECT_EQ(host->manager->GetMenus().back().id, EMenuId::ID_SUMMARY) << "no switch of its own";
  // The panel is still open after the retry press, so the same panel can serve the second button.
  // The map then replaces the whole stack, the hotel included.
  Press(*panel, "MapButton");
  EXPECT_EQ(Stack(), (std::vector<int>{EMenuId::ID_SELECT_LEVEL}));
  EXPECT_TRUE(host->session.KeepsSelection());
  EXPECT_EQ(host->session.GetStage(), 0);
  // The 0 is written so that it can be overwritten: destroying the lost shift puts back the 50
  // points it found at its start.
  Profile()->SetLevelPointCount(0, 0);
  hotel.reset();
  EXPECT_EQ(Profile()->GetLevelPointCount(0), 50) << "what the shift found is what it leaves";
}

TEST_F(ShiftPanels, TheResultsLeaveForTheMainMenuOnlyWhenThePanelIsClosedOtherwise) {
  host->pending = EMenuId::ID_HOTEL_GAME;
  auto panel = PlayToResults(1000);
  // Ten frames with the panel open must leave the stack alone, so the results wait for the player.
  Step(10);
  EXPECT_EQ(Stack(), (std::vector<int>{EMenuId::ID_HOTEL_GAME, EMenuId::ID_SUMMARY}));
  Press(*panel, "ContinueButton");
  // The shift still runs after its panel has gone, and must not follow the button's choice with a
  // switch to the main menu.
  Step(10);
  EXPECT_NE(host->manager->GetMenus().back().id, EMenuId::ID_MAIN);
}

// The expert goal's pop-up rises over the results, in ember orange; a
// plain win has none.
TEST_F(ShiftPanels, AnExpertWinShowsTheExpertPopUp) {
  // Both scores win the stage, so the single point between 899 and 900 decides about the pop-up.
  const struct {
    int points;
    std::size_t popUps;
  } cases[] = {{899, 0u}, {900, 1u}};
  for (const auto& c : cases) {
    PlayToResults(c.points);
    // No extra step is run, so the pop-up already exists when the results have been filled.
    ASSERT_EQ(Impl().GetPointEffects().size(), c.popUps) << c.points;
    if (c.popUps) {
      const auto& effect = Impl().GetPointEffects().front();
      const auto clip = effect->GetClip()->FindChild("Line00.Text");
      const auto text =
          clip ? std::dynamic_pointer_cast<Kit::TRenderableString>(clip->GetContent()) : nullptr;
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(text->GetTextId(), "COMMON_EXPERT_REACHED_POINTS");
      // The inherited colour is read, so a tint set on a parent clip counts as well.
      EXPECT_EQ(text->GetInheritedColor().ToInt(), 0xffff9a0au);
      EXPECT_EQ(effect->GetClip()->GetWorldPosition(), Kit::KitVector2(512.0f, 250.0f));
    }
    hotel.reset();
    for (const auto& entry : host->manager->GetMenus()) entry.menu->SetDisabled(false);
    host->manager->SwitchTo(EMenuId::ID_HOTEL_GAME, {});
    screen->mDisabled = false;
    // Locks the later stages again, so both scores start from the same progress.
    Profile()->SetLevelStage(0, 0);
  }
}
