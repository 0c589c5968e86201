#include "profile/FunctionInfo.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace nsFunctionInfo {
namespace {

// Entries are static objects that outlive no one: the list is made by the
// first entry and freed at exit after the last entry has taken itself out.
std::vector<cFunctionInfoBase*>* gEntries = nullptr;

void FreeEntries() {
  delete gEntries;
  gEntries = nullptr;
}

}  // namespace

cFunctionInfoBase::cFunctionInfoBase(const char* name) : mName(name) {
  if (!gEntries) {
    gEntries = new std::vector<cFunctionInfoBase*>();
    std::atexit(FreeEntries);
  }
  gEntries->push_back(this);
}

cFunctionInfoBase::~cFunctionInfoBase() {
  if (!gEntries) return;
  const auto found = std::find(gEntries->begin(), gEntries->end(), this);
  if (found != gEntries->end()) gEntries->erase(found);
}

cFunctionInfoBase* FindFunctionInfo(const sFunWrapper& callback) {
  if (!gEntries) return nullptr;
  for (cFunctionInfoBase* entry : *gEntries) {
    if (entry->Matches(callback)) return entry;
  }
  return nullptr;
}

cFunctionInfoBase* FindFunctionInfoByName(const std::string& name) {
  if (!gEntries) return nullptr;
  for (cFunctionInfoBase* entry : *gEntries) {
    if (entry->GetName() == name) return entry;
  }
  return nullptr;
}

}  // namespace nsFunctionInfo
