// The head-up display at chosen points, goals and times, in a stage and in
// the endless stage, and the upgrade affordance the shop button follows.
#include "hotel/core/ShiftFixture.h"

#include "animation/TImageExRenderable.h"
#include "clip/ClipBase.h"
#include "menu/TButton.h"

using ShiftTest::ShiftFixture;

namespace {

std::wstring ClipText(const Kit::ClipBase::Ptr& clip) {
  const auto text =
      clip ? std::dynamic_pointer_cast<Kit::TRenderableString>(clip->GetContent()) : nullptr;
  return text ? text->GetText() : L"<no text>";
}

int WatchFrame(const Kit::ClipBase::Ptr& watch) {
  const auto face = std::dynamic_pointer_cast<Kit::TImageExRenderable>(watch->GetContent());
  return face ? face->GetCurrentFrame() : -1;
}

}  // namespace

// Stage 0 asks for 600 points and 900 for the expert goal and lasts 20 s,
// of which the frame that starts play takes 0.1 s;
// stage 3 has no time and a goal equal to its expert goal, which has
// nothing to divide: its bars are full or empty, never undefined.
TEST_F(ShiftFixture, TheHudShowsThePointsBarsGobletsGoalAndWatch) {
  const struct {
    int stage;
    int points;
    float played;
    bool goalBar;
    float goalScale;
    bool expertBar;
    float expertScale;
    const wchar_t* goal;
    int watch;
  } cases[] = {
      {0, 0, 0.0f, true, 0.0f, false, 0.0f, L"600", 0},
      {0, 300, 10.0f, true, 0.5f, false, 0.0f, L"600", 4},
      {0, -40, 5.0f, true, 0.0f, false, 0.0f, L"600", 2},
      {0, 600, 19.8f, false, 0.0f, true, 0.0f, L"900", 8},
      {0, 750, 20.0f, false, 0.0f, true, 0.5f, L"900", 9},
      {0, 2000, 25.0f, false, 0.0f, true, 1.0f, L"900", 9},
      {3, 499, 0.0f, true, 0.998f, false, 0.0f, L"500", 9},
      {3, 500, 0.0f, false, 0.0f, true, 1.0f, L"500", 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << ", " << c.points << " points, "
                                    << c.played << " s played");
    host->session.SelectStage(c.stage);
    StartPlaying();
    SetPendingScore(c.points);
    // The clock of a stage of no time is used up from the start.
    for (float left = c.played; left > 0.0f; left -= 0.5f) Step(1, std::min(left, 0.5f));
    Impl().UpdateHud();
    const auto goalBar = Clip("_root.HUD.GoalBar");
    const auto expertBar = Clip("_root.HUD.ExpertGoalBar");
    EXPECT_EQ(goalBar->IsVisible(), c.goalBar);
    if (c.goalBar) {
      EXPECT_NEAR(goalBar->GetScale().x, c.goalScale, 0.001f);
    }
    EXPECT_EQ(expertBar->IsVisible(), c.expertBar);
    if (c.expertBar) {
      EXPECT_NEAR(expertBar->GetScale().x, c.expertScale, 0.001f);
    }
    const bool reached = c.expertBar;
    EXPECT_EQ(Clip("_root.HUD.NormalBackground.GoalGoblet")->IsVisible(), !reached);
    EXPECT_EQ(Clip("_root.HUD.NormalBackground.ExpertGoalGoblet")->IsVisible(), reached);
    EXPECT_EQ(ClipText(Clip("_root.HUD.NormalBackground.Goal")), c.goal);
    EXPECT_EQ(ClipText(Clip("_root.HUD.PointCount")), std::to_wstring(c.points));
    EXPECT_EQ(ClipText(Clip("_root.HUD.PointCountShadow")), std::to_wstring(c.points))
        << "the shadow copy follows";
    EXPECT_EQ(WatchFrame(Clip("_root.HUD.NormalBackground.Watch")), c.watch);
    EXPECT_TRUE(Clip("_root.HUD.NormalBackground")->IsVisible());
    EXPECT_FALSE(Clip("_root.HUD.EndlessBackground")->IsVisible());
    EXPECT_FALSE(screen->FindButton("ShopButton")->IsVisible()) << "the shop only when endless";
    hotel.reset();
    host->manager->SwitchTo(EMenuId::ID_HOTEL_GAME, {});
    screen->mDisabled = false;
  }
}

