#pragma once

#include <cstdint>
#include <vector>

namespace Kit {

class XMLElement;

// The attribute value rules of resource manifests.

// Decimal digits after optional blanks and a sign, up to the first other
// character; no digits give 0. Clamped to the int range.
int ReadManifestInt(const char* text);
// Comma-separated ints; each entry starts right after the previous comma,
// so an empty value gives one entry 0.
std::vector<std::int32_t> ReadManifestIntList(const char* text);

// Each sets out from the attribute when it is present; a bool or float that
// does not convert keeps out as it was.
void ReadIntAttribute(const XMLElement& element, const char* name, std::int32_t& out);
void ReadBoolAttribute(const XMLElement& element, const char* name, bool& out);
void ReadFloatAttribute(const XMLElement& element, const char* name, float& out);

}  // namespace Kit
