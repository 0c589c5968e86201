#include "hotel/core/ShiftFixture.h"

#include "clip/ClipBase.h"
#include "clip/TCommandManager.h"
#include "app/core/System.h"
#include "hotel/core/TPatience.h"
#include "hotel/core/config/TConfig.h"
#include "hotel/core/config/TUpgradeConfig.h"
#include "menu/TButton.h"
#include "profile/PlayerProfile.h"

using ShiftTest::ShiftFixture;

TEST_F(ShiftFixture, TheBriefingWaitsSixFramesAndThenForItsPanelToClose) {
  Start();
  const float full = hotel->GetTimeLeft();
  Step(6);
  EXPECT_EQ(hotel->GetState(), EHotelState::Briefing);
  screen->mDisabled = true;  // a panel over the hotel
  Step(3);
  EXPECT_EQ(hotel->GetState(), EHotelState::Briefing);
  screen->mDisabled = false;
  Step(1, 0.25f);
  EXPECT_EQ(hotel->GetState(), EHotelState::Play);
  EXPECT_FLOAT_EQ(hotel->GetTimeLeft(), full - 0.25f)
      << "the first play update runs in the frame that leaves the briefing";
}

TEST_F(ShiftFixture, ThePlayClockRunsDownAndGoesOnBelowZero) {
  StartPlaying();
  const float before = hotel->GetTimeLeft();
  Step(4, 0.5f);
  EXPECT_FLOAT_EQ(hotel->GetTimeLeft(), before - 2.0f);
}

// A frame that finds the hotel screen covered pauses the shift and runs
// nothing more; the paused frames leave the clock alone; the frame that
// finds the screen free again returns to play, whose update (and clock)
// runs from the next frame on.
TEST_F(ShiftFixture, APauseStopsTheClockUntilTheScreenIsFreeAgain) {
  StartPlaying();
  const float before = hotel->GetTimeLeft();
  screen->mDisabled = true;
  Step(1);
  EXPECT_EQ(hotel->GetState(), EHotelState::Paused);
  EXPECT_FLOAT_EQ(hotel->GetTimeLeft(), before);
  Step(20);
  EXPECT_EQ(hotel->GetState(), EHotelState::Paused);
  EXPECT_FLOAT_EQ(hotel->GetTimeLeft(), before);
  screen->mDisabled = false;
  Step(1);
  EXPECT_EQ(hotel->GetState(), EHotelState::Play);
  EXPECT_FLOAT_EQ(hotel->GetTimeLeft(), before);
  Step(1);
  EXPECT_FLOAT_EQ(hotel->GetTimeLeft(), before - 0.1f);
}

TEST_F(ShiftFixture, TheEndOfShiftBannerShowsInTheLastHalfSecond) {
  StartPlaying();
  const auto banner = Clip("_root.EndOfShift");
  ASSERT_NE(banner, nullptr);
  while (hotel->GetTimeLeft() >= 0.9f) Step(1, 0.3f);
  EXPECT_FALSE(banner->IsVisible());
  Step(1, 0.45f);
  EXPECT_TRUE(banner->IsVisible());
}

// Stage 1 names no guest that could come: the shift is over at once; the
// results follow 2.5 s later, scheduled once. Due while a menu covers the
// hotel, they wait for it to close, so they never open under the pause.
TEST_F(ShiftFixture, TheEndIsScheduledOnceAndTheResultsComeTwoAndAHalfSecondsLater) {
  host->session.SelectStage(1);
  StartPlaying();
  const std::size_t commands = hotel->GetCommandManager()->GetCommandCount();
  EXPECT_EQ(commands, 1u);
  Step(5, 0.2f);
  EXPECT_EQ(hotel->GetCommandManager()->GetCommandCount(), 1u) << "scheduled once";
  screen->mDisabled = true;
  Step(6, 0.2f);
  EXPECT_EQ(hotel->GetState(), EHotelState::Paused);
  Step(10, 0.2f);
  EXPECT_EQ(hotel->GetState(), EHotelState::Paused) << "due, but the pause menu is up";
  screen->mDisabled = false;
  Step(2, 0.2f);
  EXPECT_EQ(hotel->GetState(), EHotelState::Results);
  Step(1);
  EXPECT_EQ(hotel->GetCommandManager()->GetCommandCount(), 0u)
      << "the results panel opens in the frame after";
  EXPECT_EQ(Stack(), (std::vector<int>{EMenuId::ID_HOTEL_GAME, EMenuId::ID_SUMMARY}));
}

