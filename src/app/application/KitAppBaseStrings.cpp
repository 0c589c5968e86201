#include "app/application/KitAppBase.h"

#include "app/core/IStringTable.h"
#include "app/core/StringHelpers.h"
#include "resources/PropertiesParser.h"

namespace Kit {
namespace {

// What the text-table parser fills: this application's table.
class AppStringTable : public IStringTable {
 public:
  explicit AppStringTable(KitAppBase& app) : mApp(app) {}
  void SetStringW(const std::string& id, const std::wstring& text) override {
    mApp.SetStringW(id, text);
  }

 private:
  KitAppBase& mApp;
};

}  // namespace

void KitAppBase::SetStringW(const std::string& id, const std::wstring& text) {
  mStrings[id] = text;
}

bool KitAppBase::FindString(const std::string& id, std::wstring& out) const {
  if (id.empty()) return false;
  const auto found = mStrings.find(id);
  if (found == mStrings.end()) {
    out = StringToWString(id);
    return false;
  }
  out = found->second;
  return true;
}

std::wstring KitAppBase::GetString(const std::string& id) {
  std::wstring text;
  FindString(id, text);
  return text;
}

std::wstring KitAppBase::GetStringOrDefault(const std::string& id,
                                            const std::string& defaultText) const {
  std::wstring text;
  if (!FindString(id, text)) return StringToWString(defaultText);
  return text;
}

bool KitAppBase::LoadProperties(const std::string& path, bool required) {
  AppStringTable table(*this);
  PropertiesParser parser(&table);
  // An optional table that is missing or broken is no failure; the caller
  // decides what a required one means.
  return parser.ParsePropertiesFile(path) || !required;
}

}  // namespace Kit
