/*
 * Tells the configuration tree which variable names are the boarding house's visitors and shop
 * items, and makes the matching configuration object for each.
 */
#include "hotel/core/config/TBoardingHouseConfig.h"

#include "hotel/core/config/ConfigPrefixes.h"
#include "hotel/core/config/ConfigText.h"
#include "hotel/core/config/TBoardingHouseConfigs.h"

std::shared_ptr<TBoardingHouseConfig> TBoardingHouseConfig::Create(
    const std::shared_ptr<IGame>& game) {
  auto tree = std::make_shared<TBoardingHouseConfig>();
  // Load gets the shared pointer to the tree it is called on, so the tree must already be owned by
  // one.
  tree->Load(tree, game);
  return tree;
}

bool TBoardingHouseConfig::IsCustomerName(const std::string& name) const {
  return StartsWith(name, kVisitorPrefix);
}

std::shared_ptr<TCharacterConfig> TBoardingHouseConfig::CreateCustomerConfig(
    const std::string& name) const {
  // "Visitor2" gets a configuration; "visitor2" gets null, as case counts.
  return IsCustomerName(name) ? std::make_shared<TBoardingHouseVisitorConfig>() : nullptr;
}

bool TBoardingHouseConfig::IsCustomItemName(const std::string& name) const {
  return StartsWith(name, kItemPrefix);
}

std::shared_ptr<TBaseConfig> TBoardingHouseConfig::CreateCustomItemConfig(
    const std::string& name) const {
  return IsCustomItemName(name) ? std::make_shared<TBoardingHouseItemConfig>() : nullptr;
}
