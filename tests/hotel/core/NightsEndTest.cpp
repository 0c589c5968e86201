// Every night of the first hotel ends, whatever the player does: three
// careless players each play every stage to its results, run without a
// display through the shift's own pointer input, and the game time the
// night ran past its clock is printed; a night nobody is served in ends
// within 45 seconds of its clock, and one played well within 20.
//
// The careless players: one serves nobody; one rooms the guests and serves
// only the first thing each asks for in its room; one rooms the guests,
// catches every cat it can and keeps carrying it. Each skips the first
// night's tutorial, as a newcomer in a hurry does, and acts once a second
// at most, only while its keeper stands idle.
#include "support/GameLevelData.h"
#include "support/HeadlessShift.h"

#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/sVar.h"
#include "hotel/building/RequestKinds.h"
#include "hotel/building/TItem.h"
#include "hotel/building/TLuggage.h"
#include "hotel/building/TLuggageStore.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/building/TRequest.h"
#include "hotel/characters/THotelCatIntruder.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/characters/THotelPlayer.h"
#include "hotel/characters/THotelTrap.h"
#include "hotel/core/GameplayLog.h"
#include "hotel/core/THotelImpl.h"
#include "hotel/core/TTutorial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr float kFrame = 0.1f;
constexpr float kThinkSeconds = 1.0f;
constexpr float kLongestOverrun = 45.0f;
constexpr float kPlayedWellOverrun = 20.0f;

enum class Play { ServesNobody, FirstRequestOnly, KeepsTheCat, ServesEveryone };

const char* Named(const Play who) {
  switch (who) {
    case Play::ServesNobody:
      return "serves nobody";
    case Play::FirstRequestOnly:
      return "first request only";
    case Play::KeepsTheCat:
      return "keeps the cat";
    case Play::ServesEveryone:
      return "serves everyone";
  }
  return "";
}

// The shelf a kind of item is taken from; empty for what no shelf holds.
std::string ShelfOf(const std::int32_t kind) {
  static const std::map<std::int32_t, std::string> shelves = {
      {ERequestKind::Potion, "PotionDef"}, {ERequestKind::Drink, "DrinkDef"},
      {ERequestKind::Food, "FoodDef"},     {ERequestKind::Book, "BookDef"},
      {ERequestKind::Gift, "GiftDef"},     {ERequestKind::Perfume, "PerfumeDef"},
      {ERequestKind::Charm, "CharmDef"}};
  const auto found = shelves.find(kind);
  return found == shelves.end() ? std::string() : found->second;
}

std::string RoomDef(const int number) {
  char name[16];
  std::snprintf(name, sizeof name, "Room%02dDef", number);
  return name;
}

class NightPlayer {
 public:
  NightPlayer(KitTest::HeadlessShift& night, const Play who)
      : mNight(night), mShift(night.Shift()), mWho(who) {}

  // One frame of play and, now and then, what this player does.
  void Frame() {
    mNight.Step(kFrame);
    mNight.Draw();
    Tally();
    if (const auto tutorial = mShift.GetTutorial(); tutorial && tutorial->HasCurrentStep())
      tutorial->Skip();
    mThink -= kFrame;
    if (mThink > 0.0f || mWho == Play::ServesNobody) return;
    if (mShift.GetState() != EHotelState::Play || !Idle()) return;
    mThink = mWho == Play::ServesEveryone ? kFrame : kThinkSeconds;
    if (RoomAGuest()) return;
    if (mWho == Play::FirstRequestOnly) ServeARequest(true);
    if (mWho == Play::ServesEveryone && !CatchASleepwalker() && !ClearATrap()) ServeARequest(false);
    if (mWho == Play::KeepsTheCat) CatchACat();
  }

  int Served() const { return mServedGuests; }
  int Lost() const { return mLostGuests; }

 private:
  // Each guest counted once, as it is served or lost, by its clip's name,
  // which no other guest of the night takes.
  void Tally() {
    for (const auto& guest : mShift.GetCustomers()) {
      const int state = guest->GetState();
      if ((state != ECustomerState::Served && state != ECustomerState::Lost) || !guest->GetClip())
        continue;
      if (!mEnded.insert(guest->GetClip()->GetName()).second) continue;
      ++(state == ECustomerState::Served ? mServedGuests : mLostGuests);
    }
  }

