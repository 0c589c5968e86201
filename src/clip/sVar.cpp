/*
 * Finds sub-values by a linear scan and converts their text anew on each read, so a changed list
 * shows at the next call. The getters share one shape: Find first, then the default and false if
 * it yields null, else the conversion with the default passed along.
 */
#include "clip/sVar.h"

#include <cstring>

#include "app/core/StringConversion.h"

namespace Kit {

const sNamedSubVar* sVar::Find(const char* name) const {
  if (!mSubVars || !name) return nullptr;
  for (const sNamedSubVar& sub : *mSubVars) {
    // Points into the vector, so it holds only until the list changes; the getters use it at once.
    if (sub.mName == name) return &sub;
  }
  return nullptr;
}

bool sVar::GetBool(const char* name, bool& out, bool defaultValue) const {
  const sNamedSubVar* sub = Find(name);
  if (!sub) {
    out = defaultValue;
    return false;
  }
  StringToBool(sub->mValue, out, defaultValue);
  return true;
}

bool sVar::GetInt(const char* name, int& out, int defaultValue) const {
  const sNamedSubVar* sub = Find(name);
  if (!sub) {
    out = defaultValue;
    return false;
  }
  StringToInt(sub->mValue, out, defaultValue);
  return true;
}

bool sVar::GetFloat(const char* name, float& out, float defaultValue) const {
  const sNamedSubVar* sub = Find(name);
  if (!sub) {
    out = defaultValue;
    return false;
  }
  StringToFloat(sub->mValue, out, defaultValue);
  return true;
}

bool sVar::GetString(const char* name, std::string& out, const std::string& defaultValue) const {
  const sNamedSubVar* sub = Find(name);
  if (!sub) {
    out = defaultValue;
    return false;
  }
  out = sub->mValue;
  return true;
}

std::shared_ptr<sVar> sVar::CreateCopy(const sVar& original) {
  auto copy = std::make_shared<sVar>(original.mValue);
  if (original.mSubVars) {
    // Copying the shared pointer instead would leave both variables editing one list.
    copy->mSubVars = std::make_shared<std::vector<sNamedSubVar>>(*original.mSubVars);
  }
  return copy;
}

}  // namespace Kit
