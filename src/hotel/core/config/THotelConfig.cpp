/*
 * Tells the base tree which names are hotel guests, intruders and rooms, and makes the matching
 * configuration for each. TConfig's loading asks the Is method first and the Create method after
 * it, so a prefix must appear in both to have effect.
 */
#include "hotel/core/config/THotelConfig.h"

#include "hotel/core/config/ConfigPrefixes.h"
#include "hotel/core/config/ConfigText.h"
#include "hotel/core/config/THotelConfigs.h"

std::shared_ptr<THotelConfig> THotelConfig::Create(const std::shared_ptr<IGame>& game) {
  auto tree = std::make_shared<THotelConfig>();
  // Runs after construction, since the tree is handed a shared pointer to itself and loading must
  // reach this class's overrides.
  tree->Load(tree, game);
  return tree;
}

bool THotelConfig::IsCustomerName(const std::string& name) const {
  return StartsWith(name, kClientPrefix) || StartsWith(name, kHucksterPrefix) ||
         StartsWith(name, kGrannyPrefix) || StartsWith(name, kCatPrefix);
}

std::shared_ptr<TCharacterConfig> THotelConfig::CreateCustomerConfig(
    const std::string& name) const {
  if (StartsWith(name, kClientPrefix)) return std::make_shared<THotelCustomerConfig>();
  if (StartsWith(name, kHucksterPrefix)) return std::make_shared<THotelHucksterIntruderConfig>();
  if (StartsWith(name, kGrannyPrefix)) return std::make_shared<THotelGrannyIntruderConfig>();
  if (StartsWith(name, kCatPrefix)) return std::make_shared<THotelCatIntruderConfig>();
  return nullptr;
}

bool THotelConfig::IsRoomName(const std::string& name) const {
  return StartsWith(name, "HotelRoom") || StartsWith(name, "Room");
}

std::shared_ptr<TRoomConfig> THotelConfig::CreateRoomConfig(const std::string& name) const {
  if (StartsWith(name, "HotelRoom")) return std::make_shared<THotelRoomConfig>();
  // Plain "Room" names fall through to the base class.
  return TConfig::CreateRoomConfig(name);
}
