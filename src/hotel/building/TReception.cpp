/*
 * Runs a desk's queue: it collects the desk's places from the path graph, seats guests in them and
 * closes gaps. Init must find at least one place, sorted by number, because the seating code
 * treats vector order as queue order. TakeSlot and AssignSlots both seat through AssignToSlot,
 * which binds the callback that a later Release uses to empty the place. Places hold guests
 * weakly, so a guest that is destroyed frees its place without a release.
 */
#include "hotel/building/TReception.h"

#include "clip/Scene.h"
#include "clip/TGraph.h"
#include "hotel/building/SlotNodes.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/core/GameAccess.h"

#include <algorithm>
#include <cstdio>

void TReceptionSlot::Release() {
  if (!mOnRelease) return;
  // Emptying the member before the call makes a nested or repeated Release do nothing, and keeps
  // the function alive while OnSlotReleased clears mOnRelease.
  const std::function<void()> release = std::move(mOnRelease);
  mOnRelease = nullptr;
  release();
}

std::shared_ptr<TReception> TReception::Create(const std::int32_t index,
                                               const std::shared_ptr<IGame>& game) {
  auto desk = std::make_shared<TReception>();
  if (!desk->Init(desk, index, game)) return nullptr;
  return desk;
}

bool TReception::Init(const std::shared_ptr<TReception>& self, const std::int32_t index,
                      const std::shared_ptr<IGame>& game) {
  mSelf = self;
  mGame = game;
  miIndex = index;
  char prefix[32];
  std::snprintf(prefix, sizeof prefix, "Reception%02d", static_cast<int>(index));
  const std::string desk = prefix;
  const std::shared_ptr<Kit::Scene> scene = GetGameScene(game);
  if (!scene) return false;
  const std::uint32_t mask = static_cast<std::uint32_t>(scene->mGroupMask);
  for (const Kit::TGraph& graph : scene->mGraphs) {
    for (const Kit::TGraph::NodePtr& node : graph.GetNodes()) {
      const std::string& id = node->mId;
      // Index 3 gives "Reception03", 11 characters, so a place id has 17 and its number starts at
      // offset 15. The four characters between are not checked. A "Wait" node's id is four longer,
      // so it is not taken for a place.
      if (id.size() != desk.size() + 6 || id.compare(0, desk.size(), desk) != 0) continue;
      if ((node->mGroups & mask) == 0) continue;
      int number = 0;
      if (!ParseTwoDigits(id, desk.size() + 4, number)) continue;
      auto place = std::make_shared<TReceptionSlot>();
      place->miNumber = number;
      place->mNode = node;
      place->mWaitNode = FindNodeById(*scene, id + "Wait", mask);
      if (!place->mWaitNode) place->mWaitNode = node;
      place->mReception = self;
      mSlots.push_back(place);
    }
  }
  if (mSlots.empty()) return false;
  std::stable_sort(mSlots.begin(), mSlots.end(), CompareSlotNumbers<TReceptionSlot>);
  return true;
}

bool TReception::HasFreeSlot() const {
  return std::any_of(mSlots.begin(), mSlots.end(),
                     [](const SlotPtr& place) { return place->IsFree(); });
}

TReception::SlotPtr TReception::TakeSlot(const std::shared_ptr<THotelCustomer>& guest) {
  if (mSlots.empty() || !guest) return nullptr;
  for (const SlotPtr& place : mSlots) {
    if (!place->IsFree()) continue;
    AssignToSlot(place, guest);
    return place;
  }
  return nullptr;
}

// With guests only at the second and fourth of four places, the second moves to the first, then
// the fourth to the second; the third finds nobody behind it and the loop ends. Guests keep their
// order.
void TReception::AssignSlots() {
  if (!HasFreeSlot()) return;
  for (std::size_t free = 0; free < mSlots.size(); ++free) {
    const SlotPtr& place = mSlots[free];
    if (!place->IsFree()) continue;
    std::shared_ptr<THotelCustomer> guest;
    std::size_t behind = free + 1;
    for (; behind < mSlots.size(); ++behind) {
      guest = mSlots[behind]->mGuest.lock();
      if (guest) break;
    }
    if (!guest) return;
    guest->SetPlace(place);
    AssignToSlot(place, guest);
    // Released only after the guest holds the new place. This empties the old one, so the loop
    // sees it as a gap when it gets there.
    mSlots[behind]->Release();
  }
}

void TReception::AssignToSlot(const SlotPtr& place, const std::shared_ptr<THotelCustomer>& guest) {
  if (!place->IsFree()) place->Release();
  place->mGuest = guest;
  const std::weak_ptr<TReception> self = mSelf;
  // The place owns this callback, so a strong pointer to it here would make the place keep itself
  // alive.
  const std::weak_ptr<TReceptionSlot> weakPlace = place;
  place->mOnRelease = [self, weakPlace] {
    if (const std::shared_ptr<TReception> desk = self.lock()) desk->OnSlotReleased(weakPlace);
  };
}

void TReception::OnSlotReleased(const std::weak_ptr<TReceptionSlot>& weakPlace) {
  const std::shared_ptr<TReceptionSlot> place = weakPlace.lock();
  if (!place) return;
  place->mGuest.reset();
  place->mOnRelease = nullptr;
}
