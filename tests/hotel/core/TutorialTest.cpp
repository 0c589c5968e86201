/*
 * Drives the tutorial of a hotel night through its own calls, its Next and Skip buttons and
 * stepped frames, then checks which step clips show and when the tutorial counts as finished. The
 * steps are picked when the hotel starts, so a test sets the scene's group mask and the profile's
 * flags first. Start leaves the tutorial waiting before its first step, while StartPlaying goes on
 * until the night runs. The question whether to skip is met by a recording dialog, put in as the
 * creator of that menu.
 */
#include "hotel/core/TTutorial.h"

#include "hotel/core/GameplayLog.h"
#include "menu/ISkipTutorialDialog.h"
#include "menu/TButton.h"
#include "menu/TButtonEx.h"
#include "support/TextFiles.h"

#include "ServicesFixture.h"

#include <gtest/gtest.h>

namespace ShiftTest {
namespace {

// The skip dialog as the tutorial sees it: it keeps what it is handed.
class RecordingDialog : public TMenuBase, public ISkipTutorialDialog {
 public:
  void SetTutorial(const std::shared_ptr<TTutorial>& given) override { tutorial = given; }
  void SetTutorialWithKey(const std::string& given,
                          const std::shared_ptr<TTutorial>& tutorialGiven) override {
    key = given;
    tutorial = tutorialGiven;
  }
  void SetOnYes(std::function<void()> given) override { onYes = std::move(given); }

