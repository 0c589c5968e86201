// The monsters' behaviours over a stepped clock on a small building: floor
// 1 is one corridor with three rooms (room 2 has a spot to be flashed
// from) and two sleepwalking spots at its ends; floor 2 has one room and a
// single spot.
#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/building/TItem.h"
#include "hotel/building/TRequest.h"
#include "hotel/core/TPatience.h"

#include "app/core/DebugConsole.h"

#include "GuestWorld.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <string>
#include <utility>
#include <vector>

namespace {

using CharacterTest::Node;
using GuestTest::GuestFixture;

// A core with the fixture's rooms in their order and its guests.
class MonsterGame : public ConfigTest::Game {
 public:
  // Keeps the order of rooms, so a search for the first match on floor 1 meets room 1 before room
  // 2 and room 2 before room 3.
  std::vector<std::shared_ptr<THotelRoom>> GetRoomsOnFloor(
      const std::int32_t floor) const override {
    std::vector<std::shared_ptr<THotelRoom>> found;
    for (const auto& room : rooms)
      if (room->GetFloorNumber() == floor) found.push_back(room);
    return found;
  }
  // Gives one guest in spite of its name: the first Frankenstein in the Request state whose next
  // node is the one asked about, or null. A Frankenstein in another state holds nobody up.
  std::shared_ptr<THotelCustomer> CollectRequestingCustomers(
      const std::shared_ptr<Kit::TGraphNode>& node) override {
    for (const auto& guest : guests)
      if (guest->IsFrankenstein() && guest->GetState() == ECustomerState::Request &&
          guest->GetNextNode() == node)
        return guest;
    return nullptr;
  }
  // Room n stands at index n - 1, which GuestIn relies on.
  std::vector<std::shared_ptr<THotelRoom>> rooms;
  std::list<std::shared_ptr<THotelCustomer>> guests;
};

// Floor 1 is a single chain from x 0 to x 800, so a walk from room 1 to the east end passes the
// doors of rooms 2 and 3. Floor2SleepwalkX has one digit for its floor where the others have two,
// and serves as the look-alike that is no spot.
std::string Graph() {
  return "<graph name=\"Hotel\">" + Node("Floor01SleepwalkWest", "", 0, 500, {"Floor01Room01"}) +
         Node("Floor01Room01", "Room01Def", 100, 500, {"Floor01SleepwalkWest", "Floor01Flash02"}) +
         Node("Floor01Flash02", "Room02FlasherDef", 250, 500, {"Floor01Room01", "Floor01Room02"}) +
         Node("Floor01Room02", "Room02Def", 300, 500, {"Floor01Flash02", "Floor01Room03"}) +
         Node("Floor01Room03", "Room03Def", 500, 500, {"Floor01Room02", "Floor01SleepwalkEast"}) +
         Node("Floor01SleepwalkEast", "", 800, 500, {"Floor01Room03"}) +
         Node("Floor02Room04", "Room04Def", 100, 300, {"Floor02SleepwalkOnly"}) +
         Node("Floor02SleepwalkOnly", "", 400, 300, {"Floor02Room04"}) +
         Node("Floor2SleepwalkX", "", 600, 300, {}) +
         Node("Desk", "Reception00Slot01", 300, 600, {}) + "</graph>";
}

// All four guests have the same clips, so a difference in behaviour comes from configuration, room
// and state. The room clips are empty; SetUp makes a room from each.
std::string Guests() {
  const std::string body =
      "<clip name=\"AnimIdleRight\"/><clip name=\"AnimWalkRight\"/>"
      "<clip name=\"AnimSpecialRight\"/><clip name=\"AnimSpecialEndRight\"/>"
      "<clip name=\"AnimSorrowRight\"/><clip name=\"AnimJoyRight\"/>"
      "<clip name=\"Health\"><clip name=\"H1\"/><clip name=\"H2\"/></clip>";
  std::string text = "<clip name=\"Guests\">";
  for (const char* name : {"G1", "G2", "G3", "G4"})
    text += std::string("<clip name=\"") + name + "\">" + body + "</clip>";
  return text + "</clip><clip name=\"Room01\"/><clip name=\"Room02\"/><clip name=\"Room03\"/>" +
         "<clip name=\"Room04\"/>";
}

class MonsterTest : public GuestFixture {
 protected:
  std::string LevelText() const override { return GuestTest::Level(Graph(), "", Guests()); }

