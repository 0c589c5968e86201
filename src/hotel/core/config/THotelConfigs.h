#pragma once

#include "hotel/core/config/TCustomerConfig.h"
#include "hotel/core/config/TRuleConfigs.h"

#include <cstdint>
#include <memory>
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

  // The tuned numbers of the guests' behaviours, the same for every guest
  // (no level file sets them). The joy plays this many more times for a
  // Scientist and for a Zombie; a joy without an animation of several cels
  // lasts stillJoySeconds.
  std::int32_t miScientistExtraJoys = 5;
  std::int32_t miZombieExtraJoys = 3;
  float mfStillJoySeconds = 1.5f;
  // A trap or a Velvio song interrupts the current request after this long.
  float mfInterruptDelay = 0.5f;
  // A guest annoyed by its floor loses patience this many times as fast.
  float mfAnnoyedPatienceRate = 2.0f;
  // A wake-up's progress bar, and a sleepwalker's pace in units a second.
  float mfWakeUpSeconds = 5.0f;
  float mfSleepwalkSpeed = 40.0f;
  // The request a flasher goes out in place of waits this long in front.
  float mfFlasherRequeueDelay = 5.0f;
};

// An intruder's trap and timing, in seconds.
class THotelIntruderConfig : public TCharacterConfig {
 public:
  bool Load(const std::shared_ptr<Kit::sVar>& var) override;

  std::string msTrap;
  float mfMinTime = 15.0f;
  float mfMaxTime = 20.0f;
  float mfTrapDeployTime = 3.0f;
  // No visit starts with this many seconds of the shift left, or fewer (a
  // tuned number; no level file sets it).
  float mfLastVisitSeconds = 10.0f;
};

class THotelHucksterIntruderConfig : public THotelIntruderConfig {};

// The old lady keeps to one floor.
class THotelGrannyIntruderConfig : public THotelIntruderConfig {
 public:
  bool Load(const std::shared_ptr<Kit::sVar>& var) override;

  std::int32_t miFloor = 0;
};

// A cat rests this long between two runs (a tuned number; no level file
// sets it).
class THotelCatIntruderConfig : public THotelIntruderConfig {
 public:
  float mfRestSeconds = 5.0f;
};

// A hotel room: its colour, given by name ("red", … ; any other name is
// white, kind 0) and required, and how many places it has.
class THotelRoomConfig : public TRoomConfig {
 public:
  bool Load(const std::shared_ptr<Kit::sVar>& var) override;

  std::int32_t miColor = 0;
  std::int32_t miCapacity = 1;
};

// A character's tuned numbers: its configuration's, or their defaults for
// a character made without one.
template <class Config>
const Config& TunedOr(const std::shared_ptr<Config>& config) {
  static const Config defaults;
  return config ? *config : defaults;
}
