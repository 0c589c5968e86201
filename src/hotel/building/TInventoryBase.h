#pragma once

#include "hotel/building/IInventory.h"

#include <functional>
#include <vector>

class IGame;

// The slot store behind the item chests: a fixed vector of numbered slots,
// searched by item, by kind and by category mask.
class TInventoryBase : public IInventory {
 public:
  struct TSlot {
    std::int32_t miIndex = 0;
    std::shared_ptr<TItem> mItem;
  };

  bool Add(const std::shared_ptr<TItem>& item) override;
  void Remove(const std::shared_ptr<TItem>& item) override;
  void RemoveKind(std::int32_t kind) override;
  void RemoveAll(const std::shared_ptr<TItem>& item) override;
  void RemoveAllKind(std::int32_t kind) override;
  void RemoveCategoryExcept(const std::shared_ptr<TItem>& item, std::int32_t mask,
                            bool all) override;
  void RemoveCategoryExceptKind(std::int32_t kind, std::int32_t mask, bool all) override;
  bool HasCategory(std::int32_t mask, bool all) const override;
  bool Contains(const std::shared_ptr<TItem>& item) const override;
  bool HasKind(std::int32_t kind) const override;
  bool HasAnyCategory() const override;
  int GetSlotCount() const override { return static_cast<int>(mSlots.size()); }
  bool HasFreeSlot() const override;
  int CountCategory(std::int32_t mask, bool all) const override;
  int Count(const std::shared_ptr<TItem>& item) const override;
  int CountKind(std::int32_t kind) const override;

  std::shared_ptr<IGame> GetOwner() const { return mOwner.lock(); }
  const std::vector<std::shared_ptr<TSlot>>& GetSlots() const { return mSlots; }

 protected:
  // Before a slot's item changes.
  virtual void OnSlotChanged(std::int32_t, const std::shared_ptr<TItem>&,
                             const std::shared_ptr<TItem>&) {}
  // Slots numbered 0 to count - 1, all free; none for a count of 0 or less.
  void Init(const std::weak_ptr<TInventoryBase>& self, const std::weak_ptr<IGame>& owner,
            int count);

  std::weak_ptr<TInventoryBase> mSelf;
  std::weak_ptr<IGame> mOwner;
  std::vector<std::shared_ptr<TSlot>> mSlots;

 protected:
  // Empties, without telling the slot's clips, every slot whose item has a
  // category, then frees the slots: what a store going away does.
  void DropSlots();

 private:
  using Match = std::function<bool(const TItem&)>;
  // The held slots whose items match, in index order.
  std::vector<std::shared_ptr<TSlot>> Collect(const Match& match) const;
  void SetSlotItem(TSlot& slot, const std::shared_ptr<TItem>& item);
  void ClearSlot(TSlot& slot) { SetSlotItem(slot, nullptr); }
};