  void SetUp() override {
    GuestFixture::SetUp();
    auto monsters = std::make_shared<MonsterGame>();
    monsters->owner = game->owner;
    monsters->config = game->config;
    game = monsters;
    hotel = monsters;
    // Made after the swap of the core, so the rooms belong to the core the tests question. The
    // order of the names gives the order in rooms.
    for (const char* name : {"Room01", "Room02", "Room03", "Room04"})
      hotel->rooms.push_back(THotelRoom::Create(game, Clip(std::string("_root.") + name), nullptr));
    // From here on console lines land in this fixture. The handler captures this, so TearDown has
    // to put the former one back before the fixture goes.
    mPrevious = Kit::SetDebugConsole(
        [this](std::int32_t, std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override { Kit::SetDebugConsole(mPrevious); }

  // A guest of room 1 to 4 in the state given, asking for kind (none
  // below 0), with the queued requests given.
  std::shared_ptr<THotelCustomer> GuestIn(const char* clip, int room, ECustomerState::TYPE state,
                                          std::int32_t kind, const std::string& tag = "",
                                          std::vector<TRequestConfig> queue = {}) {
    auto config = Config(std::move(queue), tag);
    config->mfSpeed = 150.0f;
    auto guest = THotelCustomer::Create(game, Clip(std::string("_root.Guests.") + clip), config);
    EXPECT_NE(guest, nullptr);
    const auto& home = hotel->rooms[static_cast<std::size_t>(room - 1)];
    guest->SetAction(ECharacterAction::Idle, ECharacterAction::None);
    // Guest and room have to know each other, so the link is made from both sides before the guest
    // is put at the door.
    guest->AssignRoom(home);
    home->SetCustomer(guest);
    guest->PlaceAtNode(home->GetDefinitionShared());
    guest->SetState(state);
    // Comes after the state has been set. A kind of -1 leaves the guest with no request started
    // here, while 0 still starts one.
    if (kind >= 0) guest->StartRequestNow(kind, 0.0f);
    hotel->guests.push_back(guest);
    return guest;
  }
  // Updates the guest until it stands (at most a minute).
  static void WalkOut(THotelCustomer& guest, float dt = 0.1f) {
    // The limit is counted in steps, 600 at 0.1 seconds or 120 at 0.5. Nothing reports a guest
    // still walking at the end, so callers check its node. A guest already standing is not updated
    // at all.
    for (int i = 0; i < static_cast<int>(60.0f / dt) && guest.IsMoving(); ++i) guest.Update(dt);
  }
  bool Heard(const std::string& sound) const {
    return std::count(screen->played.begin(), screen->played.end(), sound) > 0;
  }
  int Traced(const std::string& text) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find(text) != std::string::npos;
    }));
  }

  std::shared_ptr<MonsterGame> hotel;
  std::vector<std::string> lines;
  Kit::DebugConsole mPrevious;
};

