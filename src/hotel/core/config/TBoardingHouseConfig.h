#pragma once

#include "hotel/core/config/TConfig.h"

// The boarding house's configuration tree: every "Item…" variable is a shop
// item, always in the upgradeable table, and visitors are its characters.
class TBoardingHouseConfig : public TConfig {
 public:
  // Makes the tree and loads it from the core's scene.
  static std::shared_ptr<TBoardingHouseConfig> Create(const std::shared_ptr<IGame>& game);

  bool IsCustomerName(const std::string& name) const override;
  std::shared_ptr<TCharacterConfig> CreateCustomerConfig(const std::string& name) const override;
  bool IsCustomItemName(const std::string& name) const override;
  std::shared_ptr<TBaseConfig> CreateCustomItemConfig(const std::string& name) const override;
  std::string SourceFilePath() const override { return "properties\\level\\BoardingHouse.xml"; }
};