TEST_F(ShiftFixture, WithAGuestStillDueTheShiftEndsThreeSecondsPastTheClock) {
  StartPlaying();
  while (hotel->GetTimeLeft() >= -2.8f) Step(1, 0.4f);
  EXPECT_EQ(hotel->GetCommandManager()->GetCommandCount(), 0u) << "not yet over";
  Step(1, 0.4f);
  ASSERT_LT(hotel->GetTimeLeft(), -3.0f);
  EXPECT_EQ(hotel->GetCommandManager()->GetCommandCount(), 1u);
  Step(6, 0.4f);
  EXPECT_EQ(hotel->GetState(), EHotelState::Play);
  Step(1, 0.4f);
  EXPECT_EQ(hotel->GetState(), EHotelState::Results);
}

TEST_F(ShiftFixture, TheResultsLeaveForTheMainMenuOnceTheirPanelHasGone) {
  host->session.SelectStage(1);
  StartPlaying();
  Step(26, 0.1f);
  ASSERT_EQ(hotel->GetState(), EHotelState::Results);
  Step(10);
  EXPECT_EQ(Stack(), (std::vector<int>{EMenuId::ID_HOTEL_GAME, EMenuId::ID_SUMMARY}));
  screen->mDisabled = false;
  Step(1);
  EXPECT_EQ(Stack(), (std::vector<int>{EMenuId::ID_MAIN}));
  // Until the screen list has taken the hotel screen away it is still
  // updated; the player may even have left the main menu by then.
  host->manager->SwitchTo(EMenuId::ID_BACK, {});
  ASSERT_TRUE(Stack().empty());
  Step(5);
  EXPECT_TRUE(Stack().empty()) << "the results switch once, not on every frame";
  EXPECT_EQ(hotel->GetState(), EHotelState::Results);
}

TEST_F(ShiftFixture, TheShopHidesTheHudAndItsButtonsAndBringsBackExactlyThoseThatWereShown) {
  StartPlaying();
  const auto retry = screen->FindButton("RetryButton");
  const auto pause = screen->FindButton("PauseButton");
  pause->SetEnabled(false);
  const float before = hotel->GetTimeLeft();
  hotel->SetState(EHotelState::Upgrade);
  EXPECT_EQ(Stack(), (std::vector<int>{EMenuId::ID_HOTEL_GAME, EMenuId::ID_UPGRADE_DIALOG}));
  EXPECT_FALSE(Clip("_root.HUD")->IsVisible());
  EXPECT_FALSE(retry->GetClip()->IsVisible());
  EXPECT_TRUE(pause->GetClip()->IsVisible()) << "a disabled button is left as it is";
  screen->mDisabled = true;  // the dialog
  Step(10);
  EXPECT_EQ(hotel->GetState(), EHotelState::Upgrade);
  EXPECT_FLOAT_EQ(hotel->GetTimeLeft(), before) << "no clock in the shop";
  screen->mDisabled = false;
  Step(1);
  EXPECT_EQ(hotel->GetState(), EHotelState::Play);
  EXPECT_TRUE(Clip("_root.HUD")->IsVisible());
  EXPECT_TRUE(retry->IsVisible());
  EXPECT_TRUE(pause->IsVisible());
  EXPECT_FALSE(pause->IsWidgetEnabled());
}

