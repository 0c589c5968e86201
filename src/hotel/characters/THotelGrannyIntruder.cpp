/*
 * Runs timed visits across a single floor. Update counts down a random wait, ChooseRoute picks two
 * off-screen nodes joined by a path, and the walk reports the nodes it reaches to OnNodeReached,
 * which may halt it at a room. Act sends her on from that halt to the end node, and OnWalkEnd
 * clears the nodes so that the next wait can run. mStopNode marks a visit from its start to its
 * end, while mbBusy holds the timer back.
 */
#include "hotel/characters/THotelGrannyIntruder.h"

#include "hotel/building/THotelRoom.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/core/IGame.h"
#include "hotel/core/IShiftServices.h"
#include "hotel/core/config/THotelConfigs.h"

#include "app/core/Random.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/TGraph.h"
#include "menu/TGameBase.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// A text shorter than the prefix compares unequal, so it simply fails the test.
bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

std::shared_ptr<THotelGrannyIntruder> THotelGrannyIntruder::Create(
    const std::shared_ptr<IGame>& game, const ClipPtr& clip) {
  auto granny = std::make_shared<THotelGrannyIntruder>();
  if (!granny->Init(granny, game, clip)) return nullptr;
  return granny;
}

bool THotelGrannyIntruder::Init(const std::weak_ptr<TCharacter>& self,
                                const std::weak_ptr<IGame>& game, const ClipPtr& clip) {
  if (!THotelIntruder::Init(self, game, clip, nullptr)) return false;
  // Must follow the base Init, which sets the configuration that the time limits are read from.
  DrawTimer();
  mbBusy = mbStayAway = mbSwallowArrival = false;
  return true;
}

std::shared_ptr<THotelGrannyIntruderConfig> THotelGrannyIntruder::GrannyConfig() const {
  return std::dynamic_pointer_cast<THotelGrannyIntruderConfig>(GetConfig());
}

void THotelGrannyIntruder::DrawTimer() {
  const std::shared_ptr<THotelIntruderConfig> config = GetIntruderConfig();
  const float low = config ? config->mfMinTime : 15.0f;
  const float high = config ? config->mfMaxTime : 20.0f;
  // Scales the random number linearly between the limits: with 15 and 20, a draw of 0 gives 15
  // seconds, 16383 gives 17.5 and 32766 gives 20.
  mfTimer = low + (static_cast<float>(Kit::RuntimeRand15()) / 32766.0f) * (high - low);
}

void THotelGrannyIntruder::Update(const float dt, float timeLeft) {
  TCharacter::Update(dt);
  if (IsMoving() || mbBusy) return;
  mfTimer -= dt;
  if (mfTimer >= 0.0f || !GetClip()) return;
  DrawTimer();
  if (mStopNode) return;
  // The time is tested first, so no route is searched for once the shift is nearly over.
  if (timeLeft <= TunedOr(GetIntruderConfig()).mfLastVisitSeconds || !ChooseRoute()) {
    // Too late in the shift, or no way across her floor: she stays away.
    mbBusy = mbStayAway = true;
    return;
  }
  const std::shared_ptr<IGame> game = GetGame();
  if (const std::shared_ptr<TGameBase> screen = game ? game->GetOwner() : nullptr)
    screen->PlaySound("SOUND_GM_EVENT_GRANNY");
  // Set before she moves, so that the visit counts as running from its first step; OnNodeReached
  // later replaces it with the node of the room she stops at.
  mStopNode = mStartNode;
  PlaceAtNode(mStartNode);
  MoveTo(mEndNode, [this] { OnWalkEnd(); });
}

// Without a scene all bits are set, so the mask excludes no group.
std::uint32_t THotelGrannyIntruder::GroupMask() const {
  const std::shared_ptr<IGame> game = GetGame();
  const std::shared_ptr<TGameBase> owner = game ? game->GetOwner() : nullptr;
  const std::shared_ptr<Kit::Scene> scene = owner ? owner->GetScene() : nullptr;
  return scene ? static_cast<std::uint32_t>(scene->mGroupMask) : 0xffffffffu;
}

