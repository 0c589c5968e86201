#pragma once

#include "clip/sVar.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ConfigTest {

// A config variable as a level file's struct entry makes it: every
// attribute, "name" included, a sub-value.
inline std::shared_ptr<Kit::sVar> Var(std::vector<std::pair<std::string, std::string>> keys) {
  auto var = std::make_shared<Kit::sVar>();
  var->mSubVars = std::make_shared<std::vector<Kit::sNamedSubVar>>();
  for (auto& [key, value] : keys) var->mSubVars->push_back({key, value});
  return var;
}

}  // namespace ConfigTest
