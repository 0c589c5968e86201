#pragma once

#include <memory>
#include <string>
#include <vector>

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
  // The keys whose numbers were out of range, each as key="text" followed
  // by what was taken instead; the tree reports them with the file's and
  // the variable's names.
  std::vector<std::string> mOutOfRange;

 protected:
  // A number that ends as a signed 32-bit whole number (points, counts,
  // percents): read as the typed getters read it, and one beyond that
  // range, or beyond the type's own, gives the default and is noted.
  void ReadWholeNumberKey(const Kit::sVar& var, const char* key, float& out, float fallback);
  void ReadWholeNumberKey(const Kit::sVar& var, const char* key, int& out, int fallback);
};
