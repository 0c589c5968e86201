#pragma once

#include <cstdint>
#include <string>

#include "app/core/OSServices.h"
#include "app/core/StringHelpers.h"

namespace KitTest {

// Operating-system services for tests of the layers below the application:
// a clipboard in memory, a clock and screen size the test sets, and no
// other effect. The platform's own services are tested with the app.
class MemoryServices : public Kit::OSServices {
 public:
  void BeginTimerPeriod() override {}
  void EndTimerPeriod() override {}
  std::uint32_t GetMilliseconds() override { return mNow; }
  int GetScreenWidth() override { return mScreenWidth; }
  int GetScreenHeight() override { return mScreenHeight; }
  std::wstring GetClipboardText() override { return Kit::StringToWString(mClipboard); }
  bool SetClipboardText(const std::string& text) override {
    mClipboard = text;
    return true;
  }
  void Sleep(std::uint32_t) override {}
  void DisplayMessage(const std::string&) override {}
  void AcceptText(const std::string&) override {}
  void* AllocateWhenIdle(std::size_t) override { return nullptr; }
  int ReservedQueryA() override { return 0; }
  bool GetPlatformFlag() override { return false; }
  std::string GetSystemLanguage() override { return "en"; }
  std::string GetStoredString() override { return {}; }
  void SetStoredString(const std::string&) override {}
  std::string GetLocaleName() override { return "C"; }
  bool GetEnvironmentVariable(const std::string&, std::string&) override { return false; }
  std::uint32_t GetProcessId() override { return 1; }
  std::wstring GetModuleFileName() override { return L"/test/game"; }
  int ReservedQueryB() override { return 0; }
  void RequestWithCallback(Kit::CallbackRequest) override {}

  std::uint32_t mNow = 0;
  int mScreenWidth = 1024;
  int mScreenHeight = 768;
  std::string mClipboard;
};

}  // namespace KitTest
