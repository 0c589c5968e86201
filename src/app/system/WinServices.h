#pragma once

#include "app/core/OSServices.h"
#include "platform/window/WindowMessages.h"

namespace Kit {

// The platform services over the platform layer.
class WinServices : public OSServices {
 public:
  void BeginTimerPeriod() override;
  void EndTimerPeriod() override;
  std::uint32_t GetMilliseconds() override;
  int GetScreenWidth() override;
  int GetScreenHeight() override;
  std::wstring GetClipboardText() override;
  bool SetClipboardText(const std::string& text) override;
  void Sleep(std::uint32_t ms) override;
  void DisplayMessage(const std::string& text) override;
  void AcceptText(const std::string& text) override;
  void* AllocateWhenIdle(std::size_t size) override;
  int ReservedQueryA() override { return 0; }
  bool GetPlatformFlag() override { return false; }
  std::string GetSystemLanguage() override { return "en"; }
  std::string GetStoredString() override { return mStoredString; }
  void SetStoredString(const std::string& text) override { mStoredString = text; }
  std::string GetLocaleName() override;
  bool GetEnvironmentVariable(const std::string& name, std::string& value) override;
  std::uint32_t GetProcessId() override;
  std::wstring GetModuleFileName() override;
  int ReservedQueryB() override { return 0; }
  void RequestWithCallback(CallbackRequest request) override;

  // The main window, which owns the message boxes; given by the main loop.
  void SetWindow(HWND hwnd) { mHwnd = hwnd; }
  HWND GetWindow() const { return mHwnd; }

 private:
  HWND mHwnd = nullptr;
  std::string mStoredString;
};

// The executable's folder without the trailing separator, and its file name
// without folder and extension. A dot in a folder name starts no extension.
std::string GetExecutableFolder();
std::string GetExecutableName();
std::string FolderOfPath(const std::string& path);
std::string FileStemOfPath(const std::string& path);

// The user's application-data base folder as a wide path; empty when the
// system knows none.
std::wstring GetAppDataPath();

// Opens an http or https link in the user's browser; anything else is
// refused.
bool OpenWithShell(const std::string& link);

}  // namespace Kit
