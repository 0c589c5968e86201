#include "hotel/characters/THotelGrannyIntruder.h"

#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/building/TItem.h"
#include "hotel/building/TRequest.h"

#include "GuestWorld.h"

#include <algorithm>
#include <map>
#include <string>

namespace {

using CharacterTest::Node;
using GuestTest::GuestFixture;

// A core that knows the rooms of the fixture by their definition ids.
class RoomsGame : public ConfigTest::Game {
 public:
  std::shared_ptr<THotelRoom> FindRoomByDefName(
      const std::shared_ptr<Kit::TGraphNode>& node) override {
    const auto room = node ? rooms.find(node->mId) : rooms.end();
    return room == rooms.end() ? nullptr : room->second;
  }
  std::map<std::string, std::shared_ptr<THotelRoom>> rooms;
};

// Floor 2: two off-screen spots with two rooms between them; an
// off-screen spot of floor 1 hangs off the left one. Floor 4's two spots
// are joined only through a node of floor 3.
std::string Graph() {
  return "<graph name=\"Hotel\">" +
         Node("Floor02Left", "Offscreen", 0, 500, {"Floor02R1", "Floor01Left"}) +
         Node("Floor02R1", "Room01Def", 200, 500, {"Floor02Left", "Floor02R2"}) +
         Node("Floor02R2", "Room02Def", 400, 500, {"Floor02R1", "Floor02Right"}) +
         Node("Floor02Right", "Offscreen", 600, 500, {"Floor02R2"}) +
         Node("Floor01Left", "Offscreen", 0, 700, {"Floor02Left"}) +
         Node("Floor04Left", "Offscreen", 0, 100, {"Floor03Stairs"}) +
         Node("Floor03Stairs", "", 300, 200, {"Floor04Left", "Floor04Right"}) +
         Node("Floor04Right", "Offscreen", 600, 100, {"Floor03Stairs"}) +
         Node("Desk", "Reception00Slot01", 300, 600, {}) + "</graph>";
}

class GrannyTest : public GuestFixture {
 protected:
  std::string LevelText() const override { return GuestTest::Level(Graph()); }

  void SetUp() override {
    GuestFixture::SetUp();
    auto rooms = std::make_shared<RoomsGame>();
    rooms->owner = game->owner;
    rooms->config = game->config;
    game = rooms;
    hotel = rooms;
    for (const char* id : {"Room01Def", "Room02Def"})
      hotel->rooms[id] = THotelRoom::Create(game, nullptr, nullptr);
  }

  std::shared_ptr<THotelGrannyIntruder> MakeGranny(std::int32_t floor = 2) {
    auto config = std::make_shared<THotelGrannyIntruderConfig>();
    config->mfMinTime = config->mfMaxTime = 1.0f;
    config->miFloor = floor;
    game->config->mCharacterConfigs["Bare"] = config;
    return THotelGrannyIntruder::Create(game, Clip("_root.Characters.Bare"));
  }
  // A guest of the room, waiting for a service (or in the state given).
  std::shared_ptr<THotelCustomer> GuestIn(const std::string& roomId,
                                          ECustomerState::TYPE state = ECustomerState::Request) {
    auto guest = Make(Config({TRequestConfig(ERequestKind::Drink, 0.0f, 1.0f)}), "Guest");
    guest->SetAction(ECharacterAction::Idle, ECharacterAction::None);
    guest->PlaceAtNode(NodeNamed("Desk"));
    guest->SetState(state);
    guest->StartRequestNow(ERequestKind::Drink, 0.0f);
    hotel->rooms[roomId]->SetCustomer(guest);
    return guest;
  }
  static std::int32_t KindOf(const THotelCustomer& guest) {
    const auto request = guest.GetCurrentRequest();
    return request && request->GetItem() ? request->GetItem()->miKind : -1;
  }
  void Step(THotelGrannyIntruder& granny, int frames, float timeLeft = 100.0f) {
    for (int i = 0; i < frames; ++i) granny.Update(0.1f, timeLeft);
  }
  // Steps until she stands again (at most 20 seconds).
  void StepUntilStanding(THotelGrannyIntruder& granny) {
    for (int i = 0; i < 200 && granny.IsMoving(); ++i) Step(granny, 1);
  }
  // Steps until her visit starts (at most 3 seconds).
  bool StepUntilWalking(THotelGrannyIntruder& granny) {
    for (int i = 0; i < 30 && !granny.IsMoving(); ++i) Step(granny, 1);
    return granny.IsMoving();
  }

