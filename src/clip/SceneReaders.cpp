/*
 * Reads attributes of an XML element as typed values and raises load errors. The typed readers go
 * through NonEmptyAttribute, which turns a missing and an empty attribute alike into null, so each
 * of them has a single fallback case. Bit masks are parsed here, while bools, ints and floats are
 * left to the converters of StringConversion.
 */
#include "clip/SceneReaders.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "app/core/StringConversion.h"
#include "app/core/XMLElement.h"
#include "clip/Scene.h"

namespace Kit {

namespace {

// The attribute's text when it is present and not empty, else null.
const char* NonEmptyAttribute(const XMLElement& element, const char* name) {
  const char* text = nullptr;
  if (!element.HasAttribute(name, text) || !text || !*text) return nullptr;
  return text;
}

}  // namespace

bool ReadBoolAttribute(const XMLElement& element, const char* name, bool& out, bool defaultValue) {
  const char* text = NonEmptyAttribute(element, name);
  if (!text) {
    out = defaultValue;
    return false;
  }
  return StringToBool(text, out, defaultValue);
}

bool ReadIntAttribute(const XMLElement& element, const char* name, int& out, int defaultValue) {
  const char* text = NonEmptyAttribute(element, name);
  if (!text) {
    out = defaultValue;
    return false;
  }
  return StringToInt(text, out, defaultValue);
}

bool ReadFloatAttribute(const XMLElement& element, const char* name, float& out,
                        float defaultValue) {
  const char* text = NonEmptyAttribute(element, name);
  if (!text) {
    out = defaultValue;
    return false;
  }
  return StringToFloat(text, out, defaultValue);
}

bool ReadStringAttribute(const XMLElement& element, const char* name, std::string& out) {
  const char* text = NonEmptyAttribute(element, name);
  if (!text) return false;
  out = text;
  return true;
}

// Walks from the last character to the first, and only a 0 or 1 moves on to the next bit: "1x01"
// sets bit 0, passes bit 1, skips the x and sets bit 2, which gives 5.
std::uint32_t ParseBitMask(const char* text) {
  std::uint32_t mask = 0;
  int bit = 0;
  for (std::size_t i = std::strlen(text); i > 0 && bit < 32; --i) {
    const char c = text[i - 1];
    if (c == '1') mask |= 1u << bit;
    if (c == '0' || c == '1') ++bit;
  }
  return mask;
}

bool ReadBitMaskAttribute(const XMLElement& element, const char* name, std::uint32_t& out,
                          std::uint32_t defaultValue) {
  const char* text = NonEmptyAttribute(element, name);
  if (!text) {
    out = defaultValue;
    return false;
  }
  // A present text without any 0 or 1 gives mask 0 and true, not the default.
  out = ParseBitMask(text);
  return true;
}

void RaiseSceneError(const char* format, ...) {
  // vsnprintf cuts a longer message to 1023 characters and the terminator.
  char message[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof(message), format, args);
  va_end(args);
  throw Scene::xSceneException(message);
}

}  // namespace Kit
