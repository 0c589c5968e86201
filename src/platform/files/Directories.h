#pragma once

#include <string>
#include <vector>

namespace Kit {

// Folders the game creates hold the user's own data: they are made with the
// owner's rights only (0700) and never opened to other users.

// Creates one folder; true when it was created.
bool CreateDirectoryWide(const std::wstring& path);

// Creates the folder and every missing folder above it; true when the whole
// path exists as a folder afterwards.
bool CreateDirectoryTree(const std::string& path);

// Deletes a file; true when it was deleted.
bool DeleteFileWide(const std::wstring& path);

struct DirectoryEntry {
  std::string mName;
  bool mIsFolder = false;
};

// The entries of a folder, sorted by name, without "." and "..". Empty when
// the folder can't be read.
std::vector<DirectoryEntry> ListDirectory(const std::string& path);

bool IsExistingFile(const std::string& path);
bool IsExistingFolder(const std::string& path);

// The process's working folder, with '/' separators and no trailing one.
std::string GetWorkingFolder();

}  // namespace Kit
