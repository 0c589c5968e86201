#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelItem.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/building/TRequest.h"
#include "hotel/characters/CharacterNames.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/core/TPatience.h"
#include "hotel/core/config/TSet.h"
#include "hotel/core/config/TUpgrade.h"
#include "hotel/core/config/TUpgradeConfig.h"

#include "GuestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using GuestTest::GuestFixture;

class GuestRequestTest : public GuestFixture {
 protected:
  // A guest at the desk with a meter of hearts hearts, asking for its room.
  std::shared_ptr<THotelCustomer> AtTheDesk(const int hearts, const float patience,
                                            const float penalty) {
    const auto health = Clip("_root.Characters.Guest.Health");
    while (health->GetChildCount() < hearts) {
      const auto heart = health->GetChild(0)->CloneTree();
      heart->SetName("H" + std::to_string(health->GetChildCount() + 1));
      health->AddChild(heart);
    }
    auto config = Config({{ERequestKind::Food, 2.0f, 1.0f}});
    config->mfPatience = patience;
    config->mfPatiencePenalty = penalty;
    auto guest = Make(config);
    guest->SetPlace(Place());
    guest->SetState(ECustomerState::InReception);
    return guest;
  }
  // Buys a level of an upgrade whose numbers are values.
  void Upgrade(const std::string& name, const std::vector<float>& values) {
    auto set = std::make_shared<TValueSet>();
    set->Init(set, values);
    auto level = std::make_shared<TUpgrade>();
    level->Init(level, 10, -1, "", "", "", set, nullptr);
    auto upgrade = std::make_shared<TUpgradeConfig>();
    upgrade->mUpgrades.push_back(level);
    upgrade->SetLevel(0);
    game->config->mUpgradeConfigs[name] = upgrade;
  }
};

// Each expiry costs a heart and shortens the restarted request by the hearts
// lost times the penalty, never below one second; the last heart loses the
// guest.
TEST_F(GuestRequestTest, EachExpiryCostsAHeartAndShortensThePatienceDownToOneSecond) {
  struct Case {
    int hearts;
    float patience, penalty;
    std::vector<float> durations;
  };
  for (const Case& c : {Case{5, 30.0f, 10.0f, {20.0f, 10.0f, 1.0f, 1.0f}},
                        Case{5, 30.0f, 30.0f, {1.0f, 1.0f, 1.0f, 1.0f}},
                        Case{5, 12.0f, 5.0f, {7.0f, 2.0f, 1.0f, 1.0f}}}) {
    SCOPED_TRACE(c.penalty);
    const auto guest = AtTheDesk(c.hearts, c.patience, c.penalty);
    const auto request = guest->GetCurrentRequest();
    ASSERT_EQ(KindOf(request), ERequestKind::Reception);
    EXPECT_FLOAT_EQ(request->GetDuration(), c.patience);
    request->Update(0.1f);  // starts
    ASSERT_EQ(request->GetState(), ERequestState::Active);
    for (std::size_t i = 0; i < c.durations.size(); ++i) {
      request->Update(request->GetTimeLeft() + 0.01f);
      EXPECT_EQ(guest->GetPatience()->miLevel, c.hearts - 1 - static_cast<int>(i));
      EXPECT_EQ(request->GetState(), ERequestState::Active) << "restarted at once";
      EXPECT_FLOAT_EQ(request->GetDuration(), c.durations[i]);
      EXPECT_FLOAT_EQ(request->GetTimeLeft(), c.durations[i]);
    }
    request->Update(request->GetTimeLeft() + 0.01f);
    EXPECT_EQ(guest->GetPatience()->miLevel, 0);
    EXPECT_EQ(guest->GetState(), ECustomerState::Lost);
    // A request made after the losses has the full patience again.
    guest->StartRequestNow(ERequestKind::Food, 0.0f);
    EXPECT_FLOAT_EQ(guest->GetCurrentRequest()->GetDuration(), c.patience);
  }
}

TEST_F(GuestRequestTest, OnTheWayToItsRoomAnExpiryCostsNothing) {
  const auto guest = AtTheDesk(5, 30.0f, 10.0f);
  const auto request = guest->GetCurrentRequest();
  request->Update(0.1f);
  guest->SetState(ECustomerState::GoingToRoom);
  request->Update(30.5f);
  EXPECT_EQ(guest->GetPatience()->miLevel, 5);
  EXPECT_EQ(request->GetState(), ERequestState::Active);
  EXPECT_FLOAT_EQ(request->GetDuration(), 30.0f);
}

