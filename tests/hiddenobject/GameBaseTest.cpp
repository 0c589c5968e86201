/*
 * These tests check the game object's services to its scenes: switching images, faders, particles
 * and arrows by clip name, setting up the full-screen buttons and the hint screen, placing
 * objects, and timing the message panel. Most tests add a clip to the world, call the game by that
 * clip's name and look at the content for the effect. The panel tests have their own fixture,
 * because each message depends on the text and fade left by the one before.
 */
#include "HoTestGame.h"

#include "animation/TFader.h"
#include "animation/TImageExRenderable.h"
#include "animation/TParticleControler.h"
#include "hiddenobject/ScreenList.h"
#include "particles/hgeParticleSystem.h"
#include "widgets/ButtonEx.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct GameBaseTest : ::testing::Test {
  HoTest::World world;
};

}  // namespace

TEST_F(GameBaseTest, EnableImageSwitchesWhateverTheClipShows) {
  const auto image = std::make_shared<Kit::TImageExRenderable>();
  const auto fader = std::make_shared<Kit::TFaderInf>();
  const auto system = std::make_shared<HGE::hgeParticleSystem>();
  world.AddClip("Image")->SetContent(image);
  world.AddClip("Fader")->SetContent(fader);
  world.AddClip("Sparks")->SetContent(std::make_shared<Kit::TParticleControler>(system, false));
  const Kit::ClipBase::Ptr plain = world.AddClip("Plain");
  struct Case {
    const char* name;
    std::function<bool()> enabled;
  };
  // What enabling means depends on the clip's content: an image is shown, a fader runs, a particle
  // system is unpaused, and a clip without content is itself shown. Both a bare name and a path
  // from "_root" are accepted.
  const Case cases[] = {
      {"Image", [&] { return image->IsVisible(); }},
      {"Fader", [&] { return fader->IsRunning(); }},
      {"Sparks", [&] { return !system->IsPaused(); }},
      {"_root.Plain", [&] { return plain->IsVisible(); }},
  };
  for (const Case& c : cases) {
    // Switched off first and then on, so neither check can pass on the initial state. The first
    // variant takes only a name, the second also a scene.
    EXPECT_TRUE(world.game->mEnableImageA(c.name, false)) << c.name;
    EXPECT_FALSE(c.enabled()) << c.name;
    EXPECT_TRUE(world.game->mEnableImageB(c.name, world.location->mScene, true)) << c.name;
    EXPECT_TRUE(c.enabled()) << c.name;
  }
  EXPECT_FALSE(world.game->mEnableImageA("", true));
  EXPECT_FALSE(world.game->mEnableImageA("Missing", true));
  // A scene that no longer exists gives false, even though the name is valid.
  EXPECT_FALSE(world.game->mEnableImageB("Image", std::weak_ptr<Kit::Scene>(), true));

  EXPECT_TRUE(world.game->mPauseParticleA("Sparks", true));
  EXPECT_TRUE(system->IsPaused());
  // Unlike the enable calls, pausing accepts only particle content and refuses an image.
  EXPECT_FALSE(world.game->mPauseParticleA("Image", true));
  EXPECT_TRUE(world.game->mFireParticle("Sparks"));
  EXPECT_FALSE(world.game->mFireParticle(""));
}

TEST_F(GameBaseTest, FadersStartAndFinishByName) {
  const auto fader = std::make_shared<Kit::TFaderInf>();
  // Both flags start false, so the start call is what turns them on.
  fader->SetLooping(false);
  fader->SetFadingIn(false);
  world.AddClip("Glow")->SetContent(fader);
  EXPECT_EQ(world.game->mStartFaderA("Glow", 0.0f, true), fader);
  EXPECT_TRUE(fader->IsLooping());
  EXPECT_TRUE(fader->IsFadingIn());
  EXPECT_FALSE(world.game->mStartFaderA("Missing", 0.0f, true));
  world.game->mFinishFader("Glow", false, true);
  EXPECT_FALSE(fader->IsLooping());
  EXPECT_FALSE(fader->IsFadingIn());
}