  bool Idle() const {
    const auto player = mShift.GetPlayer();
    return player && !player->IsMoving() && mShift.GetActionQueue()->empty();
  }

  // The first point of a small square around (cx, cy) that `hit` takes.
  static bool Find(const float cx, const float cy, const std::function<bool(int, int)>& hit, int& x,
                   int& y) {
    for (int dy = 0; dy <= 120; dy += 4)
      for (int dx = -24; dx <= 24; dx += 8) {
        x = static_cast<int>(cx) + dx;
        y = static_cast<int>(cy) - dy;
        if (hit(x, y)) return true;
      }
    return false;
  }

  void Click(const int x, const int y) {
    mShift.OnDrag(x, y);
    mShift.OnPress(x, y);
    mShift.OnRelease(x, y, 0);
  }

  bool RoomAGuest() {
    std::shared_ptr<THotelRoom> free;
    for (const auto& [number, room] : mShift.GetRooms())
      if (room && !room->GetCustomer() && !free) free = room;
    if (!free) return false;
    for (const auto& guest : mShift.GetCustomers()) {
      if (guest->GetState() != ECustomerState::InReception || guest->GetRoomShared() ||
          guest->IsMoving())
        continue;
      const Kit::KitVector2 feet = guest->GetClip()->GetWorldPosition();
      int x = 0, y = 0;
      const bool grabbed = Find(
          feet.x, feet.y,
          [&](int px, int py) {
            mShift.OnDrag(px, py);
            return mShift.OnPress(px, py) && mShift.GetDraggedGuest() == guest;
          },
          x, y);
      if (!grabbed) continue;
      const Kit::KitVector2 door = free->GetDefinitionClip()->GetWorldPosition();
      const int dropX = static_cast<int>(door.x) + 38;
      const int dropY = static_cast<int>(door.y) + 67;
      mShift.OnDrag(dropX, dropY);
      mShift.OnRelease(dropX, dropY, 0);
      return true;
    }
    return false;
  }

  bool TakeLuggage(const std::shared_ptr<THotelCustomer>& guest) {
    const auto place = guest->GetLuggageShared();
    const auto luggage = place ? place->mLuggage : nullptr;
    if (!luggage || !luggage->GetIconClip() || luggage->CountWaiting() == 0) return false;
    const Kit::KitVector2 at = luggage->GetIconClip()->GetWorldPosition();
    int x = 0, y = 0;
    if (!Find(
            at.x, at.y + 40.0f, [&](int px, int py) { return luggage->HitTest(px, py); }, x, y))
      return false;
    Click(x, y);
    return true;
  }

  bool Catch(const std::shared_ptr<THotelCatIntruder>& cat) {
    if (!cat || cat->IsCaught() || cat->IsVanished() || cat->IsMoving() || !cat->GetClip())
      return false;
    const auto player = mShift.GetPlayer();
    if (!player->HasFreeSlot()) return false;
    const Kit::KitVector2 feet = cat->GetClip()->GetWorldPosition();
    int x = 0, y = 0;
    if (!Find(
            feet.x, feet.y, [&](int px, int py) { return cat->HitTest(px, py); }, x, y))
      return false;
    Click(x, y);
    return true;
  }

  bool Carries(const std::int32_t kind) const { return mShift.GetPlayer()->HasKind(kind); }

