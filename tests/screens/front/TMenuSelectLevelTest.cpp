/*
 * Checks how the level map turns a profile's progress and the session's choices into enabled
 * buttons, labels, arrows, expert marks and the dotted path between levels. The profile is filled
 * in before the map opens, because loading picks the highest open level and stage from it. A click
 * then changes the selection in the session, and the tests read both the session and the clips.
 * The path is animated, so its dots are checked after Run has moved time on. Changes made to the
 * session from outside are read after the map is enabled again.
 */
#include "screens/front/TMenuSelectLevel.h"

#include "ScreenFixture.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/TTimeAnimation.h"
#include "menu/ClipAnimationHelpers.h"

namespace {

using namespace EMenuId;
using ScreenTest::ScreenFixture;

// Reads the map's visible state back into plain values, so that a test can compare a whole row of
// buttons or arrows in one line.
class TMenuSelectLevelTest : public ScreenFixture {
 protected:
  std::shared_ptr<TMenuSelectLevel> OpenMap() { return Open<TMenuSelectLevel>(ID_SELECT_LEVEL); }
  std::shared_ptr<Kit::ClipBase> Clip(TMenuSelectLevel& map, const std::string& path) {
    return map.GetScene()->mRoot->FindChild(path);
  }
  // The time animation of path segment j, the stretch that leads to level j.
  std::shared_ptr<Kit::TTimeAnimation> Segment(TMenuSelectLevel& map, int j) {
    const std::string n = std::to_string(j);
    return Kit::GetClipTimeAnimation(
        Clip(map, "PIVOT_Animation.Animation.PIVOT_path_" + n + ".path_" + n));
  }
  // A pivot that does not exist gives false, the same as a hidden one.
  bool DotShown(TMenuSelectLevel& map, int segment, int dot) {
    const std::string n = std::to_string(segment);
    const auto pivot = Clip(map, "PIVOT_Animation.Animation.PIVOT_path_" + n + ".path_" + n +
                                     ".PIVOT_dot" + std::to_string(dot));
    return pivot && pivot->IsVisible();
  }
  // The map's clips run for the time, as its update does.
  void Run(TMenuSelectLevel& map, float seconds) {
    // Advances in small steps, as frames would: 2 seconds make about 40 updates of 0.05.
    for (float t = 0.0f; t < seconds; t += 0.05f) map.UpdateF(0.05f);
  }
  // A kind other than "Level" means the plain stage buttons. The result is in button order, one
  // entry for each index below count.
  std::vector<bool> Enabled(TMenuSelectLevel& map, const std::string& kind, int count) {
    std::vector<bool> states;
    for (int i = 0; i < count; ++i) {
      const std::string name = kind == "Level" ? TMenuSelectLevel::LevelButtonName(i)
                                               : TMenuSelectLevel::StageButtonName(i);
      states.push_back(Button(map, name)->IsWidgetEnabled());
    }
    return states;
  }
  std::vector<std::wstring> StageLabels(TMenuSelectLevel& map) {
    std::vector<std::wstring> labels;
    for (int i = 0; i < 10; ++i)
      labels.push_back(Button(map, TMenuSelectLevel::StageButtonName(i))->GetText());
    return labels;
  }
  // Which variant of each arrow is shown: 'e' enabled, 'd' disabled.
  std::string Arrows(TMenuSelectLevel& map) {
    // One character for each arrow, in order. '2' (both variants shown) and '-' (neither) stand
    // for states that no test expects, so a mix-up is visible in the failure text.
    std::string shown;
    for (int k = 0; k < 4; ++k) {
      const auto on = Clip(map, "Arrows.Enabled.arrow_" + std::to_string(k) + "_enabled");
      const auto off = Clip(map, "Arrows.Disabled.arrow_" + std::to_string(k) + "_disabled");
      shown += on->IsVisible() ? (off->IsVisible() ? '2' : 'e') : (off->IsVisible() ? 'd' : '-');
    }
    return shown;
  }
};

TEST_F(TMenuSelectLevelTest, ANewProfileOpensTheFirstStageOfTheFirstLevel) {
  MakeProfile(L"Ann");
  const auto map = OpenMap();
  EXPECT_EQ(Enabled(*map, "Level", 5), (std::vector<bool>{true, false, false, false, false}));
  EXPECT_EQ(Enabled(*map, "Stage", 10), (std::vector<bool>{true, false, false, false, false, false,
                                                           false, false, false, false}));
  EXPECT_EQ(app->GetSession().GetLevel(), 0);
  EXPECT_EQ(app->GetSession().GetStage(), 0);
  EXPECT_TRUE(Button(*map, "Level00Button")->mChecked);
  EXPECT_TRUE(Button(*map, "Stage00Button")->mChecked);
  EXPECT_EQ(StageLabels(*map), (std::vector<std::wstring>{L"1", L"2", L"3", L"4", L"5", L"6", L"7",
                                                          L"8", L"9", L"10"}));
  EXPECT_EQ(Arrows(*map), "dddd");
  // Gives a path that was wrongly started the time to show itself before the dots are checked.
  Run(*map, 2.0f);
  // Starts at 1 because segment 0 leads to the first level and is shown even without progress.
  for (int j = 1; j < 5; ++j) {
    EXPECT_FALSE(Segment(*map, j)->IsPlaying()) << j;
    for (int dot = 0; dot < 5; ++dot) EXPECT_FALSE(DotShown(*map, j, dot)) << j << " " << dot;
  }
  EXPECT_TRUE(DotShown(*map, 0, 0)) << "the road to the first hotel is always drawn";
}

TEST_F(TMenuSelectLevelTest, ProgressUnlocksLevelsStagesAndArrowsAndRunsThePathThere) {
  const auto profile = MakeProfile(L"Ann");
  // Progress is a highest index, counted from 0: level 2 opens levels 0 to 2, and stage 4 opens
  // stages 0 to 4 of that level.
  profile->SetLevel(2);
  profile->SetLevelStage(2, 4);
  const auto map = OpenMap();
  EXPECT_EQ(Enabled(*map, "Level", 5), (std::vector<bool>{true, true, true, false, false}));
  EXPECT_EQ(app->GetSession().GetLevel(), 2);
  EXPECT_EQ(app->GetSession().GetStage(), 4);
  EXPECT_TRUE(Button(*map, "Level02Button")->mChecked);
  EXPECT_FALSE(Button(*map, "Level00Button")->mChecked);
  EXPECT_TRUE(Button(*map, "Stage04Button")->mChecked);
  EXPECT_EQ(Enabled(*map, "Stage", 10),
            (std::vector<bool>{true, true, true, true, true, false, false, false, false, false}));
  // Labels run on across levels: level times 10 plus stage plus 1, so level 2 starts at 2 * 10 + 0
  // + 1 = 21.
  EXPECT_EQ(StageLabels(*map), (std::vector<std::wstring>{L"21", L"22", L"23", L"24", L"25", L"26",
                                                          L"27", L"28", L"29", L"30"}));
  // Arrow k is enabled once level k + 1 is open: with level 2 reached, these are arrows 0 and 1.
  EXPECT_EQ(Arrows(*map), "eedd");

  Run(*map, 2.0f);
  for (int dot = 0; dot < 5; ++dot) {
    EXPECT_TRUE(DotShown(*map, 1, dot)) << dot;
    EXPECT_TRUE(DotShown(*map, 2, dot)) << dot;
    EXPECT_FALSE(DotShown(*map, 3, dot)) << dot;
  }
}

TEST_F(TMenuSelectLevelTest, GoingBackAlongThePathHidesItAndTheSameLevelRunsNothing) {
  const auto profile = MakeProfile(L"Ann");
  profile->SetLevel(2);
  const auto map = OpenMap();
  Run(*map, 2.0f);
  // The frame at which the finished animation rests; the click on the same level must leave it
  // there and not start the path again.
  const int settled = Segment(*map, 2)->GetFrame();
  ASSERT_FALSE(Segment(*map, 2)->IsPlaying());

  Click(*map, "Level02Button");
  EXPECT_EQ(app->GetSession().GetLevel(), 2);
  EXPECT_TRUE(Button(*map, "Level02Button")->mChecked) << "a radio button stays checked";
  EXPECT_FALSE(Segment(*map, 2)->IsPlaying());
  EXPECT_EQ(Segment(*map, 2)->GetFrame(), settled);

  Click(*map, "Level01Button");
  EXPECT_EQ(app->GetSession().GetLevel(), 1);
  EXPECT_FALSE(Button(*map, "Level02Button")->mChecked);
  // Checked straight after the click, without Run: going back rewinds the segment at once instead
  // of playing it backwards. Segment 1 stays, as it leads to the level now selected.
  EXPECT_EQ(Segment(*map, 2)->GetFrame(), 0);
  EXPECT_FALSE(DotShown(*map, 2, 4));
  EXPECT_TRUE(DotShown(*map, 1, 4));
  EXPECT_EQ(StageLabels(*map)[0], L"11");

  Click(*map, "Level02Button");
  // After the rewind, going forward again plays the segment from its start, and dot 4, the last of
  // the five, shows once it has run.
  EXPECT_TRUE(Segment(*map, 2)->IsPlaying());
  Run(*map, 2.0f);
  EXPECT_TRUE(DotShown(*map, 2, 4));
}

TEST_F(TMenuSelectLevelTest, AnExpertStageShowsItsTwinWithTheSameLabelAndStartsTheSameStage) {
  const auto profile = MakeProfile(L"Ann");
  profile->SetLevelStage(0, 5);
  // Only stage 3 is marked expert, so its neighbour, stage 2, must keep its expert twin hidden.
  profile->SetStageExpert(0, 3);
  // Set beforehand so that the check after the click can show that starting a stage clears it.
  app->GetSession().SetCutsceneSkipped(true);
  const auto map = OpenMap();
  const auto plain = Button(*map, "Stage03Button");
  const auto expert = Button(*map, "Stage03ExpertButton");
  EXPECT_FALSE(plain->IsVisible());
  EXPECT_TRUE(expert->IsVisible());
  EXPECT_TRUE(expert->IsWidgetEnabled());
  EXPECT_EQ(expert->GetText(), L"4");
  EXPECT_FALSE(Button(*map, "Stage02ExpertButton")->IsVisible());

  Click(*map, "Stage03ExpertButton");
  EXPECT_EQ(app->GetSession().GetStage(), 3);
  EXPECT_EQ(app->GetPendingMenu(), ID_HOTEL_GAME);
  EXPECT_FALSE(app->GetSession().IsCutsceneSkipped());
  EXPECT_EQ(Stack(), (std::vector<int>{ID_SELECT_LEVEL, ID_HOTEL_GAME}))
      << "the stage opens over the map";
}

TEST_F(TMenuSelectLevelTest, OutsideEndlessModeExpertStarsShowAndInItTheStripHoldsTheEndlessNight) {
  const auto profile = MakeProfile(L"Ann");
  profile->SetLevel(1);
  // A level counts as expert here with all ten of its stages marked; level 0 has none marked and
  // shows no star.
  for (int stage = 0; stage < 10; ++stage) profile->SetStageExpert(1, stage);
  const auto map = OpenMap();
  EXPECT_TRUE(map->IsLevelExpert(1));
  EXPECT_FALSE(map->IsLevelExpert(0));
  EXPECT_TRUE(Clip(*map, "ExpertLevel.01")->IsVisible());
  EXPECT_FALSE(Clip(*map, "ExpertLevel.00")->IsVisible());
  EXPECT_TRUE(Button(*map, "Stage05ExpertButton")->IsVisible());

  EXPECT_TRUE(Clip(*map, "NightsTitle")->IsVisible());
  EXPECT_FALSE(Clip(*map, "EndlessNight")->IsVisible());

  // In endless mode the strip holds the endless night instead of the
  // hotel's nights.
  app->GetSession().ChooseEndless(true);
  // The strip is looked at only after the map has been enabled again, which is when it takes up
  // the changed mode.
  map->SetDisabled(false);
  EXPECT_FALSE(Clip(*map, "ExpertLevel.01")->IsVisible());
  for (int i = 0; i < 10; ++i) {
    EXPECT_FALSE(Button(*map, TMenuSelectLevel::StageButtonName(i))->IsVisible()) << i;
    EXPECT_FALSE(Button(*map, TMenuSelectLevel::ExpertButtonName(i))->IsVisible()) << i;
  }
  EXPECT_FALSE(Clip(*map, "NightsTitle")->IsVisible());
  EXPECT_TRUE(Clip(*map, "EndlessNight")->IsVisible());

  app->GetSession().ChooseEndless(false);
  map->SetDisabled(false);
  EXPECT_TRUE(Clip(*map, "NightsTitle")->IsVisible());
  EXPECT_FALSE(Clip(*map, "EndlessNight")->IsVisible());
}

TEST_F(TMenuSelectLevelTest, PlayStartsTheSelectedStageOrTheEndlessOne) {
  const auto profile = MakeProfile(L"Ann");
  profile->SetLevelStage(0, 6);
  const auto map = OpenMap();
  ASSERT_EQ(app->GetSession().GetStage(), 6);
  // Cleared so that the pending menu checked below can only come from this click.
  app->SetPendingMenu(ID_NONE);
  Click(*map, "PlayButton");
  EXPECT_EQ(app->GetSession().GetStage(), 6);
  EXPECT_EQ(app->GetPendingMenu(), ID_HOTEL_GAME);

  // The hotel screen opened over the map; back on the map, it takes input.
  map->SetDisabled(false);
  app->GetSession().ChooseEndless(true);
  Click(*map, "PlayButton");
  // The endless game uses stage 10, one past the ordinary stages 0 to 9, whatever stage was
  // selected.
  EXPECT_EQ(app->GetSession().GetStage(), 10);
}

TEST_F(TMenuSelectLevelTest, EscapeAndBackLeadToTheMainMenu) {
  MakeProfile(L"Ann");
  const auto map = OpenMap();
  // As on the main menu, Escape counts only while this flag is on.
  Menus()->mbKeysEnabled = false;
  map->KeyDown(27);
  EXPECT_EQ(TopId(), ID_SELECT_LEVEL);
  Menus()->mbKeysEnabled = true;
  map->KeyDown(27);
  EXPECT_EQ(TopId(), ID_MAIN);

  Menus()->SwitchTo(ID_BACK, {});
  ASSERT_EQ(TopId(), ID_SELECT_LEVEL);
  // The main menu opened over the map took its input; once the map is on
  // top again the screen list enables it.
  map->SetDisabled(false);
  Click(*map, "BackButton");
  EXPECT_EQ(TopId(), ID_MAIN);
}

TEST_F(TMenuSelectLevelTest, AfterAShiftTheMapSelectsTheLevelAndStageJustPlayed) {
  const auto profile = MakeProfile(L"Ann");
  // Level 2 is the highest open one and would be chosen by default, so ending up on level 1 proves
  // that the selection was kept.
  profile->SetLevel(2);
  profile->SetLevelStage(1, 7);
  const auto map = OpenMap();
  Click(*map, "Level01Button");
  ASSERT_EQ(app->GetSession().GetLevel(), 1);
  app->GetSession().SelectStage(3);
  // Must come before the map is enabled: that enabling keeps level 1 and stage 3 and uses up the
  // flag, so the next one falls back to level 2.
  app->GetSession().KeepSelection();
  map->SetDisabled(true);
  map->SetDisabled(false);
  EXPECT_EQ(app->GetSession().GetLevel(), 1);
  EXPECT_EQ(app->GetSession().GetStage(), 3);
  EXPECT_TRUE(Button(*map, "Stage03Button")->mChecked);
  EXPECT_FALSE(app->GetSession().KeepsSelection());

  map->SetDisabled(false);
  EXPECT_EQ(app->GetSession().GetLevel(), 2) << "without the flag the highest open level is chosen";
}

// The digits are read at positions 5 and 6, and what follows them does not matter:
// "Stage07ExpertButton" gives 7. A name that ends too early, or has a letter there as in
// "LevelX1Button", gives -1.
TEST(TMenuSelectLevelNames, NumbersAreTheTwoDigitsAfterTheFiveLetterPrefix) {
  struct Case {
    const char* name;
    int number;
  };
  for (const Case c : {Case{"Level03Button", 3}, Case{"Stage07ExpertButton", 7},
                       Case{"Stage09Button", 9}, Case{"Level", -1}, Case{"LevelX1Button", -1}}) {
    EXPECT_EQ(TMenuSelectLevel::NumberInName(c.name), c.number) << c.name;
  }
  // Building a name pads the index to two digits, which is the form that NumberInName reads back.
  EXPECT_EQ(TMenuSelectLevel::LevelButtonName(4), "Level04Button");
  EXPECT_EQ(TMenuSelectLevel::ExpertButtonName(0), "Stage00ExpertButton");
}

}  // namespace
