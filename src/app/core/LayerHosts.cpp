/*
 * Keeps the registered text table and logical screen as two global pointers, null until set and
 * not owned, so a registered object must outlive its use here. The look-ups read the table afresh
 * on each call.
 */
#include "app/core/ILogicalScreen.h"
#include "app/core/ITextTable.h"
#include "app/core/StringHelpers.h"

namespace Kit {
namespace {

const ITextTable* gTextTable = nullptr;
ILogicalScreen* gLogicalScreen = nullptr;

}  // namespace

const ITextTable* GetTextTable() { return gTextTable; }
void SetTextTable(const ITextTable* table) { gTextTable = table; }

std::wstring LookUpText(const std::string& id) {
  std::wstring text;
  // A failed search may have written to text, so it is replaced as a whole.
  if (!gTextTable || !gTextTable->FindString(id, text)) text = StringToWString(id);
  return text;
}

std::wstring LookUpTextOr(const std::string& id, const std::string& fallback) {
  std::wstring text;
  if (!gTextTable || !gTextTable->FindString(id, text)) return StringToWString(fallback);
  return text;
}

ILogicalScreen* GetLogicalScreen() { return gLogicalScreen; }
void SetLogicalScreen(ILogicalScreen* screen) { gLogicalScreen = screen; }

}  // namespace Kit
