/*
 * Moves items between a caller's reference and the slot, keeping the item's state and its link
 * back to the slot in step. UseItem lets the base class's handler answer first, then falls through
 * to AddItem, which finishes its refusals before it changes anything. Placing and TakeItem both
 * update the links first and call the handlers last. Whoever clears mItem must clear the item's
 * mContainer too.
 */
#include "hiddenobject/ItemSlot.h"

#include "hiddenobject/Item.h"
#include "hiddenobject/ItemConditions.h"

namespace Kit {

ItemSlot::~ItemSlot() {
  if (mItem) mItem->mContainer.reset();
}

std::weak_ptr<ItemContainer> ItemSlot::AsContainer() const {
  return std::dynamic_pointer_cast<ItemSlot>(mSelf.lock());
}

void ItemSlot::SetPosition(const float x, const float y) {
  ActiveObject::SetPosition(x, y);
  if (mItemInside && mItem) mItem->SetPosition(x, y);
}

void ItemSlot::DrawObject(Graphics* g) {
  if (!mEnabled || !mActive || !mUnblocked) return;
  ActiveObject::DrawObject(g);
  if (mItem) mItem->DrawDirect(g);
}

eUseResult ItemSlot::UseItem(std::shared_ptr<Item>& item) {
  const eUseResult handled = ActiveObject::UseItem(item);
  if (handled != kUseNotHandled) return handled;
  // A wrong item that stays in the slot also gives kUseRefused, so only the caller's reference
  // shows whether the item was kept.
  return AddItem(item) ? kUseTaken : kUseRefused;
}

bool ItemSlot::AddItem(std::shared_ptr<Item>& item) {
  if (!mActive) return false;
  if (!item || !item->mContainer.expired() || mLocked) return false;
  // Cleared before the filter runs, so a veto set from here on counts, even one from the handlers
  // of an item being swapped out.
  mVeto = false;
  if (mAcceptFilter && !mAcceptFilter(item)) return false;
  if (mAcceptCondition && !mAcceptCondition->Test(item)) return false;
  if (mItem && !mSwap) return false;
  std::shared_ptr<Item> placed = std::move(item);
  item.reset();
  placed->SetState(Item::kInSlot);
  // With swapping, the old item goes back through the caller's reference.
  if (mItem) item = TakeItem();
  mItem = placed;
  mItem->mContainer = AsContainer();
  mItem->StopFrontParticles();
  if (mItemInside) {
    const KitVector2 centre = GetWorldPosition();
    mItem->SetPosition(centre.x + mItemOffsetX, centre.y + mItemOffsetY);
  }
  mCorrect = !mTargetCondition || mTargetCondition->Test(mItem);
  if (mOnCorrect && mCorrect) {
    if (mPlaceEffect) mItem->SpawnParticle(mPlaceParticle, false);
    mOnCorrect(*this, mItem, true);
  }
  // mItem is tested again because the mOnCorrect handler may have taken the item out.
  if (mOnChange && mItem) mOnChange(*this, mItem, true);
  return mCorrect && !mVeto;
}

std::shared_ptr<Item> ItemSlot::TakeItem() {
  if (!mActive || mLocked || !mItem) return nullptr;
  // The local reference keeps the item alive for the handlers, which already see an empty slot.
  const std::shared_ptr<Item> item = mItem;
  item->SetState(Item::kInHand);
  item->mContainer.reset();
  mItem.reset();
  if (mCorrect && mOnCorrect) mOnCorrect(*this, item, false);
  if (mOnChange) mOnChange(*this, item, false);
  return item;
}

std::shared_ptr<Item> ItemSlot::TakeItem(const BaseObjectRef index) {
  if (!mActive || mLocked || !mItem || mItem->mIndex != index.mIndex) return nullptr;
  return TakeItem();
}

// Unlike TakeItem, this works on a locked or inactive slot, calls no handler and leaves the item's
// state as it is.
bool ItemSlot::RemoveItem(const BaseObjectRef index) {
  if (!mItem || mItem->mIndex != index.mIndex) return false;
  mItem->mContainer.reset();
  mItem.reset();
  return true;
}

bool ItemSlot::HasItem(const BaseObjectRef index) { return mItem && mItem->mIndex == index.mIndex; }

void ItemSlot::SetBlocked(const bool blocked) {
  BaseObject::SetBlocked(blocked);
  if (mItem) mItem->SetBlocked(blocked);
}

}  // namespace Kit
