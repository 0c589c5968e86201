#include "app/system/WinServices.h"

#include <new>

#include "platform/system/Clock.h"
#include "platform/system/Desktop.h"
#include "platform/system/MessageBox.h"
#include "platform/system/OpenLink.h"
#include "platform/system/ProcessInfo.h"

namespace Kit {
namespace {

std::string gLocaleName;

std::wstring Utf8ToWide(const std::string& text) {
  std::wstring out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::uint32_t cp = c;
    int extra = 0;
    if (c >= 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else if (c >= 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if (c >= 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    }
    ++i;
    for (int k = 0; k < extra && i < text.size(); ++k, ++i)
      cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    out += static_cast<wchar_t>(cp);
  }
  return out;
}

}  // namespace

// Linux timers are fine-grained already; there is no period to ask for.
void WinServices::BeginTimerPeriod() {}
void WinServices::EndTimerPeriod() {}

std::uint32_t WinServices::GetMilliseconds() { return GetMillisecondClock(); }

int WinServices::GetScreenWidth() { return GetDesktopWidth(); }

int WinServices::GetScreenHeight() { return GetDesktopHeight(); }

std::wstring WinServices::GetClipboardText() { return Utf8ToWide(GetClipboardUtf8()); }

bool WinServices::SetClipboardText(const std::string& text) { return SetClipboardUtf8(text); }

void WinServices::Sleep(std::uint32_t ms) { SleepMilliseconds(ms); }

void WinServices::DisplayMessage(const std::string& text) {
  ShowMessageBox(text, "2D Game Message", false);
}

void WinServices::AcceptText(const std::string&) {}

void* WinServices::AllocateWhenIdle(std::size_t size) { return ::operator new(size); }

std::string WinServices::GetLocaleName() {
  if (gLocaleName.empty()) gLocaleName = QueryUserLocaleName();
  return gLocaleName;
}

bool WinServices::GetEnvironmentVariable(const std::string& name, std::string& value) {
  return ReadEnvironmentVariable(name, value);
}

std::uint32_t WinServices::GetProcessId() { return GetProcessIdValue(); }

std::wstring WinServices::GetModuleFileName() { return Utf8ToWide(GetExecutablePath()); }

void WinServices::RequestWithCallback(CallbackRequest) {}

std::string FolderOfPath(const std::string& path) {
  const std::size_t separator = path.find_last_of("\\/");
  return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

std::string FileStemOfPath(const std::string& path) {
  const std::size_t separator = path.find_last_of("\\/");
  const std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string GetExecutableFolder() { return FolderOfPath(GetExecutablePath()); }

std::string GetExecutableName() { return FileStemOfPath(GetExecutablePath()); }

std::wstring GetAppDataPath() { return Utf8ToWide(GetUserDataBase()); }

bool OpenWithShell(const std::string& link) { return OpenLinkInBrowser(link); }

}  // namespace Kit
