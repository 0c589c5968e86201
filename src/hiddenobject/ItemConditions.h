#pragma once

#include <memory>
#include <string>

namespace Kit {

class Item;

// A predicate item slots test items with.
class ItemCondition {
 public:
  virtual bool Test(const std::shared_ptr<Item>& item) = 0;
  virtual ~ItemCondition() = default;
};

class ItemStringCondition : public ItemCondition {
 public:
  ItemStringCondition() = default;
  explicit ItemStringCondition(std::string value) : mValue(std::move(value)) {}

  std::string mValue;
};

// The item's name equals the value, byte for byte.
class ItemNameCondition : public ItemStringCondition {
 public:
  using ItemStringCondition::ItemStringCondition;
  bool Test(const std::shared_ptr<Item>& item) override;
};

// The item's type equals the value, byte for byte.
class ItemTypeCondition : public ItemStringCondition {
 public:
  using ItemStringCondition::ItemStringCondition;
  bool Test(const std::shared_ptr<Item>& item) override;
};

}  // namespace Kit
