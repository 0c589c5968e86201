/*
 * Answers the application's operating-system questions by passing them to the platform layer,
 * converting between UTF-8 and wide text where the interface asks for wide strings. Requests with
 * nothing to do on this platform have empty bodies. The free functions at the end cut paths apart
 * as plain text, without looking at the disk.
 */
#include "app/system/WinServices.h"

#include "platform/system/Clock.h"
#include "platform/system/Desktop.h"
#include "platform/system/MessageBox.h"
#include "platform/system/OpenLink.h"
#include "platform/system/ProcessInfo.h"
#include "platform/system/Utf8Text.h"

#include <new>

namespace Kit {
namespace {

// Shared by all WinServices objects; empty means not asked yet.
std::string gLocaleName;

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

// Allocates at once. Failure throws std::bad_alloc instead of answering null, and the block
// belongs to operator delete, not free.
void* WinServices::AllocateWhenIdle(std::size_t size) { return ::operator new(size); }

// Asks the system once and keeps the answer; an empty answer is not kept, so the next call asks
// again.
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

// Both kinds of slash count: /opt/game/run gives /opt/game. A bare file name gives an empty
// string, and so does /run, whose only separator is its first character.
std::string FolderOfPath(const std::string& path) {
  const std::size_t separator = path.find_last_of("\\/");
  return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

// The folder is cut off before the dot is sought, so /opt/v1.2/game stays game. Only the last
// extension goes: game.tar.gz gives game.tar.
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
