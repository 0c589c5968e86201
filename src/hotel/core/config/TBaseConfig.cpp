/*
 * Reads a configuration's name and its whole-number keys, replacing a number out of range by its
 * default and noting that in mOutOfRange for a later report.
 */
#include "hotel/core/config/TBaseConfig.h"

#include "hotel/core/config/ConfigText.h"
#include "clip/sVar.h"
#include "app/core/StringConversion.h"

#include <cstdio>

bool TBaseConfig::Load(const std::shared_ptr<Kit::sVar>& var) {
  msName.clear();
  if (var) var->GetString("name", msName, std::string());
  // "ClientCfg" becomes "Client". A null variable leaves the name empty and fails here.
  if (!EndsWith(msName, "Cfg")) return false;
  msName.resize(msName.size() - 3);
  return true;
}

namespace {

std::string NumberText(const float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

std::string Noted(const char* key, const std::string& text, const std::string& taken) {
  return std::string(key) + "=\"" + text + "\" is out of range; " + taken + " is used";
}

}  // namespace

void TBaseConfig::ReadWholeNumberKey(const Kit::sVar& var, const char* key, float& out,
                                     const float fallback) {
  std::string text;
  // A missing key takes the default silently; only a text that is present can be noted.
  if (!var.GetString(key, text, std::string())) {
    out = fallback;
    return;
  }
  // "3000000000" is a valid float but no 32-bit whole number, so the second test turns it down and
  // the default replaces what was read.
  if (Kit::StringToFloat(text, out, fallback) && FitsWholeNumber(out)) return;
  out = fallback;
  mOutOfRange.push_back(Noted(key, text, NumberText(fallback)));
}

void TBaseConfig::ReadWholeNumberKey(const Kit::sVar& var, const char* key, int& out,
                                     const int fallback) {
  std::string text;
  if (!var.GetString(key, text, std::string())) {
    out = fallback;
    return;
  }
  if (Kit::StringToInt(text, out, fallback)) return;
  mOutOfRange.push_back(Noted(key, text, std::to_string(fallback)));
}