TEST_F(GuestRequestTest, AHandledRequestGivesAHeartBackButNeverAboveFiveNorForTheRoom) {
  const auto guest = AtTheDesk(6, 30.0f, 30.0f);  // six hearts: the top one stays out of reach
  const auto patience = guest->GetPatience();
  patience->SetLevel(3);
  guest->GetCurrentRequest()->Complete();
  EXPECT_EQ(patience->miLevel, 3) << "the Reception request never raises it";
  EXPECT_EQ(screen->played.back(), "SOUND_GM_ACTION_REQUEST_HANDLED");
  for (const int expected : {4, 5, 5}) {
    guest->StartRequestNow(ERequestKind::Food, 0.0f);
    guest->GetCurrentRequest()->Complete();
    EXPECT_EQ(patience->miLevel, expected);
  }
  // A cancelled request gives nothing back and plays nothing.
  patience->SetLevel(2);
  const auto sounds = screen->played.size();
  guest->StartRequestNow(ERequestKind::Food, 0.0f);
  guest->GetCurrentRequest()->Cancel();
  EXPECT_EQ(patience->miLevel, 2);
  EXPECT_EQ(screen->played.size(), sounds);
}

TEST_F(GuestRequestTest, AnInterruptionPutsTheRequestBackAtTheFrontWithItsDelayAndAHundredth) {
  const auto guest = AtTheDesk(5, 30.0f, 30.0f);
  guest->SetState(ECustomerState::InRoom);
  guest->StartRequestNow(ERequestKind::Food, 2.0f);
  const auto food = guest->GetCurrentRequest();
  const auto queued = guest->GetRequestQueue().size();
  guest->InterruptWithRequest(ERequestKind::Trap, 0.5f);
  EXPECT_EQ(food->GetState(), ERequestState::Cancelled);
  EXPECT_EQ(KindOf(guest->GetCurrentRequest()), ERequestKind::Trap)
      << "the cancel did not open the next request";
  ASSERT_EQ(guest->GetRequestQueue().size(), queued + 1);
  EXPECT_EQ(guest->GetRequestQueue().front().miKind, ERequestKind::Food);
  EXPECT_FLOAT_EQ(guest->GetRequestQueue().front().mfDelay, 0.51f);

  guest->PushFrontRequest(ERequestKind::Book, 1.0f);
  EXPECT_TRUE(guest->RemoveQueuedRequest(ERequestKind::Food));
  EXPECT_FALSE(guest->RemoveQueuedRequest(ERequestKind::Yeti));
  EXPECT_EQ(guest->GetRequestQueue().front().miKind, ERequestKind::Book);
}

TEST_F(GuestRequestTest, UpgradesAddTheirSecondPercentAtTheDeskAndTheirThirdElsewhere) {
  Upgrade("Lobby", {1.0f, 50.0f});
  Upgrade("Rooms", {1.0f, 10.0f, 20.0f});
  const auto guest = AtTheDesk(5, 30.0f, 30.0f);
  EXPECT_FLOAT_EQ(guest->ComputePatienceTime(ERequestKind::Reception), 30.0f * 1.6f);
  // Without a room, a third value always counts.
  EXPECT_FLOAT_EQ(guest->ComputePatienceTime(ERequestKind::Food), 30.0f * 1.2f);
  EXPECT_FLOAT_EQ(guest->ComputePatienceTime(ERequestKind::Velvio), 0.0f);
}

// Each upgrade's percent is a whole number in range, but their sum is not:
// the patience still grows by it, and its trace holds the percent at the
// range's end instead of overflowing.
TEST_F(GuestRequestTest, UpgradePercentsBeyondTheWholeNumbersStillAddUp) {
  Upgrade("Lobby", {1.0f, 2.0e9f});
  Upgrade("Lounge", {1.0f, 2.0e9f});
  const auto guest = AtTheDesk(5, 30.0f, 30.0f);
  EXPECT_FLOAT_EQ(guest->ComputePatienceTime(ERequestKind::Reception),
                  static_cast<float>(30.0 + 30.0 * 4.0e9 / 100.0));
}

// Rooms whose definition nodes are named by their floor, as a level names
// them: "Floor01Room01" on the first floor, "Floor02Room02" on the second.
class GuestRoomUpgradeTest : public GuestRequestTest {
 protected:
  std::string LevelText() const override {
    using CharacterTest::Node;
    const std::string graph =
        "<graph name=\"Hotel\">" + Node("Hall", "", 300, 500, {"F1", "F2", "Desk"}) +
        Node("F1", "Room01Def", 100, 500, {"Hall"}) + Node("F2", "Room02Def", 500, 500, {"Hall"}) +
        Node("Desk", "Reception00Slot01", 300, 600, {"Hall"}) + "</graph>";
    std::string text =
        GuestTest::Level(graph, "", "<clip name=\"Room01\"/><clip name=\"Room02\"/>");
    // The path graph names the nodes; the ids above are what rooms look for.
    for (const auto& [from, to] :
         {std::pair{"\"F1\"", "\"Floor01Room01\""}, std::pair{"\"F2\"", "\"Floor02Room02\""}})
      for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at))
        text.replace(at, std::string(from).size(), to);
    return text;
  }
};

