#pragma once

#include <string>

namespace Kit {

// Where the text-table loaders put what they read: the application's string
// table, keyed by narrow text id. Storing an id again replaces its text.
class IStringTable {
 public:
  virtual void SetStringW(const std::string& id, const std::wstring& text) = 0;

 protected:
  // Never destroyed through the interface: the application owns the table.
  ~IStringTable() = default;
};

}  // namespace Kit
