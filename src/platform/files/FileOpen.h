#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace Kit {

// Opens a runtime file stream. Relative paths are taken from the working
// folder; '\' and '/' are alike and a missing name is matched without regard
// to letter case (ResolveDiskPath). Null when the open fails.
std::FILE* NarrowFOpen(const std::string& path, const std::string& mode);

// The same for wide strings. Characters up to 0xFF stand for the bytes of
// the name (the game widens its narrow paths byte by byte); any higher
// character is written to the name as UTF-8.
std::FILE* WideFOpen(const std::wstring& path, const std::wstring& mode);

// Reads a whole regular file, found as NarrowFOpen finds a file to read,
// straight into bytes with one read; false when it can't be opened. A file
// longer than limit reads as empty; a short read keeps the bytes that came.
bool ReadDiskFile(const std::string& path, std::vector<char>& bytes, std::size_t limit);

// Reads up to size bytes at offset of an open file into buffer, without
// moving its position or using its stream buffer (several threads may read
// one file so). Answers the bytes read, or false in ok when the stream is
// not on a file descriptor (a small file held in memory) and must be read
// through its stream instead.
std::size_t ReadFileAt(std::FILE* file, void* buffer, std::size_t size, long offset, bool& ok);

// The narrow bytes a wide path stands for, as WideFOpen uses them.
std::string WidePathToNarrow(const std::wstring& path);

}  // namespace Kit
