/*
 * Creates, deletes, lists and checks files and folders through POSIX calls and std::filesystem.
 * Paths from callers go through ResolveDiskPath first, and the system calls work on its answer.
 * The functions that create or delete call ClearDiskPathCache after resolving their path and
 * before they change the disk.
 */
#include "platform/files/Directories.h"

#include "platform/files/DiskPath.h"
#include "platform/files/FileOpen.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace Kit {

namespace {

constexpr mode_t kOwnerOnly = 0700;

bool IsFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool CreateDirectoryWide(const std::wstring& path) {
  const std::string disk = ResolveDiskPath(WidePathToNarrow(path));
  ClearDiskPathCache();
  return !disk.empty() && ::mkdir(disk.c_str(), kOwnerOnly) == 0;
}

bool CreateDirectoryTree(const std::string& path) {
  const std::string disk = ResolveDiskPath(path);
  if (disk.empty()) return false;
  ClearDiskPathCache();
  // Starting at 1 skips the root slash: "/a/b/c" makes "/a" and "/a/b" here, and the full path
  // after the loop.
  for (size_t pos = disk.find('/', 1); pos != std::string::npos; pos = disk.find('/', pos + 1)) {
    const std::string prefix = disk.substr(0, pos);
    if (::mkdir(prefix.c_str(), kOwnerOnly) != 0 && errno != EEXIST) return false;
  }
  if (::mkdir(disk.c_str(), kOwnerOnly) != 0 && errno != EEXIST) return false;
  // mkdir also reports EEXIST when the name belongs to a plain file, so this check is what proves
  // the path is a folder.
  return IsFolder(disk);
}

bool DeleteFileWide(const std::wstring& path) {
  const std::string disk = ResolveDiskPath(WidePathToNarrow(path));
  ClearDiskPathCache();
  return !disk.empty() && ::unlink(disk.c_str()) == 0;
}

std::vector<DirectoryEntry> ListDirectory(const std::string& path) {
  std::vector<DirectoryEntry> entries;
  std::error_code ec;
  for (const auto& item : std::filesystem::directory_iterator(ResolveDiskPath(path), ec)) {
    std::error_code typeError;
    entries.push_back({item.path().filename().string(), item.is_directory(typeError)});
  }
  std::sort(entries.begin(), entries.end(),
            [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.mName < b.mName; });
  return entries;
}

bool IsExistingFile(const std::string& path) {
  struct stat st;
  return ::stat(ResolveDiskPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsExistingFolder(const std::string& path) { return IsFolder(ResolveDiskPath(path)); }

std::string GetWorkingFolder() {
  std::error_code ec;
  std::string cwd = std::filesystem::current_path(ec).string();
  // The length test keeps the root folder as "/" instead of emptying it.
  if (cwd.size() > 1 && cwd.back() == '/') cwd.pop_back();
  return cwd;
}

}  // namespace Kit
