/*
 * Stores font pointers as resource ids and resolves them on loading; both functions must keep the
 * same order, flag before id.
 */
#include "resources/FontRef.h"

#include <cstdint>
#include <string>

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/string.hpp>

#include "resources/Font.h"
#include "resources/ResourceManager.h"
#include "app/core/System.h"

namespace Kit {

void SaveFontRef(boost::archive::binary_oarchive& archive, Font* font) {
  const std::uint8_t set = font ? 1 : 0;
  archive << set;
  if (!font) return;
  const std::string id = font->GetFontName();
  archive << id;
}

void LoadFontRef(boost::archive::binary_iarchive& archive, Font*& font) {
  std::uint8_t set = 0;
  archive >> set;
  // Cleared first, so no early exit leaves the caller's old pointer behind.
  font = nullptr;
  // Any byte but 1 counts as unset, and no id is read.
  if (set != 1) return;
  std::string id;
  archive >> id;
  if (System::GetResourceManager()) font = System::GetResourceManager()->FindFont(id);
}

}  // namespace Kit
