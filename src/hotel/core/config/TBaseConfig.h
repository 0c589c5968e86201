#pragma once

#include <memory>
#include <string>

namespace Kit {
class sVar;
}

// What every configuration of a level file has: its name, the variable's
// "name" without the final "Cfg".
class TBaseConfig {
 public:
  virtual ~TBaseConfig() = default;
  // False when the name does not end in "Cfg" (msName then keeps it whole).
  virtual bool Load(const std::shared_ptr<Kit::sVar>& var);

  std::string msName;
};