// The start, the end and the annoy count are written only after all checks have passed; a failed
// search leaves them as they were.
bool THotelGrannyIntruder::ChooseRoute() {
  const ClipPtr clip = GetClip();
  const std::shared_ptr<Kit::Scene> scene = clip ? clip->GetScene() : nullptr;
  if (!scene || scene->mGraphs.empty()) return false;
  const std::shared_ptr<THotelGrannyIntruderConfig> config = GrannyConfig();
  char floor[16];
  std::snprintf(floor, sizeof floor, "Floor%02d", config ? static_cast<int>(config->miFloor) : 0);
  const std::string floorName = floor;
  const std::uint32_t mask = GroupMask();
  const Kit::TGraph& graph = scene->mGraphs.front();

  std::vector<NodePtr> spots;
  graph.CollectNodesNamed(spots, "Offscreen", mask);
  std::erase_if(spots, [&](const NodePtr& node) { return !StartsWith(node->mName, floorName); });
  // Shuffles the spots, so the first two are a random pair in random order and she may cross the
  // floor in either direction.
  for (std::size_t i = spots.size(); i > 1; --i)
    std::swap(spots[i - 1], spots[static_cast<std::size_t>(std::rand()) % i]);
  if (spots.size() < 2) return false;

  std::vector<NodePtr> path;
  graph.FindPath(path, spots[0], spots[1], mask);
  if (path.empty()) return false;
  // A path may join two spots of one floor by way of another floor; such a detour is refused.
  for (const NodePtr& node : path)
    if (!StartsWith(node->mName, floorName)) return false;

  SetNodeReachedCallback([this](const std::shared_ptr<TCharacter>&, const NodePtr&,
                                const NodePtr& reached,
                                const NodePtr&) { return OnNodeReached(reached); });
  mStartNode = spots[0];
  mEndNode = spots[1];
  miAnnoyCount = 0;
  return true;
}

bool THotelGrannyIntruder::OnNodeReached(const NodePtr& node) {
  const std::shared_ptr<IShiftServices> shift = GetShift();
  // The count is reset for each route, so one visit annoys at most one guest.
  if (miAnnoyCount < 1 && shift) {
    const std::shared_ptr<THotelRoom> room = shift->FindRoomByDefName(node);
    const auto guest =
        room ? std::dynamic_pointer_cast<THotelCustomer>(room->GetCustomer()) : nullptr;
    if (guest && guest->GetState() == ECustomerState::Request) {
      FaceNode(room->GetCustomerSlot());
      SetAction(ECharacterAction::Hit, ECharacterAction::None);
      mbBusy = true;
      mStopNode = node;
      // Makes the next OnWalkEnd clear just this flag. Without it, the end of the interrupted walk
      // would wipe the stop and end nodes that Act needs to send her on.
      mbSwallowArrival = true;
      guest->OnGrannyVisit();
      ++miAnnoyCount;
      return false;
    }
  }
  // Her exit ends the visit; the walk stops there too, so that she is not
  // left showing her walk while standing.
  if (node == mEndNode) {
    OnWalkEnd();
    return false;
  }
  return true;
}

void THotelGrannyIntruder::OnWalkEnd() {
  if (mbSwallowArrival) {
    mbSwallowArrival = false;
    return;
  }
  mStartNode.reset();
  mStopNode.reset();
  mEndNode.reset();
  mbBusy = false;
  Stop();
}

// A hold is kept for good once she stays away, and for as long as she stands at a stop. In the
// other cases, walking or between visits, it is lifted.
void THotelGrannyIntruder::Restart() { mbBusy = mbStayAway || (mStopNode && !IsMoving()); }

void THotelGrannyIntruder::Act() {
  // Ignored between visits and while she walks, so a second call during her way out changes
  // nothing.
  if (!mStopNode || IsMoving()) return;
  const std::shared_ptr<IShiftServices> shift = GetShift();
  const std::shared_ptr<THotelRoom> room = shift ? shift->FindRoomByDefName(mStopNode) : nullptr;
  // The guest is told only if the doors are open; she leaves in either case. mbBusy is not touched
  // here and, if set, lasts until OnWalkEnd.
  if (room && room->AreDoorsOpen())
    if (const auto guest = std::dynamic_pointer_cast<THotelCustomer>(room->GetCustomer()))
      guest->OnGrannyGone();
  SetAction(ECharacterAction::Idle, ECharacterAction::None);
  MoveTo(mEndNode, [this] { OnWalkEnd(); });
}
