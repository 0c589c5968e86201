#pragma once

#include "hotel/core/config/TRuleConfigs.h"

#include <cstdint>
#include <string>

// The boarding house's own configurations: shop items ("Item…"), whose
// levels are what the player buys, and walking visitors ("Visitor…").

// Where the item's hint panel goes: the side of its arrow ("Right",
// "Bottom", "Left"; other text is kept as written) and its position.
class TBoardingHouseItemConfig : public TUpgradeConfig {
 public:
  bool Load(const std::shared_ptr<Kit::sVar>& var) override;

  std::string msHintAlign;
  std::int32_t miX = 0;
  std::int32_t miY = 0;
};

// A visitor walks about as its template clip; unusable without one.
class TBoardingHouseVisitorConfig : public TCharacterConfig {
 public:
  bool Load(const std::shared_ptr<Kit::sVar>& var) override;

  std::string msTemplate;
};
