/*
 * Reads the hotel's own keys for guests, intruders and rooms and leaves the shared ones to the
 * base classes. The base load runs last, so the code here checks var for null itself and the base
 * result decides whether the object is usable.
 */
#include "hotel/core/config/THotelConfigs.h"

#include "hotel/building/THotelItem.h"
#include "hotel/core/ColorKind.h"
#include "clip/sVar.h"

bool THotelCustomerConfig::Load(const std::shared_ptr<Kit::sVar>& var) {
  if (var) {
    ReadWholeNumberKey(*var, "Occupancy", miOccupancy, 1);
    var->GetString("CatTemplate", msCatTemplate, std::string());
    var->GetString("Tag", msTag, std::string());
  }
  return TCustomerConfig::Load(var);
}

bool THotelCustomerConfig::ParseRequestKind(const std::string& name, int& kind) const {
  return THotelItem::ParseItemType(kind, name);
}

bool THotelIntruderConfig::Load(const std::shared_ptr<Kit::sVar>& var) {
  if (var) {
    var->GetString("Trap", msTrap, std::string());
    // Each time keeps what the object holds when its key is missing.
    var->GetFloat("MinTime", mfMinTime, mfMinTime);
    // A new object given only a "MaxTime" of 40 ends with 15, 40 and 3 seconds.
    var->GetFloat("MaxTime", mfMaxTime, mfMaxTime);
    var->GetFloat("TrapDeployTime", mfTrapDeployTime, mfTrapDeployTime);
  }
  return TCharacterConfig::Load(var);
}

bool THotelGrannyIntruderConfig::Load(const std::shared_ptr<Kit::sVar>& var) {
  if (var) ReadWholeNumberKey(*var, "Floor", miFloor, 0);
  return THotelIntruderConfig::Load(var);
}

bool THotelRoomConfig::Load(const std::shared_ptr<Kit::sVar>& var) {
  std::string color;
  // Without a colour the room fails here, before its capacity or a base key is read.
  if (!var || !var->GetString("Color", color, std::string())) return false;
  miColor = ParseColorKind(color);
  ReadWholeNumberKey(*var, "Capacity", miCapacity, 1);
  return TRoomConfig::Load(var);
}
