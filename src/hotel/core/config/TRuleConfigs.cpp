#include "hotel/core/config/TRuleConfigs.h"

#include "clip/sVar.h"

#include <cstdlib>
#include <string>

bool TElevatorConfig::Load(const std::shared_ptr<Kit::sVar>& var) {
  if (!TUpgradeConfig::Load(var)) return false;
  var->GetFloat("LiftSpeed", mfLiftSpeed, 280.0f);
  var->GetFloat("DoorSpeed", mfDoorSpeed, 200.0f);
  return true;
}

bool TCharacterConfig::Load(const std::shared_ptr<Kit::sVar>& var) {
  if (!TUpgradeConfig::Load(var)) return false;
  var->GetFloat("Speed", mfSpeed, 1.0f);
  return true;
}

bool TRoomConfig::Load(const std::shared_ptr<Kit::sVar>& var) {
  if (!TUpgradeConfig::Load(var)) return false;
  const std::size_t digit = msName.find_first_of("0123456789");
  if (digit == std::string::npos) {
    miNumber = -1;
    return true;
  }
  // The digits that begin there, as far as they go; a number too long for
  // an int keeps the largest one.
  const long long number = std::strtoll(msName.c_str() + digit, nullptr, 10);
  miNumber = static_cast<std::int32_t>(number > INT32_MAX ? INT32_MAX : number);
  return true;
}