// An upgrade's third value counts for a room only when its name and the
// room's definition node's name agree in their first seven characters.
TEST_F(GuestRoomUpgradeTest, ARoomsUpgradeCountsWhenItsNameMatchesTheRoomsInSevenCharacters) {
  Upgrade("Floor01Lights", {1.0f, 10.0f, 20.0f});
  Upgrade("Floor02Lights", {1.0f, 10.0f, 40.0f});
  Upgrade("Floor0", {1.0f, 10.0f, 80.0f});
  const auto guest = AtTheDesk(5, 30.0f, 30.0f);
  EXPECT_FLOAT_EQ(guest->ComputePatienceTime(ERequestKind::Food), 30.0f * 2.4f)
      << "without a room every third value counts";
  const struct {
    const char* room;
    float food;
  } cases[] = {{"Room01", 30.0f * 1.2f}, {"Room02", 30.0f * 1.4f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.room);
    const auto room = THotelRoom::Create(game, Clip(std::string("_root.") + c.room), nullptr);
    ASSERT_NE(room, nullptr);
    ASSERT_NE(room->GetDefinitionShared(), nullptr);
    guest->AssignRoom(room);
    EXPECT_FLOAT_EQ(guest->ComputePatienceTime(ERequestKind::Food), c.food);
    EXPECT_FLOAT_EQ(guest->ComputePatienceTime(ERequestKind::Reception), 30.0f * 1.3f)
        << "the desk's second values count whatever the room";
  }
}

// A guest's animation with mood variants shows exactly the one its
// patience chooses, each time an animation is shown.
TEST_F(GuestRequestTest, AnAnimationWithMoodsShowsOnlyThePatiencesMood) {
  const auto clip = Clip("_root.Characters.Guest.AnimIdleRight");
  for (const char* mood : {"Normal", "Irritated", "Angry"}) {
    const auto variant = clip->CloneTree();
    variant->SetName(mood);
    clip->AddChild(variant);
  }
  const auto guest = AtTheDesk(5, 30.0f, 30.0f);
  const auto shown = [&clip] {
    std::string names;
    for (int i = 0; i < clip->GetChildCount(); ++i)
      if (clip->GetChild(i)->IsVisible()) names += clip->GetChild(i)->GetName() + " ";
    return names;
  };
  guest->SetAction(ECharacterAction::Idle, ECharacterAction::None);
  EXPECT_EQ(shown(), "Normal ");
  EXPECT_EQ(guest->GetAnimationClip(), clip->FindChild("Normal"));
  for (const auto& [level, mood] : {std::pair{4, "Irritated"}, std::pair{1, "Angry"}}) {
    guest->GetPatience()->SetLevel(level);
    guest->SetAction(ECharacterAction::Idle, ECharacterAction::None);
    EXPECT_EQ(shown(), std::string(mood) + " ") << level;
    EXPECT_EQ(guest->GetAnimationClip(), clip->FindChild(mood));
  }
}

TEST_F(GuestRequestTest, AMoodIsAChildOfTheClipChosenByTheLevel) {
  EXPECT_STREQ(MoodName(0), "Angry");
  EXPECT_STREQ(MoodName(2), "Angry");
  EXPECT_STREQ(MoodName(3), "Irritated");
  EXPECT_STREQ(MoodName(4), "Irritated");
  EXPECT_STREQ(MoodName(5), "Normal");
  EXPECT_STREQ(MoodName(6), "");
  EXPECT_STREQ(MoodName(-1), "");
  const auto guest = AtTheDesk(5, 30.0f, 30.0f);
  const auto clip = Clip("_root.Characters.Guest.AnimIdleRight");
  EXPECT_EQ(guest->SelectMoodClip(clip, -1), clip) << "no mood children";
  const auto angry = clip->CloneTree();
  angry->SetName("Angry");
  clip->AddChild(angry);
  EXPECT_EQ(guest->SelectMoodClip(clip, 1), angry);
  EXPECT_EQ(guest->SelectMoodClip(clip, 5), clip);
  guest->GetPatience()->SetLevel(2);
  EXPECT_EQ(guest->SelectMoodClip(clip, -1), angry) << "a negative mood is the level's";
}

}  // namespace
