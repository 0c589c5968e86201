#pragma once

#include <cstdint>
#include <string>

namespace Kit {

class XMLElement;

// Typed readers of one attribute of the current element. An attribute that
// is absent or empty stores the default and answers false; otherwise the
// text is converted (StringToBool, StringToInt, StringToFloat) and the
// converter's answer is returned.
bool ReadBoolAttribute(const XMLElement& element, const char* name, bool& out, bool defaultValue);
bool ReadIntAttribute(const XMLElement& element, const char* name, int& out, int defaultValue);
bool ReadFloatAttribute(const XMLElement& element, const char* name, float& out,
                        float defaultValue);
// Copies a present, non-empty text; otherwise leaves out alone.
bool ReadStringAttribute(const XMLElement& element, const char* name, std::string& out);
// Binary digits, the last character bit 0; other characters are skipped and
// at most 32 digits count.
bool ReadBitMaskAttribute(const XMLElement& element, const char* name, std::uint32_t& out,
                          std::uint32_t defaultValue);
std::uint32_t ParseBitMask(const char* text);

// Formats a load error and throws it as Scene::xSceneException.
[[noreturn]] void RaiseSceneError(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace Kit
