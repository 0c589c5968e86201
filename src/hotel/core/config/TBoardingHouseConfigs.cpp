/*
 * Adds a shop item's hint placement and a visitor's template clip to what their base classes load;
 * when the base load fails, neither reads its own keys.
 */
#include "hotel/core/config/TBoardingHouseConfigs.h"

#include "clip/sVar.h"

bool TBoardingHouseItemConfig::Load(const std::shared_ptr<Kit::sVar>& var) {
  if (!TUpgradeConfig::Load(var)) return false;
  var->GetString("HintAlign", msHintAlign, std::string());
  ReadWholeNumberKey(*var, "X", miX, 0);
  ReadWholeNumberKey(*var, "Y", miY, 0);
  return true;
}

bool TBoardingHouseVisitorConfig::Load(const std::shared_ptr<Kit::sVar>& var) {
  if (!TCharacterConfig::Load(var)) return false;
  var->GetString("Template", msTemplate, std::string());
  return !msTemplate.empty();
}
