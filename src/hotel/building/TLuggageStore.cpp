/*
 * Builds the numbered luggage slots from path graph nodes and store clips, then moves luggage in
 * and out of them. Create fills the sorted slot list once; PutLuggage gives luggage to the first
 * empty slot and binds that slot's release callback. Release on the slot runs the callback, which
 * goes back through the store to remove the icon and drop the luggage.
 */
#include "hotel/building/TLuggageStore.h"

#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/TGraph.h"
#include "hotel/building/SlotNodes.h"
#include "hotel/building/TLuggage.h"
#include "hotel/building/TReception.h"
#include "hotel/core/GameAccess.h"

#include <algorithm>
#include <string>

namespace {

const std::string kSlotPrefix = "LuggageSlot";

}  // namespace

// A slot clip that already has a child is left alone, so a second call does not add the icon
// twice.
void TLuggageSlot::ShowLuggage() {
  if (!mSlotClip || mSlotClip->GetChildCount() > 0 || !mLuggage) return;
  const Kit::ClipBase::Ptr& icon = mLuggage->GetIconClip();
  if (!icon) return;
  mSlotClip->AddChild(icon);
  icon->SetPosition(0.0f, 0.0f);
  icon->Show(true);
}

// Finds the icon through mLuggage, so it has to run before the luggage is dropped.
void TLuggageSlot::HideLuggage() {
  if (!mSlotClip || mSlotClip->GetChildCount() == 0 || !mLuggage) return;
  if (const Kit::ClipBase::Ptr& icon = mLuggage->GetIconClip()) mSlotClip->RemoveChild(icon);
}

void TLuggageSlot::Release() {
  if (!mOnRelease) return;
  // Moved out first because the store clears mOnRelease during the call; run in place, the
  // function would be destroyed while executing.
  const std::function<void()> release = std::move(mOnRelease);
  mOnRelease = nullptr;
  release();
}

std::shared_ptr<TLuggageStore> TLuggageStore::Create(const std::shared_ptr<IGame>& game) {
  auto store = std::make_shared<TLuggageStore>();
  if (!store->Setup(store, game)) return nullptr;
  return store;
}

bool TLuggageStore::Setup(const std::shared_ptr<TLuggageStore>& self,
                          const std::shared_ptr<IGame>& game) {
  mSelf = self;
  mGame = game;
  const std::shared_ptr<Kit::Scene> scene = GetGameScene(game);
  const Kit::ClipBase::Ptr store =
      scene && scene->mRoot ? scene->mRoot->FindChild("LuggageStore") : nullptr;
  if (!store) return false;
  const std::uint32_t mask = static_cast<std::uint32_t>(scene->mGroupMask);
  for (const Kit::TGraph& graph : scene->mGraphs) {
    for (const Kit::TGraph::NodePtr& node : graph.GetNodes()) {
      const std::string& id = node->mId;
      // For "LuggageSlot07" the prefix has 11 characters and the id 13; the digits are read from
      // offset 11 and the clip looked for is "Slot07".
      if (id.size() != kSlotPrefix.size() + 2 || id.compare(0, kSlotPrefix.size(), kSlotPrefix))
        continue;
      if ((node->mGroups & mask) == 0) continue;
      int number = 0;
      if (!ParseTwoDigits(id, kSlotPrefix.size(), number)) continue;
      const Kit::ClipBase::Ptr clip = store->FindChild("Slot" + id.substr(kSlotPrefix.size()));
      if (!clip) continue;
      auto slot = std::make_shared<TLuggageSlot>();
      slot->miNumber = number;
      slot->mNode = node;
      slot->mSlotClip = clip;
      mSlots.push_back(slot);
    }
  }
  if (mSlots.empty()) return false;
  // PutLuggage takes the first empty slot it meets, so this sort is what makes that the lowest
  // number.
  std::stable_sort(mSlots.begin(), mSlots.end(), CompareSlotNumbers<TLuggageSlot>);
  return true;
}

TLuggageStore::SlotPtr TLuggageStore::PutLuggage(const std::shared_ptr<TLuggage>& luggage) {
  if (mSlots.empty() || !luggage) return nullptr;
  for (const SlotPtr& slot : mSlots) {
    if (slot->mLuggage) continue;
    slot->mLuggage = luggage;
    // Weak captures: the store owns the slot and the slot owns this callback, so a strong pointer
    // to the store would keep all three alive for ever.
    const std::weak_ptr<TLuggageStore> self = mSelf;
    const std::weak_ptr<TLuggage> parked = luggage;
    slot->mOnRelease = [self, parked] {
      if (const std::shared_ptr<TLuggageStore> store = self.lock())
        store->OnLuggageReleased(parked);
    };
    return slot;
  }
  return nullptr;
}

bool TLuggageStore::HasFreeSlot() const {
  return std::any_of(mSlots.begin(), mSlots.end(),
                     [](const SlotPtr& slot) { return !slot->mLuggage; });
}

void TLuggageStore::OnLuggageReleased(const std::weak_ptr<TLuggage>& parked) {
  const std::shared_ptr<TLuggage> luggage = parked.lock();
  if (!luggage) return;
  for (const SlotPtr& slot : mSlots) {
    if (slot->mLuggage != luggage) continue;
    slot->HideLuggage();
    slot->mLuggage.reset();
    slot->mOnRelease = nullptr;
    return;
  }
}
