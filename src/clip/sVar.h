#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Kit {

// One named value of a structured scene variable, with its text as the
// scene file wrote it.
struct sNamedSubVar {
  std::string mName;
  std::string mValue;
};

// A named scene variable: a plain one holds its text in mValue; a
// structured one holds a list of named sub-values, read through the typed
// getters. A getter answers true whenever the name is there, even when the
// text does not convert; a missing name or a plain variable gives the
// default and false.
class sVar {
 public:
  sVar() = default;
  explicit sVar(std::string value) : mValue(std::move(value)) {}
  virtual ~sVar() = default;

  bool GetBool(const char* name, bool& out, bool defaultValue) const;
  bool GetInt(const char* name, int& out, int defaultValue) const;
  bool GetFloat(const char* name, float& out, float defaultValue) const;
  bool GetString(const char* name, std::string& out, const std::string& defaultValue) const;

  // A copy whose sub-value list is its own, so changing it leaves the
  // original alone.
  static std::shared_ptr<sVar> CreateCopy(const sVar& original);

  std::string mValue;
  std::shared_ptr<std::vector<sNamedSubVar>> mSubVars;

 private:
  // The first sub-value named exactly so, or null.
  const sNamedSubVar* Find(const char* name) const;
};

}  // namespace Kit
