/*
 * Drives a shift through its life on the fixture's hotel screen, from creation and briefing
 * through play, shop and pause to teardown, checking the shift's state, the menu stack and the
 * profile along the way. Start leaves the new shift in `hotel`, and hotel.reset() tears it down,
 * which is when points are written back. Points and the stage choice are therefore set before
 * Start, because the shift takes them up as it is created.
 */
#include "hotel/core/ShiftFixture.h"

#include "clip/TCommandManager.h"
#include "menu/TButton.h"
#include "menu/TButtonEx.h"

using ShiftTest::ShiftFixture;

TEST_F(ShiftFixture, CreationRegistersTheRunningGameClearsTheRetryFlagAndOpensTheBriefing) {
  // Raised beforehand so that the check after Start shows creation lowering the flag, not merely a
  // flag that was never set.
  host->session.SetCutsceneSkipped(true);
  Start();
  EXPECT_EQ(host->GetCurrentGame(), hotel);
  EXPECT_EQ(hotel->GetOwner(), screen);
  EXPECT_NE(hotel->GetCommandManager(), nullptr);
  EXPECT_FALSE(host->session.IsCutsceneSkipped());
  EXPECT_EQ(hotel->GetState(), EHotelState::Briefing);
  EXPECT_TRUE(hotel->CanRetry());
  EXPECT_FALSE(Clip("_root.EndOfShift")->IsVisible()) << "the banner waits for the last second";
  hotel.reset();
  EXPECT_EQ(host->GetCurrentGame(), nullptr);
}

TEST_F(ShiftFixture, AScreenWithoutAnApplicationGetsNoShift) {
  const auto orphan = std::make_shared<ShiftTest::Screen>();
  orphan->Init(orphan, nullptr, "", {});
  EXPECT_EQ(THotel::Create(orphan), nullptr);
}

TEST_F(ShiftFixture, RetryKillsTheScreensParticlesAndSetsTheRetryFlagWithoutLeavingTheScreen) {
  StartPlaying();
  hotel->OnButton(screen->FindButton("PauseButton"));
  EXPECT_FALSE(host->session.IsCutsceneSkipped()) << "only the retry button retries";
  hotel->OnButton(screen->FindButton("RetryButton"));
  // The flag that creation clears is the one retry sets. The button itself restarts nothing: the
  // stack and the Play state stay as they were.
  EXPECT_TRUE(host->session.IsCutsceneSkipped());
  EXPECT_EQ(Stack(), (std::vector<int>{EMenuId::ID_HOTEL_GAME}));
  EXPECT_EQ(hotel->GetState(), EHotelState::Play);
}

TEST_F(ShiftFixture, APauseIsAskedForOnlyInPlayOrTheShopWhileTheHotelScreenIsActive) {
  Start();
  hotel->RequestPause();
  EXPECT_EQ(Stack(), (std::vector<int>{EMenuId::ID_HOTEL_GAME})) << "not during the briefing";
  // The briefing has to be closed by hand, and the shift needs further steps after that to reach
  // Play.
  Step(1);
  ClosePanel(OpenedPanel());
  Step(6);
  ASSERT_EQ(hotel->GetState(), EHotelState::Play);
  hotel->RequestPause();
  EXPECT_EQ(Stack(), (std::vector<int>{EMenuId::ID_HOTEL_GAME, EMenuId::ID_IN_GAME}));
  // The screen list disables the screen under the new menu.
  screen->mDisabled = true;
  host->manager->GetMenus().back().menu->mDisabled = false;
  hotel->RequestPause();
  EXPECT_EQ(Stack(), (std::vector<int>{EMenuId::ID_HOTEL_GAME, EMenuId::ID_IN_GAME}))
      << "the in-game menu is the active one already";
}

TEST_F(ShiftFixture, InTheShopAPauseOpensOverTheUpgradeDialog) {
  StartPlaying();
  hotel->SetState(EHotelState::Upgrade);
  ASSERT_EQ(Stack(), (std::vector<int>{EMenuId::ID_HOTEL_GAME, EMenuId::ID_UPGRADE_DIALOG}));
  // The hotel screen is disabled here too, yet the request goes through, since in the shop it is
  // the upgrade dialog that lies on top.
  screen->mDisabled = true;
  hotel->RequestPause();
  EXPECT_EQ(Stack(), (std::vector<int>{EMenuId::ID_HOTEL_GAME, EMenuId::ID_UPGRADE_DIALOG,
                                       EMenuId::ID_IN_GAME}));
}