TEST_F(GameBaseTest, ArrowsFollowTheHoverOfTheirObject) {
  const Kit::ClipBase::Ptr arrow = world.AddClip("Arrow");
  // The arrow's two states are child clips found by the names "OVER" and "OUT", and one of them is
  // shown at a time.
  const Kit::ClipBase::Ptr over = arrow->AddChild(std::shared_ptr<Kit::TClipContent>(), "OVER");
  const Kit::ClipBase::Ptr out = arrow->AddChild(std::shared_ptr<Kit::TClipContent>(), "OUT");
  Kit::Scene* const scene = world.location->mScene.get();
  world.game->mEnableArrow("Arrow", true, scene);
  EXPECT_TRUE(over->IsVisible());
  EXPECT_FALSE(out->IsVisible());
  world.game->mEnableArrow("Arrow", false, scene);
  EXPECT_FALSE(over->IsVisible());
  EXPECT_TRUE(out->IsVisible());
  world.game->mEnableArrow("Nothing", true, scene);
  world.game->mEnableArrow("Arrow", true, nullptr);
  // Neither an unknown arrow nor a null scene changes anything, so the arrow still shows the state
  // set before those two calls.
  EXPECT_TRUE(out->IsVisible());

  const auto door = world.MakeObject<Kit::ActiveObject>("Door");
  // Binding works through the object's hover hooks, so later assignments to mEnterHook or
  // mLeaveHook would cut the arrow off.
  world.game->BindArrowToObject(door, "Arrow", scene);
  door->OnMouseEnter();
  EXPECT_TRUE(over->IsVisible());
  door->OnMouseLeave();
  EXPECT_TRUE(out->IsVisible());
  const auto window = world.MakeObject<Kit::ActiveObject>("Window");
  world.game->BindArrowToObject(window, "", scene);
  // An empty arrow name installs no hooks.
  EXPECT_FALSE(window->mEnterHook);
}

TEST_F(GameBaseTest, ScreenButtonsStayBelowTheNamedScreensAndAreMadeOnce) {
  // Has to be set before the buttons are made, since the second button takes its place and size
  // from this rectangle.
  world.game->mTooltipRect = {100.0f, 700.0f, 300.0f, 40.0f};
  world.game->SetUpScreenButtons(false);
  // A copy, so the first buttons stay alive after they are replaced and the comparisons below
  // cannot be fooled by a reused address.
  const auto first = world.game->mScreenButtons;
  for (const auto& button : first) {
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->mVisible);
    EXPECT_TRUE(button->mMarkedForHits);
  }
  EXPECT_EQ(first[0]->mWidth, 1024);
  EXPECT_EQ(first[1]->mX, 100.0f);
  EXPECT_EQ(first[1]->mWidth, 300);
  EXPECT_TRUE(first[1]->mTransformInput);
  ASSERT_TRUE(world.game->mMajorHintScreen);
  EXPECT_EQ(world.game->mScreenList->GetScreens().size(), 1u);
  // The hint screen's own button lies above the five.
  const auto& widgets = world.manager.GetWidgets();
  // The manager's list runs from bottom to top, so its last widget is the topmost one.
  EXPECT_EQ(widgets.back(), world.game->mMajorHintScreen->mScreenWidgets.at(0).get());

  world.game->SetUpScreenButtons(false);
  EXPECT_EQ(world.game->mScreenButtons, first);
  // Passing true replaces the five buttons and removes the old ones from the manager, but the hint
  // screen is not added a second time.
  world.game->SetUpScreenButtons(true);
  EXPECT_NE(world.game->mScreenButtons[0], first[0]);
  EXPECT_FALSE(world.manager.HasWidget(first[0].get()));
  EXPECT_EQ(world.game->mScreenList->GetScreens().size(), 1u);
}

// PlaceObject normally moves the object to the clip of its name. A clip at 0, 0 is treated as
// giving no position, so the call succeeds while the object keeps both its place and its draw
// flag.
TEST_F(GameBaseTest, PlacingAtAClipAtTheOriginChangesNothing) {
  world.AddClip("Key", 0.0f, 0.0f);
  const std::shared_ptr<Kit::Item> key = world.MakeItem("Key");
  key->mDrawnByContainer = true;
  EXPECT_TRUE(world.game->PlaceObject(key, 5.0f, 6.0f, true));
  EXPECT_EQ(key->GetWorldPosition().x, 5.0f);
  EXPECT_TRUE(key->mDrawnByContainer);
  EXPECT_FALSE(world.game->AddObject(nullptr, true));
  world.game->SetCurrentSubGame(nullptr);
  // The same object is refused once there is no current sub-game to add it to.
  EXPECT_FALSE(world.game->AddObject(key, true));
}