TEST_F(ShiftFixture, TheShopLeavesItsSixFramesBeforeItLooksAtTheScreen) {
  StartPlaying();
  hotel->SetState(EHotelState::Upgrade);
  // The shop's dialog is closed at once: the screen under it takes input
  // again, and still the shift counts its six frames first.
  ASSERT_TRUE(screen->mDisabled);
  host->manager->SwitchTo(EMenuId::ID_BACK, {});
  screen->mDisabled = false;
  Step(6);
  EXPECT_EQ(hotel->GetState(), EHotelState::Upgrade);
  Step(1);
  EXPECT_EQ(hotel->GetState(), EHotelState::Play);
}

TEST_F(ShiftFixture, TearingDownInTheShopRunsItsLeaveStep) {
  StartPlaying();
  hotel->SetState(EHotelState::Upgrade);
  ASSERT_FALSE(Clip("_root.HUD")->IsVisible());
  Profile()->SetLevelPointCount(40, 0);
  hotel.reset();
  EXPECT_TRUE(Clip("_root.HUD")->IsVisible());
  EXPECT_TRUE(screen->FindButton("RetryButton")->IsVisible());
}

// What the shop sold is on disk at once, the bought level and the points
// left after its price, and an unfinished night neither gives the price
// back nor loses the level; points the night earns after the purchase are
// banked on top of what was left.
TEST_F(ShiftFixture, AShopPurchaseIsOnDiskAtOnceAndOutlivesAnUnfinishedNight) {
  // 300 points buy the one level, costing 100: the briefing opens the shop.
  Profile()->SetPointCount(300);
  Start();
  Step(1);
  ClosePanel(OpenedPanel());
  Step(6);
  ASSERT_EQ(hotel->GetState(), EHotelState::Upgrade);
  // The dialog's purchase.
  const std::shared_ptr<TUpgradeConfig> speed = hotel->GetConfig()->mUpgradeConfigs.at("ItemSpeed");
  speed->SetLevel(0);
  Profile()->SetPointCount(200);
  hotel->KeepUpgradePurchase();

  const auto stored = [] {
    std::shared_ptr<Kit::PlayerProfile> profile;
    EXPECT_TRUE(Kit::System::GetProfileManager()->LoadProfileByName(profile, L"Ada"));
    return profile;
  };
  std::shared_ptr<Kit::PlayerProfile> onDisk = stored();
  ASSERT_NE(onDisk, nullptr);
  EXPECT_EQ(onDisk->GetVarW("1.Level_00.PointCount", L""), L"200");
  EXPECT_EQ(onDisk->GetVarW("1.Level_00.ItemSpeed", L""), L"0");

  Impl().AddPoints(20);
  EXPECT_EQ(Profile()->GetPointCount(), 220) << "banked on the points left, not on the old ones";
  hotel.reset();
  EXPECT_EQ(Profile()->GetPointCount(), 200) << "the unfinished night's later points go";
  ASSERT_TRUE(host->profiles->SaveCurrentProfile());
  onDisk = stored();
  ASSERT_NE(onDisk, nullptr);
  EXPECT_EQ(onDisk->GetVarW("1.Level_00.PointCount", L""), L"200");
  EXPECT_EQ(onDisk->GetVarW("1.Level_00.ItemSpeed", L""), L"0");
}

// The endless stage's clock does not end it: its hearts do.
TEST_F(ShiftFixture, TheEndlessStageEndsOnlyWithItsHealthMeterAndShowsNoBanner) {
  host->session.ChooseEndless(true);
  host->session.SelectStage(10);
  StartPlaying();
  Step(100, 0.5f);
  EXPECT_EQ(hotel->GetState(), EHotelState::Play);
  EXPECT_EQ(hotel->GetCommandManager()->GetCommandCount(), 0u);
  EXPECT_FALSE(Clip("_root.EndOfShift")->IsVisible());
  Impl().GetHealth()->SetLevel(0);
  Step(1);
  EXPECT_EQ(hotel->GetCommandManager()->GetCommandCount(), 1u) << "the end is scheduled";
  Step(26);
  EXPECT_EQ(hotel->GetState(), EHotelState::Results);
}
