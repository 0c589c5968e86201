/*
 * Tests items by exact string comparison; a null item fails either test, even against an empty
 * value.
 */
#include "hiddenobject/ItemConditions.h"

#include "hiddenobject/Item.h"

namespace Kit {

bool ItemNameCondition::Test(const std::shared_ptr<Item>& item) {
  return item && item->mName == mValue;
}

bool ItemTypeCondition::Test(const std::shared_ptr<Item>& item) {
  return item && item->mType == mValue;
}

}  // namespace Kit
