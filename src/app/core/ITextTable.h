#pragma once

#include <string>

namespace Kit {

// The display texts by text id, as the layers below the application read
// them (scene texts, tooltips, keyframed texts). The application registers
// its string table with SetTextTable; a test registers a small one.
class ITextTable {
 public:
  // The text of id; false, with the id itself in out, when the table has
  // none. An empty id finds nothing.
  virtual bool FindString(const std::string& id, std::wstring& out) const = 0;

 protected:
  ~ITextTable() = default;
};

// The registered table, or null before one is registered.
const ITextTable* GetTextTable();
void SetTextTable(const ITextTable* table);

// The text of id, else the id itself (also without a table).
std::wstring LookUpText(const std::string& id);
// The text of id, else the fallback widened.
std::wstring LookUpTextOr(const std::string& id, const std::string& fallback);

}  // namespace Kit
