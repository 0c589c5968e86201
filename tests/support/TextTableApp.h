/*
 * Gives tests an in-memory text table behind the application interfaces. Texts put in through
 * SetStringW land in one map, which FindString reads and GetString wraps with a fallback to the
 * id. Construction registers the object as the global text table and logical screen, and
 * destruction takes it back, so it has to outlive the code that looks texts up through those
 * globals. The remaining overrides return fixed answers or do nothing.
 */
#pragma once

#include <map>
#include <memory>
#include <string>

#include "app/core/IApplication.h"
#include "app/core/ILogicalScreen.h"
#include "app/core/ITextTable.h"
#include "app/core/IStringTable.h"
#include "app/core/StringHelpers.h"

namespace KitTest {

// An application that answers its size and a text table, nothing else;
// the text-table parser can fill the table. While it lives it is the
// registered text table and logical screen, as the application base is.
class TextTableApp : public Kit::IApplication,
                     public Kit::IStringTable,
                     public Kit::ITextTable,
                     public Kit::ILogicalScreen {
 public:
  TextTableApp() {
    Kit::SetTextTable(this);
    Kit::SetLogicalScreen(this);
  }
  ~TextTableApp() override {
    // Another object may have registered itself since, so each global is cleared only while it
    // still points here.
    if (Kit::GetTextTable() == this) Kit::SetTextTable(nullptr);
    if (Kit::GetLogicalScreen() == this) Kit::SetLogicalScreen(nullptr);
  }
  bool FindString(const std::string& id, std::wstring& out) const override {
    // An empty id returns early and leaves out untouched, whereas an unknown id also returns false
    // but fills out with the widened id.
    if (id.empty()) return false;
    const auto found = mStrings.find(id);
    out = found == mStrings.end() ? Kit::StringToWString(id) : found->second;
    return found != mStrings.end();
  }
  void Init() override {}
  void Shutdown() override {}
  float StepFrame() override { return 0.0f; }
  void Redraw() override {}
  void Quit() override {}
  void RequestClose() override {}
  void SetWindowClosed() override {}
  bool IsQuitting() override { return false; }
  bool WantsFullscreen() override { return false; }
  bool IsActive() override { return true; }
  void SetActive(bool) override {}
  void SetMinimized(bool) override {}
  bool IsUpdating() override { return true; }
  std::wstring GetTitle() override { return L"test"; }
  // As the application base answers: the table's text, else the id.
  std::wstring GetString(const std::string& id) override {
    std::wstring text;
    if (!FindString(id, text)) text = Kit::StringToWString(id);
    return text;
  }
  int GetWidth() override { return mWidth; }
  int GetHeight() override { return 768; }
  void OnWindowModeChanged(bool) override {}
  void SetAllowWindowToggle(bool) override {}
  void SetWindowedAllowed(bool) override {}
  void SetFullscreenToggle(bool) override {}
  void SetAppFlag(bool) override {}
  bool GetAppFlag() override { return false; }
  bool IsLoadingGroup() override { return false; }
  std::string GetCompanyName() override { return "Co"; }
  std::string GetProductFolderName() override { return "Game"; }
  void TrimScreenResources() override {}
  bool IsTrimming() override { return false; }
  bool UsesBackBuffer() override { return false; }
  std::shared_ptr<Kit::IZoomManager> CreateZoomManager() override { return nullptr; }

  // A second call with the same id replaces the earlier text.
  void SetStringW(const std::string& id, const std::wstring& text) override { mStrings[id] = text; }

  std::map<std::string, std::wstring> mStrings;
  // Can be changed by a test to try another screen width; the height stays at 768.
  int mWidth = 1024;
};

}  // namespace KitTest
