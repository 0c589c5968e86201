/*
 * Keeps items in a row of numbered slots and finds them by identity, kind or category mask. Init
 * must have made the slots before Add can store anything. Questions about held items go through
 * Collect, and removals clear the slots it returns. Items enter and leave through SetSlotItem,
 * which first tells the OnSlotChanged hook so that a derived store can update what it shows;
 * DropSlots alone goes around the hook.
 */
#include "hotel/building/TInventoryBase.h"

#include "hotel/building/TItem.h"

#include <algorithm>

namespace {

// With category 5 and mask 6 the shared bits are 4: enough for a match on some bit, but not when
// all are asked for, as 4 is not 6. A mask of 0 matches every item with all set and none without
// it.
bool MatchesCategory(const TItem& item, const std::int32_t mask, const bool all) {
  return all ? (item.miCategory & mask) == mask : (item.miCategory & mask) != 0;
}

// Every category bit there is.
constexpr std::int32_t kAnyCategory = 7;

}  // namespace

void TInventoryBase::Init(const std::weak_ptr<TInventoryBase>& self,
                          const std::weak_ptr<IGame>& owner, const int count) {
  mSelf = self;
  mOwner = owner;
  // Slots are appended, so a second call would repeat the indices from 0. A count of -1 skips the
  // loop and leaves a store that refuses every Add.
  for (int i = 0; i < count; ++i) {
    auto slot = std::make_shared<TSlot>();
    slot->miIndex = i;
    mSlots.push_back(std::move(slot));
  }
}

// The result holds its own pointers to the slots, so callers can clear slots while walking it.
// Free slots are skipped before match runs, which is why a test can take the item by reference.
std::vector<std::shared_ptr<TInventoryBase::TSlot>> TInventoryBase::Collect(
    const Match& match) const {
  std::vector<std::shared_ptr<TSlot>> found;
  for (const std::shared_ptr<TSlot>& slot : mSlots) {
    if (slot->mItem && match(*slot->mItem)) found.push_back(slot);
  }
  return found;
}

// The hook must run before the assignment: its old item argument refers to the slot's own pointer,
// which the assignment overwrites.
void TInventoryBase::SetSlotItem(TSlot& slot, const std::shared_ptr<TItem>& item) {
  OnSlotChanged(slot.miIndex, slot.mItem, item);
  slot.mItem = item;
}

// Takes the free slot with the lowest index. The same item may be added again and then fills a
// second slot.
bool TInventoryBase::Add(const std::shared_ptr<TItem>& item) {
  if (!item) return false;
  const auto free = std::find_if(mSlots.begin(), mSlots.end(),
                                 [](const std::shared_ptr<TSlot>& slot) { return !slot->mItem; });
  if (free == mSlots.end()) return false;
  SetSlotItem(**free, item);
  return true;
}

// Clears only the lowest slot holding this very object; further slots with it keep it until
// RemoveAll. An empty pointer matches nothing.
void TInventoryBase::Remove(const std::shared_ptr<TItem>& item) {
  const auto found = Collect([&item](const TItem& each) { return &each == item.get(); });
  if (!found.empty()) ClearSlot(*found.front());
}

void TInventoryBase::RemoveKind(const std::int32_t kind) {
  const auto found = Collect([kind](const TItem& each) { return each.miKind == kind; });
  if (!found.empty()) ClearSlot(*found.front());
}

void TInventoryBase::RemoveAllKind(const std::int32_t kind) {
  for (const auto& slot : Collect([kind](const TItem& each) { return each.miKind == kind; }))
    ClearSlot(*slot);
}

void TInventoryBase::RemoveCategoryExceptKind(const std::int32_t kind, const std::int32_t mask,
                                              const bool all) {
  const auto match = [kind, mask, all](const TItem& each) {
    return each.miKind != kind && MatchesCategory(each, mask, all);
  };
  for (const auto& slot : Collect(match)) ClearSlot(*slot);
}

bool TInventoryBase::HasCategory(const std::int32_t mask, const bool all) const {
  return !Collect([mask, all](const TItem& each) {
            return MatchesCategory(each, mask, all);
          }).empty();
}

bool TInventoryBase::Contains(const std::shared_ptr<TItem>& item) const {
  return item && !Collect([&item](const TItem& each) { return &each == item.get(); }).empty();
}

bool TInventoryBase::HasKind(const std::int32_t kind) const { return CountKind(kind) > 0; }

bool TInventoryBase::HasFreeSlot() const {
  return std::any_of(mSlots.begin(), mSlots.end(),
                     [](const std::shared_ptr<TSlot>& slot) { return !slot->mItem; });
}

int TInventoryBase::CountKind(const std::int32_t kind) const {
  return static_cast<int>(
      Collect([kind](const TItem& each) { return each.miKind == kind; }).size());
}

void TInventoryBase::RemoveAll(const std::shared_ptr<TItem>& item) {
  // The search is complete before the first slot is cleared, so the argument may even be a
  // reference to a slot's own pointer.
  for (const auto& slot : Collect([&item](const TItem& each) { return &each == item.get(); }))
    ClearSlot(*slot);
}

// With an empty item nothing is spared, and every slot matching the mask is cleared.
void TInventoryBase::RemoveCategoryExcept(const std::shared_ptr<TItem>& item,
                                          const std::int32_t mask, const bool all) {
  const auto match = [&item, mask, all](const TItem& each) {
    return &each != item.get() && MatchesCategory(each, mask, all);
  };
  for (const auto& slot : Collect(match)) ClearSlot(*slot);
}

// An item whose category is 0 is held but does not count here, so false does not mean that the
// slots are empty.
bool TInventoryBase::HasAnyCategory() const { return HasCategory(kAnyCategory, false); }

int TInventoryBase::CountCategory(const std::int32_t mask, const bool all) const {
  return static_cast<int>(
      Collect([mask, all](const TItem& each) { return MatchesCategory(each, mask, all); }).size());
}

int TInventoryBase::Count(const std::shared_ptr<TItem>& item) const {
  return static_cast<int>(
      Collect([&item](const TItem& each) { return &each == item.get(); }).size());
}

// Slots are shared objects that others may still hold, so their items are let go one by one before
// the vector drops its own pointers.
void TInventoryBase::DropSlots() {
  for (const auto& slot :
       Collect([](const TItem& each) { return MatchesCategory(each, kAnyCategory, false); }))
    slot->mItem.reset();
  mSlots.clear();
}
