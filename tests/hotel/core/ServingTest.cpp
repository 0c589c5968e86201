/*
 * Plays out the keeper's service to one seated guest: fetching items, carrying them to the room,
 * and the points, pop-ups and sounds that follow. Play starts the shift and fills player, room and
 * guest, so it comes before the helpers that use them. Ask queues a request, and a frame has to
 * pass before it is active. Tests then either queue clicks and let the keeper walk, or run the
 * room's action directly to control the time that has passed. Scores are read from the points
 * waiting on the player, not from the banked total.
 */
#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelItem.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/building/TItemChest.h"
#include "hotel/building/TRequest.h"
#include "hotel/characters/CharacterNames.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/characters/THotelPlayer.h"
#include "hotel/core/THotelPointEffect.h"
#include "hotel/core/TPatience.h"
#include "hotel/core/config/THotelConfigs.h"
#include "hotel/core/config/TConfig.h"
#include "hotel/core/config/TUpgradeConfig.h"

#include "ShiftFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ShiftTest {
namespace {

// The shift on tests/data/hotel/Serving.xml with its guest seated in
// Room01, playing, tutorials turned down.
class ServingTest : public ShiftFixture {
 protected:
  ServingTest() { levelFile = "hotel/Serving.xml"; }
  void SetUp() override {
    AddSheet("IMAGE_MARKER", 20.0f, 20.0f, 20.0f, 20.0f);
    ShiftFixture::SetUp();
    Profile()->SetAllTutorialsFlags(true, true);
  }
  // Can run again after hotel.reset(), replacing player, room and guest with those of the new
  // shift. It returns void because the ASSERT macros need that.
  void Play() {
    StartPlaying();
    player = Impl().GetPlayer();
    ASSERT_NE(player, nullptr);
    // The guest is created on its clip and seated by hand, so no test has to wait for an arrival.
    room = Impl().GetRooms().at(1);
    guest = THotelCustomer::Create(hotel, Clip("_root.Characters.Guest01"), config);
    ASSERT_NE(guest, nullptr);
    room->SetCustomer(guest);
  }
  std::shared_ptr<IGame> Game() const { return hotel; }
  // A request of the guest, pushed to the shift and started by its clock.
  std::shared_ptr<TRequest> Ask(std::int32_t kind, float duration = 30.0f) {
    // The request must exist before its item, since the item is given the request it belongs to.
    // The kind reaches the request only through that item.
    auto request = std::make_shared<TRequest>();
    request->Init(request, Game(), guest,
                  THotelItem::Create(kind, Game(), request, nullptr, nullptr), 0.0f);
    request->SetDuration(duration);
    // The name is the key of the guest's queue, the same one the tests pass to FindActiveRequest
    // and GetRequestQueues.
    Impl().PushRequest("Guest01", request);
    return request;
  }
  // A request the player is handed the item of, served at once.
  void Deliver(std::int32_t kind) {
    const std::shared_ptr<TRequest> request = Ask(kind);
    ASSERT_TRUE(player->AddItemOfKind(kind));
    Step(40);  // four seconds: no fast-service bonus
    // Acting on the room directly skips the walk, so the service time is the forty frames alone.
    Impl().ExecuteAction(room);
    EXPECT_EQ(request->GetState(), ERequestState::Completed);
  }
  // Only queues the action; the keeper carries it out as frames are stepped.
  void Click(const std::string& name) {
    Impl().QueueAction(name, screen->FindButton(name), nullptr);
  }
  // Gives the queue at most 400 frames, forty seconds, so an action that never ends fails the test
  // instead of hanging it.
  void WalkQueue() {
    for (int i = 0; i < 400 && !Impl().GetActionQueue()->empty(); ++i) Step();
    ASSERT_TRUE(Impl().GetActionQueue()->empty());
  }
  int Played(const std::string& sound) const {
    return static_cast<int>(std::count(screen->played.begin(), screen->played.end(), sound));
  }
  // Points not yet banked; banking sets this back to zero.
  std::int32_t Score() const { return player->miScore; }
  // New pop-ups are looked for at the back of the list, and null means none is alive.
  std::shared_ptr<THotelPointEffect> LastPopup() const {
    return Impl().GetPointEffects().empty() ? nullptr : Impl().GetPointEffects().back();
  }

