#pragma once

#include <cstdio>
#include <string>

namespace Kit {

// Opens a runtime file stream. Relative paths are taken from the working
// folder; '\' and '/' are alike and a missing name is matched without regard
// to letter case (ResolveDiskPath). Null when the open fails.
std::FILE* NarrowFOpen(const std::string& path, const std::string& mode);

// The same for wide strings. Characters up to 0xFF stand for the bytes of
// the name (the game widens its narrow paths byte by byte); any higher
// character is written to the name as UTF-8.
std::FILE* WideFOpen(const std::wstring& path, const std::wstring& mode);

// The narrow bytes a wide path stands for, as WideFOpen uses them.
std::string WidePathToNarrow(const std::wstring& path);

}  // namespace Kit