  std::shared_ptr<TTutorial> tutorial;
  std::string key;
  // Empty until SetOnYes is called; calling an empty std::function throws, so a test asserts it
  // first.
  std::function<void()> onYes;
};

class TutorialTest : public ServicesFixture {
 protected:
  void TearDown() override {
    // Runs whether or not the test called OfferDialog. A creator left in place would lock an
    // expired pointer and call Init through null.
    SetMenuCreator(EMenuId::ID_SKIP_TUTORIAL_DIALOG, {});
    ServicesFixture::TearDown();
  }
  std::shared_ptr<TTutorial> Tutorial() const { return Impl().GetTutorial(); }
  std::vector<std::string> StepNames() const {
    std::vector<std::string> names;
    for (const auto& step : Tutorial()->GetSteps()) names.push_back(step->mName);
    return names;
  }
  // The steps whose clips show.
  std::vector<std::string> Shown() const {
    std::vector<std::string> names;
    for (const auto& step : Tutorial()->GetSteps()) {
      // Asks the clip itself and not the current step, so a step that was left without being
      // hidden is still listed.
      if (step->mClip->IsVisible()) names.push_back(step->mName);
    }
    return names;
  }
  bool ButtonShown(const std::string& name) const { return screen->FindButton(name)->IsVisible(); }
  std::shared_ptr<RecordingDialog> OfferDialog() {
    auto dialog = std::make_shared<RecordingDialog>();
    // The creator holds the dialog weakly, so the returned pointer is what keeps it alive: the
    // caller must hold it until the menu has been opened.
    const std::weak_ptr<RecordingDialog> weak = dialog;
    SetMenuCreator(EMenuId::ID_SKIP_TUTORIAL_DIALOG,
                   [weak](const std::shared_ptr<IMenuHost>& app, const std::string& path) {
                     const auto made = weak.lock();
                     made->Init(made, app, path, {});
                     return std::shared_ptr<TMenuBase>(made);
                   });
    return dialog;
  }
  std::string Log() const { return KitTest::ReadFileBytes(GameplayLogPath()); }
};

TEST_F(TutorialTest, StepsAreTheChildrenThatCanEndInTheStagesGroups) {
  struct Case {
    std::int32_t mask;
    std::vector<std::string> steps;
  };
  const Case cases[] = {
      {0b1, {"Welcome", "Timed", "ServeRoom", "Held"}},
      {0b10, {"Welcome", "Timed", "ServeRoom", "Held", "SecondStage"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    // Has to come before Start. SecondStage is a step under mask 0b10 but not under 0b1; the other
    // four are steps under both.
    screen->GetScene()->mGroupMask = c.mask;
    Start();
    EXPECT_EQ(StepNames(), c.steps);
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(ButtonShown("TutorialNextButton"));
    EXPECT_FALSE(ButtonShown("TutorialSkipButton"));
    EXPECT_EQ(Tutorial()->GetCurrentStep(), -1);
    EXPECT_FALSE(Tutorial()->IsFinished());
    hotel.reset();
  }
}

TEST_F(TutorialTest, ReadsTheStepsActionAndSeconds) {
  Start();
  const auto& steps = Tutorial()->GetSteps();
  ASSERT_EQ(steps.size(), 5u);
  EXPECT_NE(steps[0]->mNextClip, nullptr);
  EXPECT_FLOAT_EQ(steps[0]->mAutoNext, -1.0f);
  EXPECT_FLOAT_EQ(steps[1]->mAutoNext, 1.5f);
  EXPECT_EQ(steps[2]->mAction, "Room01Def");
  // Zero does not mean at once: Held stays up through 100 frames in the walk below.
  EXPECT_FLOAT_EQ(steps[3]->mAutoNext, 0.0f);
}

TEST_F(TutorialTest, WalksTheStepsWhileTheClockStands) {
  screen->GetScene()->mGroupMask = 0b1;
  StartPlaying();
  const float clock = hotel->GetTimeLeft();
  EXPECT_EQ(Shown(), std::vector<std::string>{"Welcome"});
  EXPECT_TRUE(ButtonShown("TutorialNextButton"));
  EXPECT_TRUE(ButtonShown("TutorialSkipButton"));
  const Kit::KitVector2 next =
      screen->FindButton("TutorialNextButton")->GetClip()->GetWorldPosition();
  EXPECT_FLOAT_EQ(next.x, 600.0f);
  EXPECT_FLOAT_EQ(next.y, 400.0f);

  Step(5);
  screen->FindButton("TutorialNextButton")->mWidget->mLeftPress();
  EXPECT_EQ(Shown(), std::vector<std::string>{"Timed"});
  EXPECT_FALSE(ButtonShown("TutorialNextButton"));
  // Timed moves on after 1.5 seconds, which must fall between 14 and 16 frames. Frames of a tenth
  // of a second give 1.4 and then 1.6 seconds.
  Step(14);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Timed"});
  Step(2);
  EXPECT_EQ(Shown(), std::vector<std::string>{"ServeRoom"});
  // The name reported is the step's action, not the name of its clip, ServeRoom.
  EXPECT_EQ(Tutorial()->GetCurrentStepName(), "Room01Def");

  Tutorial()->GoToStep(nullptr);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Held"});
  Step(100);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Held"});
  // 5 + 14 + 2 + 100 = 121 frames have passed by now, and the night's clock has not moved.
  EXPECT_FLOAT_EQ(hotel->GetTimeLeft(), clock);

  Tutorial()->GoToStep(nullptr);
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(Tutorial()->IsFinished());
  EXPECT_FALSE(Tutorial()->HasCurrentStep());
  EXPECT_FALSE(ButtonShown("TutorialNextButton"));
  EXPECT_FALSE(ButtonShown("TutorialSkipButton"));
  Step();
  EXPECT_LT(hotel->GetTimeLeft(), clock);
}

TEST_F(TutorialTest, AnAutoAdvanceOfAStepEndedEarlyStillFires) {
  StartPlaying();
  Tutorial()->GoToStep(nullptr);
  ASSERT_EQ(Shown(), std::vector<std::string>{"Timed"});
  Tutorial()->GoToStep(nullptr);
  EXPECT_EQ(Shown(), std::vector<std::string>{"ServeRoom"});
  // Timed was left at once, but its 1.5 second advance was not called off. When it comes due it
  // ends whichever step is current, here ServeRoom, and Held appears.
  Step(16);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Held"});
}

TEST_F(TutorialTest, AStepsCallbackRunsWhileTheStepIsPending) {
  StartPlaying();
  Tutorial()->GoToStep(nullptr);
  Tutorial()->GoToStep(nullptr);
  ASSERT_EQ(Tutorial()->GetCurrentStepName(), "Room01Def");
  // Both start with values the callback must change, so a callback that never runs fails the test.
  bool pending = false;
  std::string name = "unset";
  Tutorial()->NextStep([&] {
    pending = Tutorial()->IsStepPending();
    name = Tutorial()->GetCurrentStepName();
  });
  // NextStep does not hide the step it leaves; GoToStep ends the next one.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"ServeRoom", "Held"}));
  Tutorial()->GoToStep(nullptr);
  EXPECT_TRUE(pending);
  EXPECT_EQ(name, "");
}

TEST_F(TutorialTest, SkipEndsTheStepAndIsLogged) {
  StartPlaying();
  bool ended = false;
  Tutorial()->GoToStep([&] { ended = true; });
  // The log may already hold text, so what Skip adds is looked for from this offset on.
  const std::size_t before = Log().size();
  screen->FindButton("TutorialSkipButton")->mWidget->mLeftPress();
  EXPECT_TRUE(ended);
  EXPECT_TRUE(Tutorial()->IsFinished());
  EXPECT_TRUE(Shown().empty());
  // One line, written once.
  const std::string added = Log().substr(before);
  EXPECT_NE(added.find("\tTUTORIAL SKIPPED!"), std::string::npos);
  // The second search starts one past the first hit. Without a first hit, npos + 1 wraps to 0 and
  // this check passes, so the one above has to catch that.
  EXPECT_EQ(added.find("TUTORIAL SKIPPED", added.find("TUTORIAL SKIPPED") + 1), std::string::npos);
}

TEST_F(TutorialTest, SkipBeforeTheStartFinishesIt) {
  Start();
  // No step has begun yet, so there is nothing to hide or end; the tutorial still becomes
  // finished.
  Tutorial()->Skip();
  EXPECT_TRUE(Tutorial()->IsFinished());
  EXPECT_TRUE(Shown().empty());
}

// Only the player's press of Skip is logged: a profile that skips every
// tutorial writes nothing at each night's start.
TEST_F(TutorialTest, APlayerWhoSkipsTutorialsNeverSeesOne) {
  // The first flag says that tutorials are skipped, the second that the player has been asked:
  // (false, false) leads to the question, (false, true) to the tutorial.
  Profile()->SetAllTutorialsFlags(true, true);
  const std::size_t before = Log().size();
  StartPlaying();
  EXPECT_TRUE(Tutorial()->IsFinished());
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(Log().find("TUTORIAL SKIPPED", before), std::string::npos);
}

TEST_F(TutorialTest, APlayerNotYetAskedIsAskedAndAYesStartsIt) {
  Profile()->SetAllTutorialsFlags(false, false);
  const std::shared_ptr<RecordingDialog> dialog = OfferDialog();
  // Past the briefing; the dialog then holds the shift.
  Start();
  Step();
  ClosePanel(OpenedPanel());
  Step(6);
  EXPECT_EQ(Stack().back(), EMenuId::ID_SKIP_TUTORIAL_DIALOG);
  EXPECT_EQ(dialog->tutorial, Tutorial());
  EXPECT_EQ(dialog->key, "");
  // The tutorial waits before its first step for as long as the question is open.
  EXPECT_EQ(Tutorial()->GetCurrentStep(), -1);
  ASSERT_TRUE(dialog->onYes);
  // The dialog records the answer before it calls back.
  Profile()->SetAllTutorialsFlags(false, true);
  dialog->onYes();
  EXPECT_EQ(Shown(), std::vector<std::string>{"Welcome"});
}

TEST_F(TutorialTest, APlayerWhoCannotBeAskedIsTaughtAtOnce) {
  Profile()->SetAllTutorialsFlags(false, false);
  // No creator is set for the dialog here, so the question cannot be put and the first step shows
  // without it.
  StartPlaying();
  EXPECT_EQ(Stack().back(), EMenuId::ID_HOTEL_GAME);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Welcome"});
}

TEST_F(TutorialTest, TheEndlessStageSkipsIt) {
  host->session.ChooseEndless(true);
  Start();
  EXPECT_TRUE(Tutorial()->IsFinished());
}

TEST_F(TutorialTest, ACreateWithoutUsableStepsGivesNothing) {
  Start();
  const std::shared_ptr<IGame> game = std::static_pointer_cast<IGame>(hotel);
  EXPECT_EQ(TTutorial::Create("", game, nullptr, Clip("_root.HUD")), nullptr);
  // Mask 0b10 on the tutorial's clip and 0b1 on the scene share no bit, so Create finds no step to
  // use and returns null instead of an empty tutorial.
  Clip("_root.Tutorial")->SetGroupMask(0b10);
  screen->GetScene()->mGroupMask = 0b1;
  EXPECT_EQ(TTutorial::Create("", game, nullptr, nullptr), nullptr);
}

}  // namespace
}  // namespace ShiftTest
