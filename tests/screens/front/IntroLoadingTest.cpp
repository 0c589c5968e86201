/*
 * Steps the intro's slide show and the loading screen's progress display by hand, without a
 * running application. ScreenFixture supplies the working folder, the images and a host whose
 * trace records the menus that are added. The intro tests pass time to UpdateF and read the veil,
 * the background and the current slide from the scene. The loading tests set the counts on a bare
 * application, call UpdateF and compare the clips. A small table for TryParse stands between the
 * two groups.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/AnimationTestSupport.h"
#include "app/application/TApplication.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/TTimeAnimation.h"
#include "menu/ClipAnimationHelpers.h"
#include "menu/TButton.h"
#include "support/MenuTestHost.h"
#include "screens/front/TMenuIntro.h"
#include "screens/front/TMenuLoading.h"

namespace {

using Trace = std::vector<std::string>;

// Screens load their fixture files from the fixture folder; the images the
// slides name are seeded.
struct ScreenFixture : ::testing::Test, KitTest::ContentFixture {
  void SetUp() override {
    // The working folder belongs to the whole process, so it is remembered before the change and
    // put back in TearDown.
    previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(ScreenTest::FixtureFolder());
    mResources->AddImage("IMG_A", 640.0f, 480.0f);
    mResources->AddImage("IMG_B", 1024.0f, 768.0f);
    host->manager = TMenuManager::Create(host, -1);
  }
  void TearDown() override { std::filesystem::current_path(previousFolder); }

  std::filesystem::path previousFolder;
  std::shared_ptr<ScreenTest::Host> host = std::make_shared<ScreenTest::Host>();
  ScreenTest::PlainRows rows{{EMenuId::ID_MAIN}};
};

struct IntroTest : ScreenFixture {
  void SetUp() override {
    // The base part comes first: Load finds its file by a relative name and looks up the images
    // that the base seeds.
    ScreenFixture::SetUp();
    intro->Init(intro, host, "IntroFixture.xml", {});
    intro->Load();
  }
  // The veil's own alpha; the clips below it carry it too, so on them it
  // counts twice.
  int FaderAlpha() const {
    const int alpha = Clip("Fader")->GetColor().mAlpha;
    // The inner clip multiplies its parent's alpha with its own copy of it, in whole numbers: a
    // veil of 128 gives 128 * 128 / 255 = 64 below it.
    EXPECT_EQ(Clip("Fader.Inner")->GetColor().mAlpha, alpha * alpha / 255);
    return alpha;
  }
  Kit::Color BackgroundColour() const {
    // A component of 0 or 255 multiplied by itself and divided by 255 stays the same, so the black
    // and white used in these tests read alike on both clips. A grey would not if colours multiply
    // as the alpha does.
    EXPECT_EQ(Clip("Background.Inner")->GetColor().ToInt(), Clip("Background")->GetColor().ToInt());
    return Clip("Background")->GetColor();
  }
  std::shared_ptr<Kit::ClipBase> Clip(const std::string& path) const {
    return intro->GetScene()->GetClip("_root." + path);
  }
  std::vector<bool> Shown() const {
    std::vector<bool> shown;
    // The flags stand in slide order, so index 1 is the second slide that was kept and not the
    // variable Slide01.
    for (const auto& slide : intro->GetSlides()) shown.push_back(slide->mClip->IsVisible());
    return shown;
  }

  std::shared_ptr<TMenuIntro> intro = std::make_shared<TMenuIntro>();
};

TEST_F(IntroTest, SlidesComeFromTheirVariablesInNameOrderAndUnresolvedPicturesDropThem) {
  const auto& slides = intro->GetSlides();
  ASSERT_EQ(slides.size(), 3u) << "Slide02, Slide05 and the silent Slide10";
  EXPECT_EQ(slides[0]->mImage, mResources->GetImage("IMG_A"));
  EXPECT_EQ(slides[1]->mImage, mResources->GetImage("IMG_B"));
  // A slide that names no picture is kept with a null image, while one whose picture cannot be
  // found is missing from the list.
  EXPECT_EQ(slides[2]->mImage, nullptr);
  std::vector<std::string> names;
  for (const auto& slide : slides) names.push_back(slide->mClip->GetName());
  // Clips are numbered by position and not after their variables: Slide02, Slide05 and Slide10
  // become Slide00, Slide01 and Slide02.
  EXPECT_EQ(names, (Trace{"Slide00", "Slide01", "Slide02"}));
  EXPECT_EQ(Clip("Slides")->GetChildCount(), 3);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));

  const auto picture = slides[0]->mClip->FindChild("Image");
  ASSERT_NE(picture, nullptr);
  // The picture stands at the middle of a 1024 by 768 area. Half of its own 640 by 480 would be
  // (320, 240).
  EXPECT_FLOAT_EQ(picture->GetPosition().x, 512.0f);
  EXPECT_FLOAT_EQ(picture->GetPosition().y, 384.0f);
  EXPECT_EQ(slides[2]->mClip->GetChildCount(), 0) << "a silent slide stays blank";

  EXPECT_FALSE(slides[0]->mbSkippable);
  EXPECT_TRUE(slides[1]->mbSkippable);
  EXPECT_FLOAT_EQ(slides[0]->mfHold, 1.0f);
  EXPECT_FLOAT_EQ(slides[1]->mfIn, 0.5f);
  EXPECT_FLOAT_EQ(slides[1]->mfOut, 0.5f);
  EXPECT_FLOAT_EQ(slides[2]->mfHold, 0.0f);
  // The alpha is in the top byte, so this is opaque black and not a clear colour.
  EXPECT_EQ(slides[0]->mBackgroundColor.ToInt(), 0xff000000u) << "an unknown colour is black";
  EXPECT_EQ(slides[1]->mBackgroundColor.ToInt(), 0xffffffffu) << "trimmed, any case";
  EXPECT_EQ(intro->GetCurrentSlide(), 0);
  EXPECT_FLOAT_EQ(intro->GetSlideTime(), 0.0f);
}

TEST_F(IntroTest, TheClockFadesHoldsAndAdvancesAndOnlySkippableSlidesAreCutShort) {
  // Slide 0: no fade-in, one second held, not skippable.
  intro->UpdateF(0.5f);
  EXPECT_EQ(FaderAlpha(), 0) << "held: the veil is clear";
  EXPECT_EQ(BackgroundColour().ToInt(), 0xff000000u);
  // A key and the Skip button are both tried, as each of them could cut a slide short.
  intro->OnKeyDown(32);
  intro->OnButtonClick(intro->FindButton("SkipButton"));
  EXPECT_EQ(intro->GetCurrentSlide(), 0);
  // 0.5 + 0.6 = 1.1 seconds is past the one second this slide is held.
  intro->UpdateF(0.6f);
  EXPECT_EQ(intro->GetCurrentSlide(), 1) << "its time ran out";
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));

  // Slide 1: half a second in, one held, half a second out, on white.
  intro->UpdateF(0.25f);
  // 0.25 of 0.5 seconds is half: 127.5 is cut to 127 and the veil keeps 128. The 0.1 seconds left
  // over from slide 0 are not carried on; with them the fade would already stand at 0.7.
  EXPECT_EQ(FaderAlpha(), 255 - 127) << "half faded in, truncated";
  EXPECT_EQ(BackgroundColour().ToInt(), 0xffffffffu);
  intro->UpdateF(1.0f);
  // The slide's time is now 1.25, between the end of the fade-in at 0.5 and the start of the
  // fade-out at 1.5.
  EXPECT_EQ(FaderAlpha(), 0);
  intro->UpdateF(0.625f);
  // At 1.875 the fade-out has run 0.375 of its 0.5 seconds. A quarter of the picture is left,
  // 63.75 cut to 63, so the veil is at 192.
  EXPECT_EQ(FaderAlpha(), 255 - 63) << "three quarters into the fade-out, truncated";
  intro->OnKeyDown(27);
  EXPECT_EQ(intro->GetCurrentSlide(), 1) << "Escape does nothing";
  intro->OnButtonClick(intro->FindButton("SkipButton"));
  EXPECT_EQ(intro->GetCurrentSlide(), 2);
  EXPECT_FLOAT_EQ(intro->GetSlideTime(), 0.0f);

  // Slide 2: all its times are 0, so the first update moves on; the next
  // one finds no slide and switches to the main menu.
  intro->UpdateF(0.01f);
  // The index now equals the number of slides, one past the last. Code that reads the current
  // slide has to allow for this value.
  EXPECT_EQ(intro->GetCurrentSlide(), 3);
  EXPECT_TRUE(host->screens.empty());
  intro->UpdateF(0.01f);
  EXPECT_EQ(host->screens, Trace{"add MenuMain"});
  EXPECT_EQ(BackgroundColour().ToInt(), 0xff000000u);
  intro->OnKeyDown(32);
  EXPECT_EQ(intro->GetCurrentSlide(), 3) << "past the end a skip does nothing";
}

TEST_F(ScreenFixture, AnIntroWithoutSlidesGoesStraightToTheMainMenu) {
  const auto intro = std::make_shared<TMenuIntro>();
  intro->Init(intro, host, "NoSuchIntro.xml", {});
  intro->Load();
  EXPECT_TRUE(intro->GetSlides().empty());
  // Even an update of no length makes the switch, so it does not depend on time passing.
  intro->UpdateF(0.0f);
  EXPECT_EQ(host->screens, Trace{"add MenuMain"});
}

TEST(TryParseTest, ReadsOnlyWholeDecimalNumbers) {
  struct Case {
    const char* text;
    bool parses;
    int value;
  };
  for (const Case& c :
       {Case{"07", true, 7}, Case{"-1", true, -1}, Case{"1a", false, 99}, Case{"", false, 99},
        Case{"ab", false, 99}, Case{" 3", true, 3}, Case{"99999999999", false, 99}}) {
    // The preset 99 shows that a failed parse leaves the caller's value untouched. The last case
    // fails because it is beyond the range of a 32-bit int.
    int value = 99;
    EXPECT_EQ(TryParse(c.text, value), c.parses) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

// The application's loading counts set directly.
class LoadingApp : public TApplication {
 public:
  void SetCounts(int total, int done) {
    mLoadTotal = total;
    mLoadDone = done;
  }
};

struct LoadingTest : ScreenFixture {
  void SetUp() override {
    ScreenFixture::SetUp();
    // The application itself is the host here, so the screen reads the counts that a test sets on
    // it. Its managers are never started.
    loading->Init(loading, app, "LoadingFixture.xml", {});
    loading->Load();
  }
  std::shared_ptr<LoadingApp> app = std::make_shared<LoadingApp>();
  std::shared_ptr<TMenuLoading> loading = std::make_shared<TMenuLoading>();
};

TEST_F(LoadingTest, TheBarAndItsTimelineFollowTheProgressWithTheFrameTruncated) {
  const auto bar = loading->GetScene()->GetClip("_root.ProgressBar");
  const auto timeline =
      Kit::GetPivotAnimation(loading->GetScene()->GetClip("_root.Bar.PIVOT_Bar.Bar"));
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(timeline, nullptr);
  struct Case {
    int total, done;
    float scale;
    int frame;
  };
  // The timeline runs from frame 10 to frame 110, so the frame is 10 + 100 * progress, cut to a
  // whole number: two thirds give 76.67 and so 76, not 77. A total of 0 counts as no progress, and
  // 5 of 4 is held at 1.
  for (const Case& c :
       {Case{0, 0, 0.0f, 10}, Case{4, 1, 0.25f, 35}, Case{3, 1, 1.0f / 3.0f, 43},
        Case{3, 2, 2.0f / 3.0f, 76}, Case{4, 5, 1.0f, 110}, Case{4, 4, 1.0f, 110}}) {
    app->SetCounts(c.total, c.done);
    loading->UpdateF(0.1f);
    EXPECT_FLOAT_EQ(bar->GetScale().x, c.scale) << c.done << "/" << c.total;
    // The bar grows in width only.
    EXPECT_FLOAT_EQ(bar->GetScale().y, 1.0f);
    EXPECT_EQ(timeline->GetFrame(), c.frame) << c.done << "/" << c.total;
  }
}

// Where every clip of a tree stands: its path with the world places of its
// origin and of the point (1, 1), which a scale would move.
std::vector<std::string> Placements(const Kit::ClipBase::Ptr& clip) {
  const Kit::KitTransform2D world = clip->GetWorldMatrix();
  const Kit::KitVector2 origin = world.TransformPoint({0.0f, 0.0f});
  const Kit::KitVector2 unit = world.TransformPoint({1.0f, 1.0f});
  std::vector<std::string> placed{clip->GetFullPath() + " " + std::to_string(origin.x) + "," +
                                  std::to_string(origin.y) + " " + std::to_string(unit.x) + "," +
                                  std::to_string(unit.y)};
  // The clip's own entry comes first and its children follow in order, so two lists of an
  // unchanged tree match entry by entry.
  for (const auto& child : clip->GetChildren()) {
    const std::vector<std::string> below = Placements(child);
    placed.insert(placed.end(), below.begin(), below.end());
  }
  return placed;
}

// A layout with neither the progress bar nor the bar's timeline: the
// screen neither scales nor moves anything of it, whatever the progress.
TEST_F(ScreenFixture, ALoadingLayoutWithoutItsClipsSkipsThatDisplay) {
  const auto app = std::make_shared<LoadingApp>();
  const auto loading = std::make_shared<TMenuLoading>();
  // The intro's layout serves here because it has neither of the two clips; the assertions below
  // make sure that this stays so.
  loading->Init(loading, app, "IntroFixture.xml", {});
  loading->Load();
  const auto root = loading->GetScene()->mRoot;
  ASSERT_EQ(loading->GetScene()->GetClip("_root.ProgressBar"), nullptr);
  ASSERT_EQ(loading->GetScene()->GetClip("_root.Bar.PIVOT_Bar.Bar"), nullptr);
  const std::vector<std::string> before = Placements(root);
  // Without this check an almost empty layout would pass, as there would be nothing that could
  // move.
  ASSERT_GT(before.size(), 5u) << "the layout's own clips are there";
  for (const int done : {0, 1, 2}) {
    app->SetCounts(2, done);
    loading->UpdateF(0.1f);
    EXPECT_EQ(Placements(root), before) << done << " of 2 loaded";
  }
}

}  // namespace