TEST_F(GameBaseTest, AGameTakesItsScreenButtonsWithItWhenItGoes) {
  world.game->SetUpScreenButtons(false);
  const std::size_t withButtons = world.manager.GetWidgets().size();
  // Five screen buttons, the hint screen's button and the game itself, which is a widget too.
  EXPECT_EQ(withButtons, 7u);
  // The game leaves the manager before it is destroyed, so the list does not keep a pointer to a
  // dead widget.
  world.manager.RemoveWidget(world.game.get());
  world.game.reset();
  EXPECT_TRUE(world.manager.GetWidgets().empty());
}

namespace {

// The message panel: how long a text stays, and when the fade takes hold.
struct TooltipTest : ::testing::Test {
  TooltipTest() { world.game->mTooltip = std::make_shared<Kit::cTooltip>(); }
  // A text of that many characters under a fresh id.
  std::string Text(std::size_t length) {
    // Showing the text already on the panel hides it, so every message needs its own id.
    const std::string id = "TEXT_" + std::to_string(++mCount);
    world.app->mStrings[id] = std::wstring(length, L'x');
    return id;
  }
  HoTest::World world;
  int mCount = 0;
};

// A time of 0 derives the stay from the length: the product with 0.12 is cut to whole seconds and
// kept within 3 to 600. So 33 characters give 3.96, cut to 3, and 34 give 4.08, cut to 4. The
// 50-character row gives 5, not 6, for the same reason as the 100-character one. An explicit time
// skips the limits, as the 2 shows, and -1 stands for a full day of 86400 seconds.
TEST_F(TooltipTest, TheDisplayTimeIsTwelveHundredthsOfASecondACharacterFromThreeTo600) {
  struct Case {
    std::size_t length;
    int time;
    float shown;
  } const cases[] = {
      {0, 0, 3.0f},       {10, 0, 3.0f},     {33, 0, 3.0f},     {34, 0, 4.0f},
      {50, 0, 5.0f},      {100, 0, 11.0f},  // the single-precision 0.12 is just below it
      {4999, 0, 599.0f},  {5001, 0, 600.0f}, {9000, 0, 600.0f}, {10, 7, 7.0f},
      {10, -1, 86400.0f}, {10, 2, 2.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(world.game->ShowTooltipTextB(Text(c.length), c.time, 0.0f), c.shown)
        << c.length << " characters, time " << c.time;
  }
}

TEST_F(TooltipTest, TheFadeTakesHoldFromTheNextMessageAndARepeatHidesThePanel) {
  const std::shared_ptr<Kit::cTooltip> panel = world.game->mTooltip;
  const std::string first = Text(10);
  EXPECT_EQ(world.game->ShowTooltipTextB(first, 5, 0.5f), 5.0f);
  EXPECT_DOUBLE_EQ(panel->GetEnd(), 5.0) << "the fade before this message was 0";
  EXPECT_DOUBLE_EQ(panel->GetFadeTime(), 0.5);
  EXPECT_EQ(world.game->ShowTooltipTextB(Text(10), 5, 2.0f), 5.0f);
  // The end is worked out before the new fade is stored: 2 * 0.5 + 5 = 6. The 2.0 passed here
  // would count only for the message after this one.
  EXPECT_DOUBLE_EQ(panel->GetEnd(), 6.0) << "twice the previous fade plus the time";
  EXPECT_DOUBLE_EQ(panel->GetFadeTime(), 2.0);

  const std::string again = Text(10);
  EXPECT_EQ(world.game->ShowTooltipTextB(again, 5, 0.0f), 5.0f);
  EXPECT_TRUE(panel->IsVisible() && panel->IsNotExpired());
  // A result of 0 tells the caller that the panel was hidden, not that a text is shown for no
  // time.
  EXPECT_EQ(world.game->ShowTooltipTextB(again, 5, 0.0f), 0.0f) << "the repeat hides";
  EXPECT_FALSE(panel->IsVisible() && panel->IsNotExpired());
}

}  // namespace
