#pragma once

#include "hotel/core/config/TCustomerConfig.h"
#include "hotel/core/config/TRuleConfigs.h"

#include <cstdint>
#include <string>

// The hotel's own configurations: guests ("Client…"), the three intruders
// ("Huckster…", "Granny…", "Cat…") and rooms ("HotelRoom…").

// A guest: how many places it takes in a room, its cat and its kind tag
// ("Zombie", "Dracula", …; anything else is an ordinary guest).
class THotelCustomerConfig : public TCustomerConfig {
 public:
  // The hotel's keys are read even when the guest then proves unusable.
  bool Load(const std::shared_ptr<Kit::sVar>& var) override;
  // Looks the name up among the request kinds.
  bool ParseRequestKind(const std::string& name, int& kind) const override;

  std::int32_t miOccupancy = 1;
  std::string msCatTemplate;
  std::string msTag;
};

// An intruder's trap and timing, in seconds.
class THotelIntruderConfig : public TCharacterConfig {
 public:
  bool Load(const std::shared_ptr<Kit::sVar>& var) override;

  std::string msTrap;
  float mfMinTime = 15.0f;
  float mfMaxTime = 20.0f;
  float mfTrapDeployTime = 3.0f;
};

class THotelHucksterIntruderConfig : public THotelIntruderConfig {};

// The old lady keeps to one floor.
class THotelGrannyIntruderConfig : public THotelIntruderConfig {
 public:
  bool Load(const std::shared_ptr<Kit::sVar>& var) override;

  std::int32_t miFloor = 0;
};

class THotelCatIntruderConfig : public THotelIntruderConfig {};

// A hotel room: its colour, given by name ("red", … ; any other name is
// white, kind 0) and required, and how many places it has.
class THotelRoomConfig : public TRoomConfig {
 public:
  bool Load(const std::shared_ptr<Kit::sVar>& var) override;

  std::int32_t miColor = 0;
  std::int32_t miCapacity = 1;
};