  // A request shown in its room is served: what it needs is fetched first,
  // then the room is clicked. With `firstOnly` only each guest's first
  // request is, once; else every request, the laundry too, which is
  // fetched at the door and handed in at the basket.
  void ServeARequest(const bool firstOnly) {
    const auto player = mShift.GetPlayer();
    const bool laundry = Carries(ERequestKind::Laundry) || Carries(ERequestKind::LaundrySpecial);
    if (!firstOnly && laundry && (!player->HasFreeSlot() || !LaundryWaits())) {
      mShift.QueueAction("LaundryDef", {}, nullptr);
      return;
    }
    std::vector<std::shared_ptr<THotelCustomer>> guests(mShift.GetCustomers().begin(),
                                                        mShift.GetCustomers().end());
    // The guest whose patience runs out first is served first.
    std::stable_sort(guests.begin(), guests.end(), [](const auto& a, const auto& b) {
      const auto ra = a->GetCurrentRequest(), rb = b->GetCurrentRequest();
      const float ta = ra && !ra->IsFinished() ? ra->GetTimeLeft() : 1e9f;
      const float tb = rb && !rb->IsFinished() ? rb->GetTimeLeft() : 1e9f;
      return ta < tb;
    });
    for (const auto& guest : guests) {
      const auto request = guest->GetCurrentRequest();
      const auto room = guest->GetRoomShared();
      if (!request || request->IsFinished() || !room) continue;
      const std::int32_t kind = KindOf(request);
      const bool isLaundry = kind == ERequestKind::Laundry || kind == ERequestKind::LaundrySpecial;
      if (Unservable(kind)) continue;
      if (isLaundry && (firstOnly || !player->HasFreeSlot())) continue;
      if (!isLaundry && guest->GetState() != ECustomerState::Request) continue;
      if (firstOnly) {
        const auto first = mFirstRequest.emplace(guest.get(), request.get()).first->second;
        if (first != request.get() || mServed.count(guest.get())) continue;
      }
      const auto item = request->GetItem();
      const bool carried = kind == ERequestKind::Luggage || kind == ERequestKind::Cat
                               ? player->HasItem(item)
                               : ShelfOf(kind).empty() || Carries(kind);
      if (!carried) {
        if (!player->HasFreeSlot()) continue;
        if (kind == ERequestKind::Luggage && TakeLuggage(guest)) return;
        if (kind == ERequestKind::Cat && Catch(guest->GetCat())) return;
        if (!ShelfOf(kind).empty()) {
          mShift.QueueAction(ShelfOf(kind), {}, nullptr);
          return;
        }
        continue;
      }
      for (const auto& [number, each] : mShift.GetRooms())
        if (each == room) mShift.QueueAction(RoomDef(number), {}, nullptr);
      mServed.insert(guest.get());
      return;
    }
    // Hands full of what nobody asks for: the bin.
    if (!firstOnly && !player->HasFreeSlot()) mShift.QueueAction("TrashDef", {}, nullptr);
  }

  // Nothing the keeper brings ends these: they end with what caused them
  // (a trap the servant clears, an intruder, the sleepwalk caught).
  static bool Unservable(const std::int32_t kind) {
    return kind == ERequestKind::Reception || kind == ERequestKind::Trap ||
           kind == ERequestKind::GrannyAnnoy || kind == ERequestKind::VelvioAnnoy ||
           kind == ERequestKind::DevilAnnoy || kind == ERequestKind::Sleepwalk;
  }

  // A laid trap is pressed, once, so that the servant comes to clear it.
  bool ClearATrap() {
    // A trap cleared is laid again later: pressed once each time.
    for (const auto& trap : mShift.GetTraps())
      if (trap && (!trap->IsBusy() || trap->IsReleasing())) mPressedTraps.erase(trap.get());
    for (const auto& trap : mShift.GetTraps()) {
      if (!trap || !trap->IsBusy() || trap->IsReleasing() || !trap->GetRun() ||
          !trap->GetRun()->IsVisible() || !trap->GetClip() || mPressedTraps.count(trap.get()))
        continue;
      const Kit::KitVector2 at = trap->GetClip()->GetWorldPosition();
      int x = 0, y = 0;
      if (!Find(
              at.x, at.y + 40.0f,
              [&](int px, int py) {
                return trap->HitTest(static_cast<float>(px), static_cast<float>(py));
              },
              x, y))
        continue;
      Click(x, y);
      mPressedTraps.insert(trap.get());
      return true;
    }
    return false;
  }