// Combing starts whatever the guest asks for, once it waits at its door;
// only a yeti's request shows the end of the combing.
TEST_F(MonsterTest, CombingTakesAWaitingGuestIntoItsSpecialState) {
  struct Case {
    const char* what;
    ECustomerState::TYPE state;
    std::int32_t kind;
    ECustomerState::TYPE after;
    std::int32_t action;
    const char* trace;
  } cases[] = {
      {"a yeti asking to be combed", ECustomerState::Request, ERequestKind::Yeti,
       ECustomerState::SpecialAction, ECharacterAction::SpecialEnd, nullptr},
      {"another request", ECustomerState::Request, ERequestKind::Drink,
       ECustomerState::SpecialAction, ECharacterAction::None, "Not requesting Combing|!!"},
      {"a guest in its room", ECustomerState::InRoom, ERequestKind::Yeti, ECustomerState::InRoom,
       ECharacterAction::None, "Not in state REQUEST?|!!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lines.clear();
    const auto guest = GuestIn("G1", 1, c.state, c.kind);
    // The first two cases differ only in the request: both end in SpecialAction, but the drink is
    // reported and shows no SpecialEnd. The third is turned away because of its state.
    guest->OnCombing();
    EXPECT_EQ(guest->GetState(), c.after);
    EXPECT_EQ(guest->GetAction(), c.action);
    if (c.trace) {
      EXPECT_EQ(Traced(c.trace), 1);
    }
    EXPECT_FALSE(guest->GetCurrentRequest()->IsFinished()) << "the service ends the request";
    // The room outlives the case, so it is emptied before the next guest moves in.
    hotel->rooms[0]->SetCustomer(nullptr);
  }
}

TEST_F(MonsterTest, AFlasherFlashesTheFirstDisturbableGuestOfItsFloor) {
  struct Case {
    const char* what;
    std::string tag;
    ECustomerState::TYPE state;
    std::int32_t kind;
    bool chosen;
  } cases[] = {
      {"a guest waiting for a drink", "", ECustomerState::Request, ERequestKind::Drink, true},
      {"another Invisible guest", "Invisible", ECustomerState::Request, ERequestKind::Drink, false},
      {"a guest in its room", "", ECustomerState::InRoom, ERequestKind::Drink, false},
      {"a guest the old lady annoys", "", ECustomerState::Request, ERequestKind::Granny, false},
      {"a guest being flashed", "", ECustomerState::Request, ERequestKind::Flasher, false},
      {"a guest waiting for its mess", "", ECustomerState::Request, ERequestKind::IgorMess, false},
      {"a guest waiting for its pool", "", ECustomerState::Request, ERequestKind::IgorPool, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hotel->guests.clear();
    const auto flasher = GuestIn("G1", 1, ECustomerState::InRoom, -1, "Invisible");
    const auto first = GuestIn("G2", 2, c.state, c.kind, c.tag);
    // A fit target in each case, one door further on. When the guest of room 2 is ruled out the
    // search must go on to this one, so a search that gave up would fail here.
    const auto next = GuestIn("G3", 3, ECustomerState::Request, ERequestKind::Food);
    GuestIn("G4", 4, ECustomerState::Request, ERequestKind::Food);  // another floor
    EXPECT_EQ(flasher->FindFlasherTarget(), c.chosen ? first : next);
  }
  // Itself and guests without a room are never chosen.
  const auto alone = GuestIn("G4", 4, ECustomerState::Request, ERequestKind::Food, "Invisible");
  // Floor 2 has this one room, so the only candidate is the flasher itself.
  EXPECT_EQ(alone->FindFlasherTarget(), nullptr);
  // Make assigns no room, so there is no floor to search.
  const auto homeless = Make(Config({}, "Invisible"), "Bare");
  EXPECT_EQ(homeless->FindFlasherTarget(), nullptr);
}

// The flasher goes out in place of its request, flashes from the room's
// flasher spot (or its door without one), waits until the victim's
// Flasher request is served and goes home to its postponed request.
TEST_F(MonsterTest, AFlasherAnnoysItsVictimUntilThatRequestIsServed) {
  // Room 2 has a flasher spot in the graph; room 3 has none, which sends the flasher to the door
  // itself.
  struct Case {
    int room;
    const char* spot;
  } cases[] = {{2, "Floor01Flash02"}, {3, "Floor01Room03"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spot);
    hotel->guests.clear();
    // The victim's room changes between cases. Left in place, the first case's victim in room 2
    // could be met before the one in room 3.
    for (const auto& room : hotel->rooms) room->SetCustomer(nullptr);
    screen->played.clear();
    const auto flasher = GuestIn("G1", 1, ECustomerState::InRoom, -1, "Invisible");
    const auto victim = GuestIn("G2", c.room, ECustomerState::Request, ERequestKind::Drink);

    flasher->StartRequestNow(ERequestKind::Food, 0.0f);
    const auto food = flasher->GetCurrentRequest();
    // This update makes the request due. In place of asking at the door, the guest starts its
    // show: the request ends, and one of the same kind with a delay of 5 seconds goes into the
    // queue.
    food->Update(0.1f);
    EXPECT_TRUE(food->IsFinished()) << "the request gives way to the show";
    EXPECT_TRUE(flasher->HasFlasherStarted());
    EXPECT_EQ(flasher->GetState(), ECustomerState::Flasher);
    ASSERT_EQ(flasher->GetRequestQueue().size(), 1u);
    EXPECT_EQ(flasher->GetRequestQueue().front().miKind, ERequestKind::Food);
    EXPECT_FLOAT_EQ(flasher->GetRequestQueue().front().mfDelay, 5.0f);
    ASSERT_TRUE(flasher->IsMoving());

    WalkOut(*flasher);
    EXPECT_EQ(flasher->GetCurrentNode(), NodeNamed(c.spot));
    EXPECT_EQ(flasher->GetState(), ECustomerState::Flasher);
    EXPECT_EQ(flasher->GetAction(), ECharacterAction::Special);
    EXPECT_TRUE(Heard("SOUND_GM_ACTION_FLASHER"));
    // The show gives the victim a Flasher request and pushes its drink back into the queue;
    // GetFlasher links the victim to the one who is bothering it.
    EXPECT_EQ(KindOf(victim->GetCurrentRequest()), ERequestKind::Flasher);
    EXPECT_EQ(victim->GetFlasher(), flasher);
    ASSERT_FALSE(victim->GetRequestQueue().empty());
    EXPECT_EQ(victim->GetRequestQueue().front().miKind, ERequestKind::Drink)
        << "the victim's own request waits at the front";

    // The flasher stays out for as long as the victim is bothered.
    for (int i = 0; i < 50; ++i) flasher->Update(0.1f);
    EXPECT_EQ(flasher->GetCurrentNode(), NodeNamed(c.spot));

    // Ending this request sends the flasher home at once: it is on its way before its next update.
    victim->GetCurrentRequest()->Complete();
    EXPECT_EQ(victim->GetFlasher(), nullptr);
    ASSERT_TRUE(flasher->IsMoving());
    WalkOut(*flasher);
    EXPECT_EQ(flasher->GetCurrentNode(), NodeNamed("Floor01Room01"));
    EXPECT_EQ(flasher->GetState(), ECustomerState::InRoom);
    EXPECT_EQ(KindOf(flasher->GetCurrentRequest()), ERequestKind::Food);
    EXPECT_TRUE(flasher->GetRequestQueue().empty());

    // Once in a stay: the postponed request is asked for at the door.
    flasher->GetCurrentRequest()->Update(5.1f);
    EXPECT_FALSE(flasher->GetCurrentRequest()->IsFinished());
    EXPECT_EQ(flasher->GetState(), ECustomerState::Request);
    EXPECT_FALSE(flasher->IsMoving());
  }
}

TEST_F(MonsterTest, AFlasherStaysInWhenItsFloorHasAShowOnOrNobodyToFlash) {
  struct Case {
    const char* what;
    bool otherFlasherOut;
  } cases[] = {{"another flasher is out", true}, {"nobody waits at a door", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hotel->guests.clear();
    for (const auto& room : hotel->rooms) room->SetCustomer(nullptr);
    const auto flasher = GuestIn("G1", 1, ECustomerState::InRoom, -1, "Invisible");
    // Room 2 holds a fit target here, so nothing but the show already on keeps the flasher in.
    if (c.otherFlasherOut) {
      GuestIn("G2", 2, ECustomerState::Request, ERequestKind::Drink);
      GuestIn("G3", 3, ECustomerState::Flasher, -1, "Invisible");
    }
    flasher->StartRequestNow(ERequestKind::Food, 0.0f);
    flasher->GetCurrentRequest()->Update(0.1f);
    EXPECT_FALSE(flasher->GetCurrentRequest()->IsFinished());
    EXPECT_FALSE(flasher->HasFlasherStarted());
    EXPECT_FALSE(flasher->IsMoving());
  }
}

TEST_F(MonsterTest, AFlasherWhoseVictimIsNoLongerWaitingGoesHome) {
  const auto flasher = GuestIn("G1", 1, ECustomerState::InRoom, -1, "Invisible");
  const auto victim = GuestIn("G2", 2, ECustomerState::Request, ERequestKind::Drink);
  flasher->StartRequestNow(ERequestKind::Food, 0.0f);
  flasher->GetCurrentRequest()->Update(0.1f);
  // The victim goes in while the flasher is on its way, so the flasher must look again when it
  // arrives.
  victim->SetState(ECustomerState::InRoom);
  WalkOut(*flasher);
  EXPECT_EQ(KindOf(victim->GetCurrentRequest()), ERequestKind::Drink);
  EXPECT_FALSE(Heard("SOUND_GM_ACTION_FLASHER"));
  // Covers the way back in case the first call ended at the spot; if the guest is home already
  // this does nothing.
  WalkOut(*flasher);
  EXPECT_EQ(flasher->GetCurrentNode(), NodeNamed("Floor01Room01"));
  EXPECT_EQ(flasher->GetState(), ECustomerState::InRoom);
}

// A sleepwalker nobody catches loses heart each time its request runs out,
// as a guest left waiting does, until it is lost: it does not wander, and
// hold the night open, for ever.
TEST_F(MonsterTest, ASleepwalkerNobodyCatchesLosesHeartUntilItIsLost) {
  const auto sleeper = GuestIn("G1", 1, ECustomerState::InRoom, -1, "",
                               {TRequestConfig(ERequestKind::Drink, 100.0f, 1.0f)});
  sleeper->StartRequestNow(ERequestKind::Sleepwalk, 0.0f);
  const auto walk = sleeper->GetCurrentRequest();
  ASSERT_NE(walk, nullptr);
  // The request now runs out after 2 seconds, so the 30 frames of 0.1 below are long enough to
  // lose the first heart.
  walk->SetDuration(2.0f);
  const std::int32_t hearts = sleeper->GetPatience()->miLevel;
  for (int i = 0; i < 30 && sleeper->GetPatience()->miLevel == hearts; ++i) {
    walk->Update(0.1f);
    sleeper->Update(0.1f);
  }
  EXPECT_LT(sleeper->GetPatience()->miLevel, hearts) << "a heart lost while it wanders";
  for (int i = 0; i < 3000 && sleeper->GetState() != ECustomerState::Lost; ++i) {
    // Asked for anew in each frame, because the current request may change or be missing by then.
    // The limit of 3000 frames is 300 seconds.
    if (sleeper->GetCurrentRequest()) sleeper->GetCurrentRequest()->Update(0.1f);
    sleeper->Update(0.1f);
  }
  EXPECT_EQ(sleeper->GetState(), ECustomerState::Lost);
}

// Sleepwalking goes back and forth between the floor's two spots, never
// to the one the guest stands on, at 40 units a second.
TEST_F(MonsterTest, ASleepwalkerWandersBetweenItsFloorsSpotsUntilCaught) {
  const auto sleeper = GuestIn("G1", 1, ECustomerState::InRoom, -1, "",
                               {TRequestConfig(ERequestKind::Drink, 100.0f, 1.0f)});
  // Null leaves no spot out; a node given is left out of the result, which is how a sleepwalker
  // avoids the spot it stands on.
  const auto spots = sleeper->FindSleepwalkNodes(nullptr);
  ASSERT_EQ(spots.size(), 2u);
  EXPECT_EQ(spots[0], NodeNamed("Floor01SleepwalkWest"));
  EXPECT_EQ(spots[1], NodeNamed("Floor01SleepwalkEast"));
  EXPECT_EQ(sleeper->FindSleepwalkNodes(spots[0]), std::vector{spots[1]});
  EXPECT_FLOAT_EQ(sleeper->GetSpeed(), 150.0f);

  sleeper->StartRequestNow(ERequestKind::Sleepwalk, 0.0f);
  const auto walk = sleeper->GetCurrentRequest();
  // The first update turns the request into a walk: the guest goes into SpecialAction and its
  // speed drops from 150 to 40.
  walk->Update(0.1f);
  ASSERT_FALSE(walk->IsFinished());
  EXPECT_EQ(sleeper->GetState(), ECustomerState::SpecialAction);
  ASSERT_TRUE(sleeper->IsMoving());
  EXPECT_FLOAT_EQ(sleeper->GetSpeed(), 40.0f);

  const float x = sleeper->GetClip()->GetPosition().x;
  // Ten updates are 1 second, hence 40 units. Which end it heads for is left open, so only the
  // distance counts; the nearer one is 100 units off, so it does not turn round meanwhile.
  for (int i = 0; i < 10; ++i) sleeper->Update(0.1f);
  EXPECT_NEAR(std::fabs(sleeper->GetClip()->GetPosition().x - x), 40.0f, 0.01f);

  std::vector<TCharacter::NodePtr> goals;
  // 240 updates of 0.5 seconds are 120 seconds. Four goals need at most 700 + 800 + 800 units of
  // walking, 57.5 seconds at 40, which leaves about half the time for pauses.
  for (int i = 0; i < 240; ++i) {
    sleeper->Update(0.5f);
    const auto goal = sleeper->GetPath().empty() ? nullptr : sleeper->GetPath().back();
    if (goal && (goals.empty() || goals.back() != goal)) goals.push_back(goal);
  }
  ASSERT_GE(goals.size(), 4u);
  for (std::size_t i = 1; i < goals.size(); ++i) {
    EXPECT_NE(goals[i], goals[i - 1]);
    EXPECT_TRUE(goals[i] == spots[0] || goals[i] == spots[1]);
  }

  // Catching ends the request, sets the hit width to zero, plays the waking action and gives back
  // the speed of 150, all within this call.
  sleeper->OnSleepwalkerCaught();
  EXPECT_TRUE(walk->IsFinished());
  EXPECT_FLOAT_EQ(sleeper->GetHitWidth(), 0.0f);
  EXPECT_EQ(sleeper->GetAction(), ECharacterAction::Special);
  EXPECT_FLOAT_EQ(sleeper->GetSpeed(), 150.0f) << "awake, it walks at its own pace";
  // It has to be over before WalkOut, which returns at once for a guest that stands.
  for (int i = 0; i < 16; ++i) sleeper->Update(0.1f);  // the waking animation
  WalkOut(*sleeper);
  EXPECT_EQ(sleeper->GetCurrentNode(), NodeNamed("Floor01Room01"));
  EXPECT_EQ(sleeper->GetState(), ECustomerState::InRoom);
  EXPECT_EQ(KindOf(sleeper->GetCurrentRequest()), ERequestKind::Drink);

  lines.clear();
  sleeper->OnSleepwalkerCaught();
  EXPECT_EQ(Traced("NotitySleepwalkerCatched - but Im awake!"), 1);
  EXPECT_EQ(sleeper->GetState(), ECustomerState::InRoom);
}

TEST_F(MonsterTest, ASleepwalkRequestWithoutTwoSpotsOnTheFloorCancelsItself) {
  const auto sleeper = GuestIn("G4", 4, ECustomerState::InRoom, -1, "",
                               {TRequestConfig(ERequestKind::Drink, 100.0f, 1.0f)});
  EXPECT_EQ(sleeper->FindSleepwalkNodes(nullptr).size(), 1u)
      << "a name that merely looks alike is no spot";
  sleeper->StartRequestNow(ERequestKind::Sleepwalk, 0.0f);
  const auto walk = sleeper->GetCurrentRequest();
  // The first update finds a single spot, and going back and forth takes two. The request ends
  // itself, the guest stays in its room and the queued drink moves up.
  walk->Update(0.1f);
  EXPECT_TRUE(walk->IsFinished());
  EXPECT_EQ(Traced("Cannot sleepwalk - nodes not found on my floor."), 1);
  EXPECT_EQ(sleeper->GetState(), ECustomerState::InRoom);
  EXPECT_EQ(KindOf(sleeper->GetCurrentRequest()), ERequestKind::Drink) << "the next one follows";
  EXPECT_FALSE(sleeper->IsMoving());
}

// A Frankenstein waiting at its door holds up every guest walking past it
// until its request is over.
TEST_F(MonsterTest, AFrankensteinAtItsDoorHoldsUpThePassersBy) {
  const auto frank = GuestIn("G3", 3, ECustomerState::Request, ERequestKind::Drink, "Frankenstein");
  ASSERT_EQ(frank->GetNextNode(), NodeNamed("Floor01Room03"));
  const auto walker = GuestIn("G1", 1, ECustomerState::GoingToRoom, -1);
  const auto other = GuestIn("G2", 2, ECustomerState::GoingToRoom, -1);
  // Both routes lead past x 500, the door of room 3, where the Frankenstein waits: 400 units for
  // the one, 200 for the other, under 3 seconds at 150.
  walker->MoveTo(NodeNamed("Floor01SleepwalkEast"), nullptr);
  other->MoveTo(NodeNamed("Floor01SleepwalkEast"), nullptr);
  for (int i = 0; i < 100 && !(walker->IsPaused() && other->IsPaused()); ++i) {
    walker->Update(0.1f);
    other->Update(0.1f);
  }
  ASSERT_TRUE(walker->IsPaused());
  EXPECT_EQ(walker->GetPassByPartner(), frank);
  EXPECT_EQ(frank->GetWaitingCount(), 2);
  EXPECT_EQ(frank->GetAction(), ECharacterAction::Special);
  const float x = walker->GetClip()->GetPosition().x;
  EXPECT_FLOAT_EQ(x, 500.0f);
  // Two seconds in which a free walker would have covered 300 units.
  for (int i = 0; i < 20; ++i) walker->Update(0.1f);
  EXPECT_FLOAT_EQ(walker->GetClip()->GetPosition().x, x);
  EXPECT_EQ(walker->GetAction(), ECharacterAction::Idle);

  // One of them gives up: it no longer waits.
  other->SetState(ECustomerState::Lost);
  EXPECT_EQ(frank->GetWaitingCount(), 1);

  // Outside Request the Frankenstein is no longer found by CollectRequestingCustomers, and the
  // walker goes on at its next update.
  frank->SetState(ECustomerState::Leaving);
  walker->Update(0.1f);
  EXPECT_FALSE(walker->IsPaused());
  EXPECT_EQ(walker->GetPassByPartner(), nullptr);
  WalkOut(*walker);
  EXPECT_EQ(walker->GetCurrentNode(), NodeNamed("Floor01SleepwalkEast"));

  // Only a Frankenstein counts the guests held up before it.
  lines.clear();
  // Here the walker is the one notified, and it is no Frankenstein: the call is traced and the
  // count stays at zero.
  walker->NotifyPassBy(frank);
  EXPECT_EQ(walker->GetWaitingCount(), 0);
  EXPECT_EQ(Traced("WFT? I'm not a frankenstein."), 1);
}

TEST_F(MonsterTest, OnlyAGuestInOrAtItsRoomWithAnOrdinaryRequestMayBeDisturbed) {
  // A kind of -1 stands for no request. That suits a guest in its room or leaving, but in the
  // Request state there has to be a request, and an ordinary one.
  struct Case {
    ECustomerState::TYPE state;
    std::int32_t kind;
    bool disturbable;
  } cases[] = {
      {ECustomerState::InRoom, -1, true},
      {ECustomerState::Leaving, -1, true},
      {ECustomerState::Request, ERequestKind::Drink, true},
      {ECustomerState::Request, ERequestKind::Yeti, true},
      {ECustomerState::Request, -1, false},
      {ECustomerState::Request, ERequestKind::Granny, false},
      {ECustomerState::Request, ERequestKind::Flasher, false},
      {ECustomerState::Request, ERequestKind::IgorMess, false},
      {ECustomerState::Request, ERequestKind::IgorPool, false},
      {ECustomerState::GoingToRoom, -1, false},
      {ECustomerState::SpecialAction, ERequestKind::Sleepwalk, false},
      {ECustomerState::Flasher, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << ", kind " << c.kind);
    const auto guest = GuestIn("G1", 1, c.state, c.kind);
    EXPECT_EQ(guest->CanBeDisturbed(), c.disturbable);
  }
}

// The old lady and a wake-up call shown outside make patience run twice
// as fast; the change is traced once.
TEST_F(MonsterTest, PatienceRunsAtDoubleSpeedWhileTheGuestIsAnnoyed) {
  const auto guest = GuestIn("G1", 1, ECustomerState::Request, ERequestKind::Drink);
  EXPECT_FLOAT_EQ(guest->GetCurrentRequest()->GetSpeed(), 1.0f);
  lines.clear();
  // The visit makes the Granny request the current one and sets the new speed itself, with no call
  // of UpdateRequestSpeed here.
  guest->OnGrannyVisit();
  EXPECT_EQ(KindOf(guest->GetCurrentRequest()), ERequestKind::Granny);
  EXPECT_FLOAT_EQ(guest->GetCurrentRequest()->GetSpeed(), 2.0f);
  EXPECT_EQ(Traced("Settiing multipler to 2.00"), 1);
  guest->UpdateRequestSpeed();
  EXPECT_EQ(Traced("Settiing multipler to"), 1) << "no trace while the speed stays";
  const auto granny = guest->GetCurrentRequest();
  const float left = granny->GetDelayLeft();
  // 0.1 seconds at double speed take 0.2 off the delay.
  granny->Update(0.1f);
  EXPECT_NEAR(granny->GetDelayLeft(), left - 0.2f, 1e-4f);

  const auto sleeper = GuestIn("G2", 2, ECustomerState::InRoom, ERequestKind::WakeUp);
  const auto meter = sleeper->GetPatience()->GetClip();
  ASSERT_NE(meter, nullptr);
  // With the meter hidden the wake-up call has not been shown outside yet, so it does not count as
  // an annoyance.
  meter->SetVisible(false);
  sleeper->UpdateRequestSpeed();
  EXPECT_FLOAT_EQ(sleeper->GetCurrentRequest()->GetSpeed(), 1.0f) << "asleep behind its door";
  // Showing the request works the speed out again by itself, so the test reads 2 without asking
  // for an update.
  sleeper->ShowRequestOutside();
  EXPECT_FLOAT_EQ(sleeper->GetCurrentRequest()->GetSpeed(), 2.0f);
}

}  // namespace
