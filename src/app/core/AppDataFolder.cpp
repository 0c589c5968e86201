/*
 * Creates folder paths level by level and keeps one process-wide data folder string, which stays
 * empty until SetAppDataFolder runs.
 */
#include "app/core/AppDataFolder.h"

#include "platform/files/Directories.h"

namespace Kit {

namespace {

std::wstring gAppDataFolder;

bool IsSeparator(wchar_t c) { return c == L'/' || c == L'\\'; }

// "/name" (or "\name") names a folder in the root itself.
bool IsInFileSystemRoot(const std::wstring& folder) {
  if (folder.size() < 2 || !IsSeparator(folder[0])) {
    return false;
  }
  for (size_t i = 1; i < folder.size(); ++i) {
    if (IsSeparator(folder[i])) {
      return false;
    }
  }
  return true;
}

void CreateOneFolder(const std::wstring& folder) {
  if (folder.empty() || IsInFileSystemRoot(folder)) {
    return;
  }
  CreateDirectoryWide(folder);
}

}  // namespace

void CreateDirectories(const std::wstring& path) {
  for (size_t i = 0; i < path.size(); ++i) {
    if (IsSeparator(path[i])) {
      // The prefix stops before the separator: "/a/b" tries "" and "/a", both skipped by
      // CreateOneFolder, and the call after the loop makes "/a/b".
      CreateOneFolder(path.substr(0, i));
    }
  }
  CreateOneFolder(path);
}

bool GrantEveryoneAccess(const std::wstring& path) {
  (void)path;
  return false;
}

void SetAppDataFolder(const std::wstring& path) {
  gAppDataFolder = path;
  // The empty test comes first because back() needs at least one character.
  if (gAppDataFolder.empty() || !IsSeparator(gAppDataFolder.back())) {
    gAppDataFolder += L'\\';
  }
}

std::wstring GetAppDataFolder() { return gAppDataFolder; }

}  // namespace Kit