  bool CatchASleepwalker() {
    for (const auto& guest : mShift.GetCustomers()) {
      if (guest->GetState() != ECustomerState::SpecialAction || !guest->GetClip()) continue;
      const Kit::KitVector2 feet = guest->GetClip()->GetWorldPosition();
      int x = 0, y = 0;
      if (!Find(
              feet.x, feet.y, [&](int px, int py) { return guest->HitTest(px, py); }, x, y))
        continue;
      Click(x, y);
      return true;
    }
    return false;
  }

  bool LaundryWaits() const {
    for (const auto& guest : mShift.GetCustomers()) {
      const std::int32_t kind = KindOf(guest->GetCurrentRequest());
      if ((kind == ERequestKind::Laundry || kind == ERequestKind::LaundrySpecial) &&
          !guest->GetCurrentRequest()->IsFinished() && guest->GetRoomShared())
        return true;
    }
    return false;
  }

  void CatchACat() {
    for (const auto& guest : mShift.GetCustomers())
      if (guest->GetCat() && guest->GetCat()->IsRoaming() && Catch(guest->GetCat())) return;
  }

  KitTest::HeadlessShift& mNight;
  THotelImpl& mShift;
  Play mWho;
  float mThink = 0.0f;
  std::map<const void*, const void*> mFirstRequest;
  std::set<const void*> mServed;
  std::set<const void*> mPressedTraps;
  std::set<std::string> mEnded;
  int mServedGuests = 0;
  int mLostGuests = 0;
};

struct Overrun {
  bool reached = false;
  float clock = 0.0f;
  float pastClock = 0.0f;
  int served = 0;
  int lost = 0;
};

// The stage played on the night given by the player, changed by `edit`
// when one is given.
Overrun PlayTheNight(KitTest::HeadlessShift& night, const int stage, const Play who,
                     const KitTest::HeadlessShift::LevelEdit& edit = {}, const int level = 0) {
  std::srand(static_cast<unsigned>(17 + stage));
  std::string why;
  Overrun result;
  if (!night.Open(KIT_GAMEDATA_DIR, level, stage, edit, why)) {
    ADD_FAILURE() << "level " << level << " stage " << stage << ": " << why;
    return result;
  }
  result.clock = night.TimeLeft();
  NightPlayer player(night, who);
  const float limit = result.clock + 10.0f * kLongestOverrun;
  for (float played = 0.0f; !night.ResultsReached() && played < limit; played += kFrame)
    player.Frame();
  result.reached = night.ResultsReached();
  result.pastClock = -night.TimeLeft();
  result.served = player.Served();
  result.lost = player.Lost();
  return result;
}

class NightsEndTest : public ::testing::TestWithParam<int> {};

TEST_P(NightsEndTest, EveryCarelessPlayerReachesTheResults) {
  const int stage = GetParam();
  for (const Play who : {Play::ServesNobody, Play::FirstRequestOnly, Play::KeepsTheCat}) {
    const auto start = std::chrono::steady_clock::now();
    KitTest::HeadlessShift shift;
    const Overrun night = PlayTheNight(shift, stage, who);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("stage %2d  %-20s clock %5.0f s  past the clock %6.1f s  (%.1f s of wall time)\n",
                stage, Named(who), night.clock, night.pastClock, wall);
    EXPECT_TRUE(night.reached) << "stage " << stage << ", " << Named(who) << ": no results, "
                               << night.pastClock << " s past the clock";
    // Unserved, every guest is lost within its patience; the others' nights
    // last as long as the guests they half served take to give up, which the
    // balance table reports.
    if (who == Play::ServesNobody) {
      EXPECT_LE(night.pastClock, kLongestOverrun) << "stage " << stage << ", " << Named(who);
    }
  }
}

