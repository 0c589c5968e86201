/*
 * Reads typed values from manifest attributes. The attribute readers write only when the attribute
 * is present, so a caller sets its default in the output first.
 */
#include "resources/ManifestAttributes.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "app/core/StringConversion.h"
#include "app/core/XMLElement.h"

namespace Kit {

int ReadManifestInt(const char* text) {
  const long value = std::strtol(text, nullptr, 10);
  // Out-of-range numbers are clamped, not wrapped: 3000000000 becomes INT_MAX.
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

std::vector<std::int32_t> ReadManifestIntList(const char* text) {
  std::vector<std::int32_t> values;
  for (const char* p = text;;) {
    // strtol stops at the comma and yields 0 where no digits stand, so "10,,20" gives 10, 0, 20
    // and an empty text gives a single 0.
    values.push_back(ReadManifestInt(p));
    const char* const comma = std::strchr(p, ',');
    if (comma == nullptr) break;
    p = comma + 1;
  }
  return values;
}

void ReadIntAttribute(const XMLElement& element, const char* name, std::int32_t& out) {
  const char* text = nullptr;
  if (element.HasAttribute(name, text)) out = ReadManifestInt(text);
}

void ReadBoolAttribute(const XMLElement& element, const char* name, bool& out) {
  const char* text = nullptr;
  if (element.HasAttribute(name, text)) StringToBool(text, out, out);
}

void ReadFloatAttribute(const XMLElement& element, const char* name, float& out) {
  const char* text = nullptr;
  if (element.HasAttribute(name, text)) StringToFloat(text, out, out);
}

}  // namespace Kit