  // Made with the fixture rather than in Play, so a test can change the tag before the guest is
  // created from it.
  std::shared_ptr<THotelCustomerConfig> config = std::make_shared<THotelCustomerConfig>();
  std::shared_ptr<THotelPlayer> player;
  std::shared_ptr<THotelRoom> room;
  std::shared_ptr<THotelCustomer> guest;
};

TEST_F(ServingTest, TheChestCountsTheSlotsOfItsFirstPoseThatListsThem) {
  Play();
  ASSERT_NE(player->GetChest(), nullptr);
  EXPECT_EQ(player->GetChest()->GetSlotCount(), 3);
}

TEST_F(ServingTest, AFetchedDrinkIsCarriedToTheRoomAndCompletesTheRequest) {
  Play();
  const std::shared_ptr<TRequest> request = Ask(ERequestKind::Drink);
  Step();
  ASSERT_EQ(Impl().FindActiveRequest("Guest01"), request);
  Click("DrinkDef");
  Click("Room01Def");
  // Stops as soon as the drink is on the tray, while the click on the room is still waiting. That
  // is the moment to see that fetching alone does not complete the request.
  for (int i = 0; i < 400 && !player->HasKind(ERequestKind::Drink); ++i) Step();
  ASSERT_TRUE(player->HasKind(ERequestKind::Drink)) << "the shelf hands out a drink";
  EXPECT_GE(Played("SOUND_GM_PICKUP_DEFAULT"), 1);
  EXPECT_EQ(request->GetState(), ERequestState::Active);
  WalkQueue();
  // The walk there and back took more than three seconds: no bonus.
  ASSERT_GE(request->GetDuration() - request->GetTimeLeft(), 3.0f);
  EXPECT_EQ(request->GetState(), ERequestState::Completed);
  EXPECT_FALSE(player->HasKind(ERequestKind::Drink));
  EXPECT_EQ(Score(), 10);
  ASSERT_NE(LastPopup(), nullptr);
  EXPECT_EQ(LastPopup()->GetLineCount(), 2) << "the delivery's points and text";
  // A completed request stays in its queue until the next frame clears it out.
  Step();
  EXPECT_TRUE(Impl().GetRequestQueues().at("Guest01").empty()) << "finished requests are dropped";
}

TEST_F(ServingTest, ADrinkCarriedStraightToTheRoomEarnsTheFastServiceBonus) {
  Play();
  // With the drink already on the tray when the request starts, only the walk to the room counts
  // against the three seconds.
  ASSERT_TRUE(player->AddItemOfKind(ERequestKind::Drink));
  const std::shared_ptr<TRequest> request = Ask(ERequestKind::Drink);
  Step();
  Click("Room01Def");
  WalkQueue();
  ASSERT_LT(request->GetDuration() - request->GetTimeLeft(), 3.0f);
  EXPECT_EQ(request->GetState(), ERequestState::Completed);
  EXPECT_EQ(Score(), 10 + 20);
  ASSERT_NE(LastPopup(), nullptr);
  EXPECT_EQ(LastPopup()->GetLineCount(), 4) << "the delivery's lines, then the bonus's";
}

TEST_F(ServingTest, AFailedActionDropsEveryActionStillWaiting) {
  Play();
  Click("Room01Def");  // the guest wants nothing
  Click("DrinkDef");
  Click("FoodDef");
  // The room's action fails first and takes both shelf clicks with it, so the sound is heard once
  // and not once per dropped action.
  WalkQueue();
  EXPECT_FALSE(player->HasKind(ERequestKind::Drink)) << "the shelves were never reached";
  EXPECT_EQ(Played("SOUND_GM_EVENT_CLEAR_ACTIONS"), 1);
  EXPECT_EQ(Score(), 0);
}

TEST_F(ServingTest, AShelfWithTheChestFullFailsAndTheItemIsNotTaken) {
  Play();
  // Three items fill the chest, which has three slots in this level.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(player->AddItemOfKind(ERequestKind::Food));
  Impl().OnItemSourceAction(ERequestKind::Drink);
  EXPECT_FALSE(player->HasKind(ERequestKind::Drink));
  EXPECT_EQ(Played("SOUND_GM_EVENT_CLEAR_ACTIONS"), 1);
}

TEST_F(ServingTest, CombosRunPerKindAndBreakOnAnotherKind) {
  Play();
  struct Case {
    std::int32_t kind;
    std::int32_t points;
    std::int32_t run;
  };
  // Drink, drink, food, drink, cat, drink.
  const Case cases[] = {{ERequestKind::Drink, 10, 1}, {ERequestKind::Drink, 20, 2},
                        {ERequestKind::Food, 10, 1},  {ERequestKind::Drink, 10, 1},
                        {ERequestKind::Cat, 20, 1},   {ERequestKind::Drink, 10, 1}};
  for (const Case& each : cases) {
    const std::int32_t before = Score();
    if (each.kind == ERequestKind::Cat) {
      const std::shared_ptr<TRequest> request = Ask(each.kind);
      // The request's own cat is handed over here, because another item of the same kind would not
      // be accepted.
      ASSERT_TRUE(player->AddItem(request->GetItem()));
      Step(40);
      Impl().ExecuteAction(room);
      EXPECT_EQ(request->GetState(), ERequestState::Completed);
    } else {
      Deliver(each.kind);
    }
    EXPECT_EQ(Score() - before, each.points) << "kind " << each.kind;
    EXPECT_EQ(Impl().GetComboRun(), each.run) << "kind " << each.kind;
  }
  // The best run outlives the breaks: the current run ends at 1, while the two drinks at the start
  // keep 2.
  EXPECT_EQ(Impl().mBestComboRun, 2);
}

// For a cat a matching kind is not enough; the item must be the one made for the request.
TEST_F(ServingTest, ACatServedWithoutItsOwnItemFails) {
  Play();
  const std::shared_ptr<TRequest> request = Ask(ERequestKind::Cat);
  ASSERT_TRUE(player->AddItemOfKind(ERequestKind::Cat));  // another cat
  Step();
  Impl().ExecuteAction(room);
  EXPECT_EQ(request->GetState(), ERequestState::Active);
  EXPECT_EQ(Score(), 0);
}

TEST_F(ServingTest, AGiftBecomesTheRoomsFlowersAndLeavesTheRequestAlone) {
  Play();
  const std::shared_ptr<TRequest> request = Ask(ERequestKind::Drink);
  ASSERT_TRUE(player->AddItemOfKind(ERequestKind::Gift));
  ASSERT_TRUE(player->AddItemOfKind(ERequestKind::Drink));
  Step();
  // The gift is used first and ends the action, so the drink stays on the tray although it would
  // have met the request.
  Impl().ExecuteAction(room);
  EXPECT_TRUE(room->HasFlowers());
  EXPECT_FALSE(player->HasKind(ERequestKind::Gift));
  EXPECT_TRUE(player->HasKind(ERequestKind::Drink));
  EXPECT_EQ(request->GetState(), ERequestState::Active);
  EXPECT_EQ(Score(), 0);
}

TEST_F(ServingTest, FastServiceIsUnderThreeSecondsOfANeverExpiredRequest) {
  Play();
  const std::shared_ptr<TRequest> request = Ask(ERequestKind::Drink);
  Step();
  struct Case {
    float elapsed;
    std::int32_t bonus;
  };
  // The limit itself is excluded: 2.5 seconds earn 20 points, and exactly 3.0 earn none.
  for (const Case each : {Case{2.5f, 20}, Case{3.0f, 0}, Case{0.0f, 20}}) {
    const std::int32_t before = Score();
    Impl().AwardFastService(each.elapsed, request, nullptr);
    EXPECT_EQ(Score() - before, each.bonus) << each.elapsed;
  }
  // Restarting sets the request running again but does not wipe out that it once expired.
  request->Expire();
  request->Restart();
  const std::int32_t before = Score();
  Impl().AwardFastService(0.5f, request, nullptr);
  EXPECT_EQ(Score(), before) << "an expired request earns no bonus however fast";
}

TEST_F(ServingTest, ThreeLaundryItemsScoreOneComboStepEach) {
  Play();
  ASSERT_TRUE(player->AddItemOfKind(ERequestKind::Laundry));
  ASSERT_TRUE(player->AddItemOfKind(ERequestKind::LaundrySpecial));
  ASSERT_TRUE(player->AddItemOfKind(ERequestKind::Laundry));
  // One call takes both laundry kinds off the tray and counts them as a single run, so the three
  // items earn 10 x 1, 10 x 2 and 10 x 3, with one sound for them all.
  Impl().OnLaundryAction(false);
  EXPECT_EQ(Score(), 10 + 20 + 30);
  EXPECT_EQ(Impl().GetComboRun(), 3);
  EXPECT_EQ(Played("SOUND_GM_ACTION_LAUNDRY"), 1);
  ASSERT_NE(LastPopup(), nullptr);
  EXPECT_EQ(LastPopup()->GetLineCount(), 4) << "two plain lines, then points and the text";
  EXPECT_FALSE(player->HasKind(ERequestKind::Laundry));
  EXPECT_FALSE(player->HasKind(ERequestKind::LaundrySpecial));
}

TEST_F(ServingTest, TheImmediateLaundryAndTrashEmptyTheTrayWithoutPointsOrDenial) {
  Play();
  ASSERT_TRUE(player->AddItemOfKind(ERequestKind::Laundry));
  ASSERT_TRUE(player->AddItemOfKind(ERequestKind::Drink));
  // A waiting click shows whether the calls below count as failures: a failed action would drop it
  // and play the clearing sound.
  Click("FoodDef");
  // The laundry takes only its own items, so the drink is left for the trash call after it.
  Impl().OnLaundryAction(true);
  Impl().OnTrashAction(true);
  EXPECT_FALSE(player->HasKind(ERequestKind::Laundry));
  EXPECT_FALSE(player->HasKind(ERequestKind::Drink));
  EXPECT_EQ(Score(), 0);
  EXPECT_EQ(Impl().GetActionQueue()->size(), 1u);
  EXPECT_EQ(Played("SOUND_GM_EVENT_CLEAR_ACTIONS"), 0);
}

TEST_F(ServingTest, TrashWithNothingToThrowFailsAndWithItemsEmptiesTheTray) {
  Play();
  // Without the immediate flag an empty tray is a failed action, which plays the clearing sound
  // but not the trash sound.
  Impl().OnTrashAction(false);
  EXPECT_EQ(Played("SOUND_GM_EVENT_CLEAR_ACTIONS"), 1);
  ASSERT_TRUE(player->AddItemOfKind(ERequestKind::Food));
  Impl().OnTrashAction(false);
  EXPECT_FALSE(player->HasKind(ERequestKind::Food));
  EXPECT_EQ(Played("SOUND_GM_ACTION_TRASH"), 1);
  EXPECT_EQ(Score(), 0);
}

TEST_F(ServingTest, CheckoutAddsTheTipOfThePatienceMeterAndDraculaTipsFourfold) {
  for (const bool dracula : {false, true}) {
    // Each round needs a new shift, and the tag has to be set before Play creates the guest.
    hotel.reset();
    config->msTag = dracula ? "Dracula" : "Ghoul";
    Play();
    guest->GetPatience()->SetLevel(4);
    // Two cash steps counted beforehand make the checkout the third of its run, worth 50 x 3 =
    // 150. A patience of 4 tips 40 points, and Dracula's fourfold tip is 160, so the totals are
    // 190 and 310.
    Impl().CountCombo(ERequestKind::Cash);
    Impl().CountCombo(ERequestKind::Cash);
    const std::shared_ptr<TRequest> request = Ask(ERequestKind::Cash);
    Step();
    Impl().ExecuteAction(room);
    EXPECT_EQ(request->GetState(), ERequestState::Completed);
    EXPECT_EQ(Score(), 150 + (dracula ? 160 : 40)) << config->msTag;
    ASSERT_NE(LastPopup(), nullptr);
    EXPECT_EQ(LastPopup()->GetLineCount(), 4) << "the checkout with its run, then the tip";
  }
}

// The checkout's bonus is the fourth number of each bought level's values,
// cut to a whole number; a level with three numbers, or a list with
// nothing bought, adds nothing.
TEST_F(ServingTest, TheCheckoutAddsTheFourthValueOfEveryBoughtUpgradeLevelTruncated) {
  struct Case {
    std::vector<float> values;
    int level;
    std::int32_t bonus;
  };
  // Level 0 means the first level is bought and -1 that none is. Cutting goes toward zero, so 7.9
  // adds 7 and -2.5 takes away 2, not 3.
  for (const Case& each :
       {Case{{1.0f, 2.0f, 3.0f, 7.9f}, 0, 7}, Case{{1.0f, 2.0f, 3.0f}, 0, 0},
        Case{{1.0f, 2.0f, 3.0f, -2.5f}, 0, -2}, Case{{1.0f, 2.0f, 3.0f, 7.9f}, -1, 0}}) {
    hotel.reset();
    Play();
    auto values = std::make_shared<TValueSet>();
    values->Init(values, each.values);
    auto level = std::make_shared<TUpgrade>();
    level->Init(level, 10, -1, "TITLE", "HINT", "ICON", values, nullptr);
    auto upgrades = std::make_shared<TUpgradeConfig>();
    upgrades->mUpgrades.push_back(level);
    upgrades->SetLevel(each.level);
    // Placed in the running shift's config after Play, which is early enough because the values
    // are read at the checkout.
    Impl().GetConfig()->mUpgradeConfigs["ZBonus"] = upgrades;
    guest->GetPatience()->SetLevel(4);
    const std::shared_ptr<TRequest> request = Ask(ERequestKind::Cash);
    Step();
    Impl().ExecuteAction(room);
    EXPECT_EQ(request->GetState(), ERequestState::Completed);
    // No run was counted beforehand, so the checkout is worth a plain 50, and the patience of 4
    // adds its 40.
    EXPECT_EQ(Score(), 50 + 40 + each.bonus)
        << each.values.size() << " values, level " << each.level;
  }
}

TEST_F(ServingTest, TheWakeUpServiceIsFlatAndLeavesTheRunAlone) {
  Play();
  Deliver(ERequestKind::Drink);
  const std::shared_ptr<TRequest> request = Ask(ERequestKind::WakeUp);
  Step();
  Impl().ExecuteAction(room);
  EXPECT_EQ(request->GetState(), ERequestState::Completed);
  // The drink earns 10 and the wake-up a flat 20. The combo kind is still the drink's afterwards,
  // so the wake-up did not start a run of its own.
  EXPECT_EQ(Score(), 10 + 20);
  EXPECT_EQ(Impl().GetComboKind(), ERequestKind::Drink);
}

// A yeti waiting at its door is combed: once the keeper has turned to it
// (at once here, the keeper having no turning animation) the request is
// done for a flat 20 points.
TEST_F(ServingTest, AYetiIsCombedAndItsRequestEndsOnceTheKeeperHasTurned) {
  Play();
  // Here the guest starts the request itself instead of Ask, so it is first put into the idle
  // action and the request state.
  guest->SetAction(ECharacterAction::Idle, ECharacterAction::None);
  guest->SetState(ECustomerState::Request);
  guest->StartRequestNow(ERequestKind::Yeti, -1.0f);
  const std::shared_ptr<TRequest> request = guest->GetCurrentRequest();
  Step();
  ASSERT_EQ(request->GetState(), ERequestState::Active);
  Impl().ExecuteAction(room);
  EXPECT_EQ(request->GetState(), ERequestState::Completed);
  EXPECT_EQ(Score(), 20);
  EXPECT_EQ(Played("SOUND_GM_EVENT_CLEAR_ACTIONS"), 0) << "not a failed action";
}

TEST_F(ServingTest, PointsWaitInPlayAndAreBankedAtOnceInTheShop) {
  Play();
  Impl().AddPoints(30);
  EXPECT_EQ(Score(), 30);
  EXPECT_EQ(Impl().GetPointsBanked(), 0);
  // The profile may already hold points, so only the difference is checked.
  const int profileBefore = Profile()->GetPointCount();
  // Entering the shop moves the 30 waiting points to the banked total and the profile.
  hotel->SetState(EHotelState::Upgrade);
  EXPECT_EQ(Score(), 0) << "the shop banks what waited";
  EXPECT_EQ(Impl().GetPointsBanked(), 30);
  EXPECT_EQ(Profile()->GetPointCount(), profileBefore + 30);
  // The shop state is still on, so the 100 lost points skip the player's score and go straight to
  // the bank: 30 - 100 = -70. In play the same loss would wait on the player.
  Impl().OnCustomerLost(guest);
  EXPECT_EQ(Score(), 0) << "the loss is banked at once";
  EXPECT_EQ(Impl().GetPointsBanked(), 30 - 100);
  EXPECT_EQ(Profile()->GetPointCount(), profileBefore + 30 - 100);
  EXPECT_EQ(Impl().mGuestsLost, 1);
  EXPECT_EQ(Impl().mLostPoints, -100);
}

TEST_F(ServingTest, AServedGuestCountsWithItsRoomsLitStarsAndEarnsNoPoints) {
  Play();
  // One hidden star leaves two lit, so the count of 2 shows that hidden stars are left out.
  Clip("_root.Room01.Star02")->SetVisible(false);
  // The guest must know its room, since the stars counted are those of the room assigned to it.
  guest->AssignRoom(room);
  Impl().OnCustomerServed(guest);
  EXPECT_EQ(Impl().mGuestsServed, 1);
  EXPECT_EQ(Impl().mStarsCollected, 2);
  EXPECT_EQ(Score(), 0);
  EXPECT_EQ(Impl().GetPointsBanked(), 0);
}

TEST_F(ServingTest, ALostGuestInTheEndlessStageCostsAHeartOfTheHotelsHealth) {
  // The endless choice and the visible meter clip both come before Play, because the shift gets
  // its health meter when it starts.
  host->session.ChooseEndless(true);
  Clip("_root.HUD.Health")->SetVisible(true);
  Play();
  ASSERT_NE(Impl().GetHealth(), nullptr);
  ASSERT_EQ(Impl().GetHealth()->miLevel, 3);
  // Going from 3 to 2 darkens the heart with index 2, so that heart's particle fires. The shift is
  // in play, so the -100 waits on the player.
  Impl().OnCustomerLost(guest);
  EXPECT_EQ(Impl().GetHealth()->miLevel, 2);
  EXPECT_EQ(Score(), -100);
  EXPECT_NE(
      std::find(screen->fired.begin(), screen->fired.end(), "_root.HUD.Health.Heart02.Particle"),
      screen->fired.end());
}

}  // namespace
}  // namespace ShiftTest