  std::shared_ptr<RoomsGame> hotel;
};

TEST_F(GrannyTest, AVisitAnnoysTheFirstWaitingGuestOnHerFloorUntilSheIsReleased) {
  const auto first = GuestIn("Room01Def");
  const auto second = GuestIn("Room02Def");
  const auto granny = MakeGranny();
  ASSERT_NE(granny, nullptr);
  EXPECT_EQ(granny->GetTargetNode(), nullptr) << "between visits she cannot be pressed";

  ASSERT_TRUE(StepUntilWalking(*granny));
  EXPECT_EQ(screen->played, std::vector<std::string>{"SOUND_GM_EVENT_GRANNY"});
  const std::string start = granny->GetStartNode()->mName;
  const std::string end = granny->GetEndNode()->mName;
  EXPECT_TRUE((start == "Floor02Left" && end == "Floor02Right") ||
              (start == "Floor02Right" && end == "Floor02Left"))
      << start << " -> " << end << ": only floor 2's spots are hers";
  EXPECT_EQ(granny->GetTargetNode(), granny->GetStartNode());

  StepUntilStanding(*granny);
  const bool fromLeft = start == "Floor02Left";
  const auto& annoyed = fromLeft ? first : second;
  const auto& spared = fromLeft ? second : first;
  EXPECT_EQ(granny->GetTargetNode(), NodeNamed(fromLeft ? "Floor02R1" : "Floor02R2"));
  EXPECT_EQ(granny->GetAction(), ECharacterAction::Hit);
  EXPECT_TRUE(granny->IsBusy());
  EXPECT_EQ(granny->GetAnnoyCount(), 1);
  EXPECT_EQ(KindOf(*annoyed), ERequestKind::Granny);
  ASSERT_FALSE(annoyed->GetRequestQueue().empty());
  EXPECT_EQ(annoyed->GetRequestQueue().front().miKind, ERequestKind::Drink)
      << "the interrupted request waits at the front of the queue";
  EXPECT_FLOAT_EQ(annoyed->GetRequestQueue().front().mfDelay, 0.51f);
  EXPECT_EQ(KindOf(*spared), ERequestKind::Drink);

  // She stands and hits while held: no timer, no walk.
  const float timer = granny->GetTimer();
  Step(*granny, 30);
  EXPECT_FALSE(granny->IsMoving());
  EXPECT_FLOAT_EQ(granny->GetTimer(), timer);

  // The guest hears her leave only through open doors.
  const auto room = hotel->rooms[fromLeft ? "Room01Def" : "Room02Def"];
  room->OpenDoors({});
  for (int i = 0; i < 10 && !room->AreDoorsOpen(); ++i) room->Update(0.5f);
  ASSERT_TRUE(room->AreDoorsOpen());
  const auto granny_request = annoyed->GetCurrentRequest();
  granny->Act();
  EXPECT_TRUE(granny_request->IsFinished()) << "the guest is freed of her";
  for (const TRequestConfig& entry : annoyed->GetRequestQueue())
    EXPECT_NE(entry.miKind, ERequestKind::Granny);
  EXPECT_TRUE(granny->IsMoving());
  granny->Act();  // a release while she walks does nothing
  StepUntilStanding(*granny);
  EXPECT_EQ(granny->GetCurrentNode(), NodeNamed(end));
  EXPECT_EQ(KindOf(*spared), ERequestKind::Drink) << "one annoyance per visit";
  EXPECT_FALSE(granny->IsBusy());
  EXPECT_EQ(granny->GetTargetNode(), nullptr);
  EXPECT_NE(granny->GetAction(), ECharacterAction::Walk);

  // The visit is over: the next one comes after a fresh delay.
  ASSERT_TRUE(StepUntilWalking(*granny));
  // Between her two calls the freed guest's request was handled, with its
  // own sound.
  EXPECT_EQ(screen->played,
            (std::vector<std::string>{"SOUND_GM_EVENT_GRANNY", "SOUND_GM_ACTION_REQUEST_HANDLED",
                                      "SOUND_GM_EVENT_GRANNY"}));
}

TEST_F(GrannyTest, GuestsThatDoNotWaitForAServiceAreWalkedPast) {
  const auto guest = GuestIn("Room01Def", ECustomerState::InRoom);
  const auto granny = MakeGranny();
  ASSERT_TRUE(StepUntilWalking(*granny));
  const auto end = granny->GetEndNode();
  StepUntilStanding(*granny);
  EXPECT_EQ(granny->GetCurrentNode(), end);
  EXPECT_EQ(granny->GetAnnoyCount(), 0);
  EXPECT_FALSE(granny->IsBusy());
  EXPECT_EQ(KindOf(*guest), ERequestKind::Drink);
}

TEST_F(GrannyTest, AHoldStopsHerTimer) {
  const auto granny = MakeGranny();
  granny->Deactivate();
  EXPECT_TRUE(granny->IsBusy());
  Step(*granny, 30);
  EXPECT_FALSE(granny->IsMoving());
  EXPECT_TRUE(screen->played.empty());
  granny->Act();  // without a stop there is nothing to release
  EXPECT_FALSE(granny->IsMoving());
  // Let go of, she comes after her wait.
  granny->Restart();
  EXPECT_FALSE(granny->IsBusy());
  EXPECT_TRUE(StepUntilWalking(*granny));
}

// At a stop the end of the player's hold leaves her knocking until she is
// released; too late in the shift it does not bring her back.
TEST_F(GrannyTest, LettingGoOfHerKeepsHerAtHerStopAndAwayWhenItIsLate) {
  GuestIn("Room01Def");
  GuestIn("Room02Def");
  const auto granny = MakeGranny();
  ASSERT_TRUE(StepUntilWalking(*granny));
  StepUntilStanding(*granny);
  ASSERT_EQ(granny->GetAction(), ECharacterAction::Hit);
  granny->Deactivate();
  granny->Restart();
  EXPECT_TRUE(granny->IsBusy());
  Step(*granny, 30);
  EXPECT_FALSE(granny->IsMoving());
  EXPECT_EQ(granny->GetAction(), ECharacterAction::Hit);

  const auto late = MakeGranny();
  Step(*late, 15, 5.0f);
  ASSERT_TRUE(late->IsBusy());
  late->Restart();
  EXPECT_TRUE(late->IsBusy());
  Step(*late, 30, 100.0f);
  EXPECT_FALSE(late->IsMoving());
}

// Late in the shift or without a way across her floor she stays away for
// the rest of the shift.
TEST_F(GrannyTest, NoVisitLateInTheShiftOrWithoutARouteOnHerFloor) {
  struct Case {
    const char* what;
    std::int32_t floor;
    float timeLeft;
  } cases[] = {
      {"ten seconds left", 2, 10.0f},
      {"a floor without off-screen spots", 3, 100.0f},
      {"only one spot on the floor", 1, 100.0f},
      {"a path that leaves the floor", 4, 100.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    screen->played.clear();
    const auto granny = MakeGranny(c.floor);
    Step(*granny, 15, c.timeLeft);
    EXPECT_TRUE(granny->IsBusy());
    Step(*granny, 300, 100.0f);
    EXPECT_FALSE(granny->IsMoving());
    EXPECT_TRUE(screen->played.empty());
  }
}

// The wait before a visit is drawn between MinTime and MaxTime (a hair
// above at most), whatever range the runtime's rand() has.
TEST_F(GrannyTest, HerWaitIsDrawnBetweenTheConfiguredTimes) {
  auto config = std::make_shared<THotelGrannyIntruderConfig>();
  config->mfMinTime = 20.0f;
  config->mfMaxTime = 30.0f;
  game->config->mCharacterConfigs["Bare"] = config;
  float low = 1e9f, high = -1e9f;
  for (int i = 0; i < 400; ++i) {
    const auto granny = THotelGrannyIntruder::Create(game, Clip("_root.Characters.Bare"));
    low = std::min(low, granny->GetTimer());
    high = std::max(high, granny->GetTimer());
  }
  EXPECT_GE(low, 20.0f);
  EXPECT_LT(low, 21.0f);
  EXPECT_GT(high, 29.0f);
  EXPECT_LE(high, 30.001f);
}

}  // namespace
