#pragma once

#include "hotel/core/config/TUpgradeConfig.h"

#include <cstdint>

// The plain rule configurations of a level file. Their users multiply the
// speeds by the configuration's upgrade value (GetValue).

// "ElevatorNNCfg": the cabin's and the doors' speeds, scene units a second.
class TElevatorConfig : public TUpgradeConfig {
 public:
  bool Load(const std::shared_ptr<Kit::sVar>& var) override;

  float mfLiftSpeed = 280.0f;
  float mfDoorSpeed = 200.0f;
};

// "CharacterXCfg" and the base of every walking character's configuration.
// A new object walks at 280, but a variable without "Speed" gives 1.
class TCharacterConfig : public TUpgradeConfig {
 public:
  bool Load(const std::shared_ptr<Kit::sVar>& var) override;

  float mfSpeed = 280.0f;
};

// "ItemXCfg" in the hotel: only the name and the upgrade list matter.
class TItemConfig : public TUpgradeConfig {};

// "RoomXCfg": the room number is the first number written in the name; -1
// when the name holds no digit.
class TRoomConfig : public TUpgradeConfig {
 public:
  bool Load(const std::shared_ptr<Kit::sVar>& var) override;

  std::int32_t miNumber = -1;
};