// A night played well: the keeper rooms every guest and serves each
// request as soon as it shows, the guest whose patience runs out first
// first, one order at a time; he presses a laid trap for the servant and
// wakes a sleepwalker. Its results come within 20 seconds of its clock.
TEST_P(NightsEndTest, ANightPlayedWellEndsSoonAfterItsClock) {
  const int stage = GetParam();
  KitTest::HeadlessShift shift;
  const Overrun night = PlayTheNight(shift, stage, Play::ServesEveryone);
  std::printf(
      "stage %2d  %-20s clock %5.0f s  past the clock %6.1f s  points %d  served %d  lost %d\n",
      stage, Named(Play::ServesEveryone), night.clock, night.pastClock, shift.Points(),
      night.served, night.lost);
  EXPECT_TRUE(night.reached) << "stage " << stage << ": no results, " << night.pastClock
                             << " s past the clock";
  EXPECT_LE(night.pastClock, kPlayedWellOverrun) << "stage " << stage;
}

// The later hotels' nights end as the first one's do: unserved within 45
// seconds of the clock, and played well; how long past the clock the
// latter runs is printed for the balance table.
class LaterHotelsEndTest : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(LaterHotelsEndTest, UnservedOrServedThroughoutEachNightReachesItsResults) {
  const auto [level, stage] = GetParam();
  for (const Play who : {Play::ServesNobody, Play::ServesEveryone}) {
    KitTest::HeadlessShift shift;
    const Overrun night = PlayTheNight(shift, stage, who, {}, level);
    std::printf(
        "level %d stage %2d  %-20s clock %5.0f s  past the clock %6.1f s  points %d  served %d  "
        "lost %d\n",
        level, stage, Named(who), night.clock, night.pastClock, shift.Points(), night.served,
        night.lost);
    EXPECT_TRUE(night.reached) << Named(who) << ": no results";
    if (who == Play::ServesNobody) {
      EXPECT_LE(night.pastClock, kLongestOverrun);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(LaterHotels, LaterHotelsEndTest,
                         ::testing::Combine(::testing::Range(1, 5),
                                            ::testing::Range(0, KitTest::kEndlessStage)),
                         [](const auto& info) {
                           return "Level" + std::to_string(std::get<0>(info.param)) + "Stage" +
                                  std::to_string(std::get<1>(info.param));
                         });

// The gameplay log of a played night: the first night's goals lowered so
// that the careless player reaches both, each milestone is one line, in
// the order it happened, each stamped with a time that never goes back.
TEST(NightsLogTest, APlayedNightLogsEachMilestoneOnceWithItsTime) {
  const auto lowerGoals = [](Kit::Scene& scene, std::string& why) {
    const auto config = scene.mVars.find("Level00Cfg");
    if (config == scene.mVars.end() || !config->second->mSubVars) {
      why = "no Level00Cfg";
      return false;
    }
    for (Kit::sNamedSubVar& value : *config->second->mSubVars) {
      if (value.mName == "GoalPoints") value.mValue = "10";
      if (value.mName == "ExpertPoints") value.mValue = "20";
    }
    return true;
  };
  KitTest::HeadlessShift night;
  const Overrun played = PlayTheNight(night, 0, Play::FirstRequestOnly, lowerGoals);
  ASSERT_TRUE(played.reached);

  std::ifstream log(GameplayLogPath());
  ASSERT_TRUE(log) << GameplayLogPath();
  std::vector<std::string> messages;
  std::uint32_t last = 0;
  for (std::string line; std::getline(log, line);) {
    unsigned minutes = 0, seconds = 0, hundredths = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "[%u:%2u.%2u]", &minutes, &seconds, &hundredths), 3)
        << line;
    const std::size_t text = line.find("]: : ");
    ASSERT_NE(text, std::string::npos) << line;
    const std::uint32_t at = (minutes * 60u + seconds) * 100u + hundredths;
    EXPECT_GE(at, last) << line;
    last = at;
    messages.push_back(line.substr(text + 5));
  }
  // Nobody presses Skip in this night, so only the goals are logged.
  EXPECT_EQ(messages, (std::vector<std::string>{" \tGoal Reached!", " \tExpert Reached!"}));
}

INSTANTIATE_TEST_SUITE_P(FirstHotel, NightsEndTest, ::testing::Range(0, KitTest::kEndlessStage),
                         [](const auto& info) { return "Stage" + std::to_string(info.param); });

}  // namespace
