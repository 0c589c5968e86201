#pragma once

#include <functional>
#include <memory>
#include <string>

#include "hiddenobject/ActiveObject.h"
#include "hiddenobject/ItemContainer.h"

namespace Kit {

class ItemCondition;

// A place of a location that takes one item (a keyhole that takes a key).
// It tests the item against its filter and conditions, may swap items, may
// pin the item to its own position, and tells the game whether the right
// item was placed.
class ItemSlot : public ActiveObject, public ItemContainer {
 public:
  // (slot, item, placed): placed is false when the item is taken out.
  using SlotHandler = std::function<void(ItemSlot&, std::shared_ptr<Item>, bool)>;
  using AcceptFilter = std::function<bool(std::shared_ptr<Item>)>;

  // Only loading makes slots; the game sets the rest.
  ItemSlot() = default;
  ~ItemSlot() override;

  void SetPosition(float x, float y) override;
  void DrawObject(Graphics* g) override;
  // The use handler first; otherwise 1 when the slot takes the item, 2 when
  // it refuses it.
  eUseResult UseItem(std::shared_ptr<Item>& item) override;
  // The held item into the hand; empty while inactive, locked or empty.
  virtual std::shared_ptr<Item> TakeItem();

  // True only for the right item; a wrong one stays in the slot.
  bool AddItem(std::shared_ptr<Item>& item) override;
  std::shared_ptr<Item> TakeItem(BaseObjectRef index) override;
  bool RemoveItem(BaseObjectRef index) override;
  bool HasItem(BaseObjectRef index) override;
  // The slot and its item.
  void SetBlocked(bool blocked) override;

  // Registered as "ItemSlot::mLockSlot".
  void mLockSlot(bool locked) { mLocked = locked; }

  std::shared_ptr<ItemCondition> mAcceptCondition;
  std::shared_ptr<ItemCondition> mTargetCondition;
  AcceptFilter mAcceptFilter;
  bool mLocked = false;
  // A handler sets it during a placement to make AddItem answer false.
  bool mVeto = false;
  std::shared_ptr<Item> mItem;
  bool mCorrect = false;
  bool mSwap = false;
  bool mItemInside = false;
  bool mPlaceEffect = true;
  float mItemOffsetX = 0.0f;
  float mItemOffsetY = 0.0f;
  SlotHandler mOnCorrect;
  SlotHandler mOnChange;
  std::string mPlaceParticle;

 private:
  // What a held item keeps as its container: the slot's own pointer.
  std::weak_ptr<ItemContainer> AsContainer() const;
};

}  // namespace Kit
