#pragma once

#include <cstdint>
#include <memory>

class TItem;

// A store of numbered slots that each hold at most one item. Items are
// compared by identity unless an operation names a kind; a category mask
// matches an item that has every bit of it (all) or any bit (not all), and
// a free slot never matches.
class IInventory {
 public:
  virtual ~IInventory() = default;
  // The first free slot takes the item; false, with nothing changed, when
  // none is free or no item is given.
  virtual bool Add(const std::shared_ptr<TItem>& item) = 0;
  // The first slot holding that item is emptied.
  virtual void Remove(const std::shared_ptr<TItem>& item) = 0;
  // The first slot whose item has the kind is emptied.
  virtual void RemoveKind(std::int32_t kind) = 0;
  // Every slot holding that item is emptied.
  virtual void RemoveAll(const std::shared_ptr<TItem>& item) = 0;
  virtual void RemoveAllKind(std::int32_t kind) = 0;
  // Every matching slot is emptied, unless it holds that item.
  virtual void RemoveCategoryExcept(const std::shared_ptr<TItem>& item, std::int32_t mask,
                                    bool all) = 0;
  // Every matching slot is emptied, unless its item has the kind.
  virtual void RemoveCategoryExceptKind(std::int32_t kind, std::int32_t mask, bool all) = 0;
  virtual bool HasCategory(std::int32_t mask, bool all) const = 0;
  virtual bool Contains(const std::shared_ptr<TItem>& item) const = 0;
  virtual bool HasKind(std::int32_t kind) const = 0;
  // Whether an item of any category is held; one of category none is not.
  virtual bool HasAnyCategory() const = 0;
  virtual int GetSlotCount() const = 0;
  virtual bool HasFreeSlot() const = 0;
  virtual int CountCategory(std::int32_t mask, bool all) const = 0;
  // The slots holding that item.
  virtual int Count(const std::shared_ptr<TItem>& item) const = 0;
  virtual int CountKind(std::int32_t kind) const = 0;
};
