// Text tables (the spreadsheet XML the game's strings come in) as the
// application reads them into its string table.
#include "FuzzInput.h"

#include "app/core/IStringTable.h"
#include "resources/PropertiesParser.h"

#include <map>

namespace {

class Table final : public Kit::IStringTable {
 public:
  void SetStringW(const std::string& id, const std::wstring& text) override { mStrings[id] = text; }
  std::map<std::string, std::wstring> mStrings;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = KitFuzz::WriteInput(data, size, "Text.xml");
  Table table;
  Kit::PropertiesParser parser(&table);
  parser.ParsePropertiesFile(path);
  parser.GetErrorText();
  return 0;
}
