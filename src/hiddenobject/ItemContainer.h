#pragma once

#include <memory>

#include "hiddenobject/BaseObject.h"

namespace Kit {

class Graphics;
class Item;

// What holds items (a slot, the inventory): items report the mouse through
// it, and the game takes and removes items by their object index.
class ItemContainer {
 public:
  virtual ~ItemContainer() = default;

  // Keeping the item empties the caller's reference (or fills it with an
  // item given back); a refusal leaves it untouched.
  virtual bool AddItem(std::shared_ptr<Item>& item) = 0;
  virtual std::shared_ptr<Item> TakeItem(BaseObjectRef index) = 0;
  virtual bool RemoveItem(BaseObjectRef index) = 0;
  virtual bool HasItem(BaseObjectRef index) = 0;
  virtual void DrawItems(Graphics*) {}
  virtual void SetBlocked(bool) {}
  virtual void OnItemEnter(Item*) {}
  virtual void OnItemLeave(Item*) {}
};

}  // namespace Kit
