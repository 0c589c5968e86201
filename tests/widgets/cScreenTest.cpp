/*
 * Steps fading screens through show and hide by passing explicit time slices to Update, so no real
 * clock is involved. The owner supplies the widget manager and the buttons; the scene screen gets
 * its button in Init, and presses reach it through that manager.
 */
#include "widgets/cScreen.h"

#include "support/RecordingWidget.h"
#include "support/AnimationTestSupport.h"

#include "widgets/ButtonEx.h"
#include "widgets/WidgetManager.h"
#include "clip/Clip.h"
#include "clip/Scene.h"

#include <gtest/gtest.h>

#include <memory>

using Kit::cFadingSceneScreen;
using Kit::cFadingScreen;

namespace {

// An owner with a widget manager; the buttons it makes join that manager.
class Owner : public Kit::cScreenOwner {
 public:
  Owner() { manager.Resize({0, 0, 1024, 768}, {0, 0, 1024, 768}); }
  Kit::WidgetManager* GetScreenWidgetManager() override { return &manager; }
  std::shared_ptr<Kit::ButtonEx> CreateScreenButton() override {
    auto button = std::make_shared<Kit::ButtonEx>(1, nullptr);
    manager.AddWidget(button.get());
    buttons.push_back(button);
    return button;
  }
  WidgetTest::FakeHost host;
  Kit::WidgetManager manager{&host};
  // Keeps the buttons alive, as the manager receives raw pointers. Declared last, the list is
  // released before the manager.
  std::vector<std::shared_ptr<Kit::ButtonEx>> buttons;
};

}  // namespace

TEST(FadingScreenTest, FadesAtTwoPerSecondAndReportsHidingOnce) {
  Owner owner;
  cFadingScreen screen(owner);
  int hidden = 0;
  screen.SetOnHidden([&hidden] { ++hidden; });
  screen.Show();
  EXPECT_EQ(screen.GetFadeStep(), cFadingScreen::FadeStep::None) << "already shown";
  screen.Hide();
  EXPECT_TRUE(screen.IsShown()) << "shown until the alpha reaches 0";
  struct Step {
    float dt;
    float alpha;
    bool shown;
  };
  // Alpha starts at 1 and falls by 2 per second: 0.1 s gives 0.8, 0.3 s more gives 0.2, and the
  // last 0.2 s would pass below zero but is clamped. Only then does the screen count as hidden.
  for (const Step s : {Step{0.1f, 0.8f, true}, Step{0.3f, 0.2f, true}, Step{0.2f, 0.0f, false}}) {
    screen.Update(s.dt);
    EXPECT_NEAR(screen.GetAlpha(), s.alpha, 1e-5f);
    EXPECT_EQ(screen.IsShown(), s.shown);
  }
  EXPECT_EQ(hidden, 1);
  screen.Show();
  screen.Update(0.25f);
  EXPECT_NEAR(screen.GetAlpha(), 0.5f, 1e-5f) << "fades in from where it stood";
  // This step alone would add 2.0 to the alpha of 0.5, so it also checks the clamp at 1.
  screen.Update(1.0f);
  EXPECT_FLOAT_EQ(screen.GetAlpha(), 1.0f);
  screen.Hide();
  screen.Update(1.0f);
  EXPECT_EQ(hidden, 1) << "the callback was cleared after its one call";
}

TEST(FadingScreenTest, ASceneScreenHidesItselfAfterItsTimeAndOnAPress) {
  KitTest::TestRegistry registry;
  // The logical screen the screen's button covers.
  KitTest::TextTableApp screenSize;
  Owner owner;
  auto scene = Kit::Scene::Create();
  scene->mRoot = Kit::Clip::Create("_root", scene);
  cFadingSceneScreen screen(owner, scene, 2.0f);
  screen.Init();
  // A scene screen starts hidden, with its button disabled so that it takes no presses until Show.
  ASSERT_EQ(owner.buttons.size(), 1u);
  EXPECT_FALSE(screen.IsShown());
  EXPECT_TRUE(owner.buttons[0]->mDisabled);
  screen.Show();
  EXPECT_FALSE(owner.buttons[0]->mDisabled);
  // One second in, the half-second fade-in is over and half of the two-second showing time
  // remains.
  for (int i = 0; i < 10; ++i) screen.Update(0.1f);
  EXPECT_EQ(screen.GetTint(), 0xFFFFFFFFu) << "white at full alpha";
  for (int i = 0; i < 10; ++i) screen.Update(0.1f);
  EXPECT_LE(screen.GetTimeLeft(), 0.0f);
  // The fade-out needs 0.5 s; six steps give 0.6 s, leaving room for float rounding.
  for (int i = 0; i < 6; ++i) screen.Update(0.1f);
  EXPECT_FALSE(screen.IsShown());

  screen.Show();
  screen.Update(1.0f);
  owner.manager.MouseMove(500, 400);
  // The press only starts the fade-out, so the step is checked rather than the shown state.
  owner.manager.MouseDown(500, 400, 1);
  EXPECT_EQ(screen.GetFadeStep(), cFadingScreen::FadeStep::Out) << "a press anywhere hides it";
}