TEST_F(ShiftFixture, TearingTheShiftDownWritesTheCommittedPointsBackToTheProfile) {
  Profile()->SetLevelPointCount(250, 0);
  Start();
  // Written past the running shift, so teardown overwrites it: 250 was taken at Start, and 999 is
  // lost.
  Profile()->SetLevelPointCount(999, 0);
  hotel.reset();
  EXPECT_EQ(Profile()->GetLevelPointCount(0), 250) << "the points the shift started from";
}

TEST_F(ShiftFixture, WithTheProfileGoneNoPointsAreWritten) {
  Start();
  host->profiles->DeleteCurrentProfile();
  ASSERT_EQ(Profile(), nullptr);
  hotel.reset();
  // Reaching this line is the whole check: teardown has to cope with a null profile.
  SUCCEED();
}

TEST_F(ShiftFixture, TheEndlessStageStartsFromNoPointsAndKeepsThemApart) {
  Profile()->SetLevelPointCount(300, 0);
  host->session.ChooseEndless(true);
  host->session.SelectStage(10);
  // With the endless stage chosen this sets a separate count, so the 300 above survives. Start
  // then takes 80 and 7 down to 0.
  Profile()->SetLevelPointCount(80, 0);
  Profile()->SetSpecialPointCount(7);
  Start();
  EXPECT_EQ(Profile()->GetLevelPointCount(0), 0);
  EXPECT_EQ(Profile()->GetSpecialPointCount(), 0);
  host->session.ChooseEndless(false);
  EXPECT_EQ(Profile()->GetLevelPointCount(0), 300) << "the ordinary stages' points are kept";
}

TEST_F(ShiftFixture, TheShopButtonOpensTheShop) {
  StartPlaying();
  const auto shop = screen->FindButton("ShopButton");
  ASSERT_NE(shop, nullptr);
  ASSERT_TRUE(shop->mWidget->mLeftPress);
  shop->mWidget->mLeftPress();
  EXPECT_EQ(hotel->GetState(), EHotelState::Upgrade);
  // The button does not keep the shift alive.
  const std::weak_ptr<THotel> gone = hotel;
  hotel.reset();
  EXPECT_TRUE(gone.expired());
  // The widget still holds its handler after the shift is destroyed, so the press must do nothing.
  // A handler owning the shift would already have failed the expired() check.
  shop->mWidget->mLeftPress();
}

// Stage 2 has no configuration: the shift cannot be set up. What the
// profile holds for the level stays as it was.
TEST_F(ShiftFixture, AFailedSetUpWritesNothingOverTheLevelsPoints) {
  Profile()->SetLevelPointCount(420, 0);
  host->session.SelectStage(2);
  // Create is called directly because null is the expected result. A set-up that stops partway
  // must neither write points nor stay registered as the current game.
  EXPECT_EQ(THotel::Create(screen), nullptr);
  EXPECT_EQ(Profile()->GetLevelPointCount(0), 420);
  EXPECT_EQ(host->GetCurrentGame(), nullptr);
}

TEST_F(ShiftFixture, TheClockStartsAtTheStagesTimeAndTheEndlessStageHasItsOwn) {
  Start();
  EXPECT_FLOAT_EQ(hotel->GetTimeLeft(), 20.0f);
  // The first shift is torn down while the ordinary stage is still selected, before the session
  // changes under it.
  hotel.reset();
  host->session.ChooseEndless(true);
  host->session.SelectStage(10);
  Start();
  EXPECT_FLOAT_EQ(hotel->GetTimeLeft(), 30.0f);
}

TEST_F(ShiftFixture, TheBriefingLeadsToTheShopWhenTheLevelsPointsBuyAnUpgrade) {
  // The limit is inclusive: 99 points lead to play, while exactly 100 already opens the shop.
  const struct {
    int points;
    EHotelState::TYPE next;
  } cases[] = {{99, EHotelState::Play}, {100, EHotelState::Upgrade}, {150, EHotelState::Upgrade}};
  for (const auto& c : cases) {
    Profile()->SetLevelPointCount(c.points, 0);
    Start();
    Step(1);
    ClosePanel(OpenedPanel());
    Step(6);
    EXPECT_EQ(hotel->GetState(), c.next) << c.points;
    hotel.reset();
    // The shop cases leave the upgrade dialog on the stack, so each round goes back to the hotel
    // screen alone.
    host->manager->SwitchTo(EMenuId::ID_HOTEL_GAME, {});
    // The menu creator hands back the same screen, which the switch disabled
    // as it left the stack; the screen list enables the menu on top.
    screen->mDisabled = false;
  }
}

// The building's elevators come with the level's set-up; a number the
// building does not have answers nothing rather than reading past the end.
TEST_F(ShiftFixture, AnElevatorNumberTheBuildingLacksAnswersNothing) {
  Start();
  EXPECT_EQ(hotel->GetElevator(0), nullptr);
  EXPECT_EQ(hotel->GetElevator(7), nullptr);
}