TEST_F(ShiftFixture, TheHudCountsTheStarsCollected) {
  StartPlaying();
  Impl().mStarsCollected = 3;
  Impl().UpdateHud();
  EXPECT_EQ(ClipText(Clip("_root.HUD.NormalBackground.StarsCount")), L"3");
}

// In the endless stage the frame changes, the bars and the watch go, the
// point count adds the level's banked points, and the shop button shows and
// is enabled exactly while the points buy the upgrade of 100.
TEST_F(ShiftFixture, TheEndlessHudShowsTheLevelsPointsAndAShopThatFollowsTheBudget) {
  host->session.ChooseEndless(true);
  host->session.SelectStage(10);
  StartPlaying();
  const auto watch = Clip("_root.HUD.NormalBackground.Watch");
  const int frame = WatchFrame(watch);
  const auto shop = screen->FindButton("ShopButton");
  const struct {
    int pending;
    bool enabled;
  } cases[] = {{40, false}, {99, false}, {100, true}, {20, false}};
  for (const auto& c : cases) {
    SetPendingScore(c.pending);
    Step(4, 0.5f);
    EXPECT_EQ(ClipText(Clip("_root.HUD.PointCount")), std::to_wstring(c.pending));
    EXPECT_EQ(ClipText(Clip("_root.HUD.EndlessBackground.Goal")), std::to_wstring(c.pending));
    EXPECT_TRUE(shop->IsVisible());
    EXPECT_EQ(shop->IsWidgetEnabled(), c.enabled) << c.pending;
  }
  EXPECT_FALSE(Clip("_root.HUD.GoalBar")->IsVisible());
  EXPECT_FALSE(Clip("_root.HUD.ExpertGoalBar")->IsVisible());
  EXPECT_FALSE(Clip("_root.HUD.NormalBackground")->IsVisible());
  EXPECT_TRUE(Clip("_root.HUD.EndlessBackground")->IsVisible());
  EXPECT_EQ(WatchFrame(watch), frame) << "the watch is not touched";
}

TEST_F(ShiftFixture, AnUpgradeIsAffordableAtABudgetOfExactlyItsCost) {
  Profile()->SetLevelPointCount(60, 0);
  StartPlaying();
  const struct {
    int pending;
    bool affordable;
  } cases[] = {{39, false}, {40, true}, {-61, false}};
  for (const auto& c : cases) {
    SetPendingScore(c.pending);
    EXPECT_EQ(Impl().CanAffordUpgrade(), c.affordable) << c.pending;
  }
}

TEST_F(ShiftFixture, NoUpgradeIsAffordableOnceEveryOneIsAtItsLastLevel) {
  Profile()->SetInt("Level_00.ItemSpeed", 0);
  StartPlaying();
  SetPendingScore(100000);
  EXPECT_FALSE(Impl().CanAffordUpgrade());
}

TEST_F(ShiftFixture, AnEndlessStageWithoutAHealthMeterIsRefused) {
  const auto hud = Clip("_root.HUD");
  hud->RemoveChild(Clip("_root.HUD.Health"));
  host->session.ChooseEndless(true);
  host->session.SelectStage(10);
  testing::internal::CaptureStderr();
  EXPECT_EQ(THotel::Create(screen), nullptr);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(
      said.find("properties\\level\\Level_00.xml: no health meter (clip \"HUD.Health\") for the "
                "endless stage; the stage is not played"),
      std::string::npos)
      << said;
}

TEST_F(ShiftFixture, OutsideTheEndlessStageTheHealthMeterIsHidden) {
  StartPlaying();
  EXPECT_FALSE(Clip("_root.HUD.Health")->IsVisible());
}

TEST_F(ShiftFixture, EveryDeliveredRequestKindHasItsPopUpEvent) {
  const int events[] = {0, 3, 2, 1, 7, 0, 0, 4, 5, 6, 6};
  for (int kind = 0; kind <= 10; ++kind)
    EXPECT_EQ(THotelImpl::PopupEventForRequestKind(kind), events[kind]) << kind;
}
