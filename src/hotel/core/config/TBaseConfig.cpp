#include "hotel/core/config/TBaseConfig.h"

#include "hotel/core/config/ConfigText.h"
#include "clip/sVar.h"

bool TBaseConfig::Load(const std::shared_ptr<Kit::sVar>& var) {
  msName.clear();
  if (var) var->GetString("name", msName, std::string());
  if (!EndsWith(msName, "Cfg")) return false;
  msName.resize(msName.size() - 3);
  return true;
}
