// The sleepwalker: a guest whose Sleepwalk request shows wanders from spot
// to spot of its floor at a slow pace until the player's character catches
// it; then it wakes, walks back to its room and goes in.
#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/building/TRequest.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/core/config/THotelConfigs.h"

#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/TGraph.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// "Floor%02dSleepwalk": the part of a spot's name that places it.
constexpr std::size_t kSpotPrefixLength = 16;

}  // namespace

std::vector<THotelCustomer::NodePtr> THotelCustomer::FindSleepwalkNodes(
    const NodePtr& exclude) const {
  std::vector<NodePtr> spots;
  const std::shared_ptr<THotelRoom> room = GetRoomShared();
  const ClipPtr clip = GetClip();
  const std::shared_ptr<Kit::Scene> scene = clip ? clip->GetScene() : nullptr;
  if (!room || !scene || scene->mGraphs.empty()) return spots;
  char prefix[32];
  std::snprintf(prefix, sizeof prefix, "Floor%02dSleepwalk",
                static_cast<int>(room->GetFloorNumber()));
  std::string start = prefix;
  start.resize(std::min(start.size(), kSpotPrefixLength));
  const auto mask = static_cast<std::uint32_t>(scene->mGroupMask);
  for (const NodePtr& node : scene->mGraphs.front().GetNodes())
    if (node && node != exclude && node->mName.compare(0, start.size(), start) == 0 &&
        (node->mGroups & mask) != 0)
      spots.push_back(node);
  return spots;
}

void THotelCustomer::SleepwalkStep(const NodePtr& previous) {
  const std::vector<NodePtr> spots = FindSleepwalkNodes(previous);
  if (spots.empty()) return;
  const NodePtr next = spots[static_cast<std::size_t>(std::rand()) % spots.size()];
  const std::weak_ptr<THotelCustomer> weak = GetSharedThis();
  MoveCharacterTo(GetSelf(), next, [weak, next] {
    if (const auto guest = weak.lock()) guest->SleepwalkStep(next);
  });
}

float THotelCustomer::GetSpeed() const {
  if (meState == ECustomerState::SpecialAction && CurrentRequestKind() == ERequestKind::Sleepwalk)
    return TunedOr(GetHotelConfig()).mfSleepwalkSpeed;
  return TCustomer::GetSpeed();
}

void THotelCustomer::OnSleepwalkerCaught() {
  if (meState != ECustomerState::SpecialAction || CurrentRequestKind() != ERequestKind::Sleepwalk) {
    TraceAs(3, "NotitySleepwalkerCatched - but Im awake!");
    return;
  }
  ClearHitMaps();
  CancelCurrent(false, true);
  const std::shared_ptr<THotelRoom> room = GetRoomShared();
  const NodePtr home = room ? room->GetDefinitionShared() : nullptr;
  Pause();
  SetAction(ECharacterAction::Special, ECharacterAction::None);
  // Woken: the start, then the walk home, then into the room and on to the
  // next request.
  const std::weak_ptr<THotelCustomer> weak = GetSharedThis();
  PlayAnimationThen(GetAnimationClip(), [weak, home] {
    const auto guest = weak.lock();
    if (!guest) return;
    guest->MoveCharacterTo(guest, home, [weak] {
      const auto walker = weak.lock();
      if (!walker) return;
      walker->EnterRoom([weak] {
        if (const auto back = weak.lock()) back->ShowNextRequest();
      });
    });
  });
}
