/*
 * Drives a single cutscene screen directly, with a fake host that records the screens it is asked
 * to open. The tests open the three-slide fixture, advance it frame by frame or through its keys
 * and buttons, and read back the current slide, each slide's timeline frame, the sign's position
 * and the visible buttons. Leaving the cutscene shows up as an entry in the host's trace, which
 * must stay empty while slides are merely being changed. The last tests cover a file that does not
 * load and the resource groups of each kind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/AnimationTestSupport.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/TTimeAnimation.h"
#include "menu/TButton.h"
#include "support/MenuTestHost.h"
#include "screens/front/TMenuCutscene.h"

namespace {

using Trace = std::vector<std::string>;

// The cutscene player over the three-slide fixture, opened by a host whose
// pending menu is the level map.
struct CutsceneTest : ::testing::Test, KitTest::ContentFixture {
  // The fixture is opened by its bare file name, so the working directory has to be the fixture
  // folder. It belongs to the whole process, which is why the old one is kept and put back in
  // TearDown.
  void SetUp() override {
    previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(ScreenTest::FixtureFolder());
    host->manager = TMenuManager::Create(host, -1);
    host->pending = EMenuId::ID_SELECT_LEVEL;
  }
  void TearDown() override { std::filesystem::current_path(previousFolder); }

  // The path and kind must be set before Load, which reads them. The screen is handed its own
  // shared pointer in Init.
  void Open(const std::string& path) {
    cutscene->Init(cutscene, host, "", {});
    cutscene->SetCutscene(path, TMenuCutscene::kBeforeStage);
    cutscene->Load();
  }
  std::shared_ptr<Kit::ClipBase> Slide(int i) const {
    return cutscene->GetScene()->GetClip("_root.Slides")->GetChild(i);
  }
  std::shared_ptr<Kit::TTimeAnimation> Timeline(int i) const { return FindTimeline(Slide(i)); }
  // The timeline places the sign through its pivot holder.
  float SignX(int i) const { return Slide(i)->FindChild("PIVOT_Sign")->GetPosition().x; }
  // The buttons shown, in the fixture's order.
  Trace ShownButtons() const {
    // Names are gathered in the fixed order of this list, so a test can compare the whole trace
    // and thereby also prove that the buttons not named are hidden.
    Trace shown;
    for (const char* name : {"NextButton", "SkipButton", "PreviousButton", "PlayButton",
                             "ContinueButton", "StepJumpButton"}) {
      if (cutscene->FindButton(name)->IsVisible()) shown.emplace_back(name);
    }
    return shown;
  }
  void Click(const char* name) { cutscene->OnButtonClick(cutscene->FindButton(name)); }
  // Runs the scene for the given number of 1/60 s frames.
  void Play(int frames) {
    // One update per frame of exactly kFrameLength keeps the timeline on whole frames: Play(10)
    // from the start leaves it at frame 10.
    for (int i = 0; i < frames; ++i) cutscene->UpdateF(Kit::TTimeAnimation::kFrameLength);
  }

  std::filesystem::path previousFolder;
  std::shared_ptr<ScreenTest::Host> host = std::make_shared<ScreenTest::Host>();
  ScreenTest::PlainRows rows{{EMenuId::ID_SELECT_LEVEL, EMenuId::ID_CREDITS}};
  std::shared_ptr<TMenuCutscene> cutscene = std::make_shared<TMenuCutscene>();
};

TEST_F(CutsceneTest, TheButtonsFollowTheSlideAndOnlyTheShownSlideIsVisible) {
  Open("CutsceneFixture.xml");
  EXPECT_EQ(cutscene->GetSlideCount(), 3);
  EXPECT_EQ(cutscene->GetCurrentSlide(), 0);
  // The first slide has nothing before it, so PreviousButton is missing. On the last slide
  // NextButton and SkipButton give way to PlayButton.
  EXPECT_EQ(ShownButtons(), (Trace{"NextButton", "SkipButton", "StepJumpButton"}));
  EXPECT_TRUE(Slide(0)->IsVisible());
  EXPECT_FALSE(Slide(1)->IsVisible());

  cutscene->GoToSlide(1);
  EXPECT_EQ(ShownButtons(),
            (Trace{"NextButton", "SkipButton", "PreviousButton", "StepJumpButton"}));
  Click("NextButton");
  EXPECT_EQ(cutscene->GetCurrentSlide(), 2) << "finishing a slide moves on";
  EXPECT_EQ(ShownButtons(), (Trace{"PreviousButton", "PlayButton", "StepJumpButton"}));
  EXPECT_FALSE(Slide(1)->IsVisible());
  EXPECT_TRUE(Slide(2)->IsVisible());
  Click("PreviousButton");
  EXPECT_EQ(cutscene->GetCurrentSlide(), 1);
  // Moving between slides, forwards or backwards, must not ask the host for another screen.
  EXPECT_TRUE(host->screens.empty());
}

TEST_F(CutsceneTest, AForwardStepPlaysTheSlideLeftToItsFinishTheFirstSlideIncluded) {
  Open("CutsceneFixture.xml");
  Play(10);
  EXPECT_EQ(Timeline(0)->GetFrame(), 10);
  // 32 is the space bar. It is pressed at frame 10, well before the slide's end, so the sign can
  // only be at its late position if the rest was run through.
  cutscene->OnKeyDown(32);
  EXPECT_EQ(cutscene->GetCurrentSlide(), 1);
  // A fast-forward runs the frames up to "finish", applying the keys that
  // lie on them: the last one passed is ten frames before the end.
  EXPECT_FLOAT_EQ(SignX(0), 500.0f) << "the first slide was played on";
  EXPECT_FALSE(Timeline(0)->IsPlaying());
  EXPECT_EQ(Timeline(1)->GetFrame(), 0);
  EXPECT_TRUE(Timeline(1)->IsPlaying());

  // The second slide reaches "finish" by itself and the third follows.
  Play(31);
  EXPECT_EQ(cutscene->GetCurrentSlide(), 2);
  EXPECT_FLOAT_EQ(SignX(1), 300.0f) << "played to its finish, its last key applies";

  // Stepping back shows the second slide again from its start; leaving the
  // first one through the finish of its animation does not advance twice.
  cutscene->GoToSlide(0);
  // Enough frames for the first slide to reach its finish once. The five frames after it would
  // expose a second advance, since the slide would then be 2 instead of 1.
  Play(61);
  EXPECT_EQ(cutscene->GetCurrentSlide(), 1);
  Play(5);
  EXPECT_EQ(cutscene->GetCurrentSlide(), 1);
}

TEST_F(CutsceneTest, TheJumpButtonStopsAtEachNextMarkThenAdvancesAndFinallyFinishes) {
  Open("CutsceneFixture.xml");
  // Starts between marks: from frame 5 the first jump lands on 20 and the second on 40. The third
  // finds no mark and behaves like a forward step, so the sign ends at 500 here too.
  Play(5);
  Click("StepJumpButton");
  EXPECT_EQ(cutscene->GetCurrentSlide(), 0);
  EXPECT_EQ(Timeline(0)->GetFrame(), 20);
  Click("StepJumpButton");
  EXPECT_EQ(Timeline(0)->GetFrame(), 40);
  Click("StepJumpButton");
  EXPECT_EQ(cutscene->GetCurrentSlide(), 1) << "no mark ahead: the next slide";
  EXPECT_FLOAT_EQ(SignX(0), 500.0f);
  cutscene->GoToSlide(2);
  EXPECT_TRUE(host->screens.empty());
  Click("StepJumpButton");
  EXPECT_EQ(host->screens, Trace{"add MenuSelectLevel"}) << "the last slide finishes";
}

TEST_F(CutsceneTest, SpaceOnTheLastSlideAndEscapeAnywhereLeaveForThePendingMenu) {
  Open("CutsceneFixture.xml");
  cutscene->GoToSlide(2);
  // 13 is Enter, which does not leave the last slide; the space bar after it does, and the current
  // slide then reads -1.
  cutscene->OnKeyDown(13);
  EXPECT_TRUE(host->screens.empty());
  cutscene->OnKeyDown(32);
  EXPECT_EQ(cutscene->GetCurrentSlide(), -1);
  EXPECT_EQ(host->screens, Trace{"add MenuSelectLevel"});

  // A finished cutscene is not reused: a second one is opened on the same host. The trace is
  // cleared and the pending menu changed, so the new entry shows that Escape follows the host's
  // pending menu at that moment, from the very first slide.
  const auto second = std::make_shared<TMenuCutscene>();
  second->Init(second, host, "", {});
  second->SetCutscene("CutsceneFixture.xml", TMenuCutscene::kAfterStage);
  second->Load();
  host->screens.clear();
  host->pending = EMenuId::ID_CREDITS;
  second->OnKeyDown(27);
  EXPECT_EQ(host->screens, Trace{"add MenuCredits"});
}

// With no slides the current index is -1 from the start and there are no buttons to press, so the
// space bar has to be a way out or the player would be stuck.
TEST_F(CutsceneTest, ACutsceneThatDoesNotLoadHasNoSlidesAndSpaceFinishesAtOnce) {
  Open("NoSuchCutscene.xml");
  EXPECT_EQ(cutscene->GetSlideCount(), 0);
  EXPECT_EQ(cutscene->GetCurrentSlide(), -1);
  EXPECT_TRUE(cutscene->GetButtons().empty());
  cutscene->OnKeyDown(32);
  EXPECT_EQ(host->screens, Trace{"add MenuSelectLevel"});
}

// No scene is opened here: the kind set by SetCutscene is enough to decide the groups. Both output
// lists must hold the same names in the same order.
TEST_F(CutsceneTest, ResourceGroupsFollowTheKind) {
  struct Case {
    int kind;
    Trace groups;
  };
  for (const Case& c :
       {Case{0, {"Cutscene"}},
        Case{1, {"Cutscene", "CutsceneIntro", "CutsceneIntroHQ", "MainMenuBackgroundForCutscene"}},
        Case{2, {"Cutscene", "CutsceneOutro"}}}) {
    cutscene->SetCutscene("", c.kind);
    Trace groups;
    Trace atlases;
    cutscene->GetResourceGroups(groups, atlases);
    EXPECT_EQ(groups, c.groups) << c.kind;
    EXPECT_EQ(atlases, c.groups) << c.kind;
  }
}

}  // namespace
