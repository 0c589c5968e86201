#pragma once

#include "hotel/core/config/TConfig.h"
#include "hotel/core/config/TShiftRules.h"

// The hotel shift's configuration tree: guests and intruders among the
// characters, and hotel rooms beside the plain ones.
class THotelConfig : public TConfig {
 public:
  // Makes the tree and loads it from the core's scene.
  static std::shared_ptr<THotelConfig> Create(const std::shared_ptr<IGame>& game);

  bool IsCustomerName(const std::string& name) const override;
  std::shared_ptr<TCharacterConfig> CreateCustomerConfig(const std::string& name) const override;
  bool IsRoomName(const std::string& name) const override;
  std::shared_ptr<TRoomConfig> CreateRoomConfig(const std::string& name) const override;

  TShiftRules mRules;
};
