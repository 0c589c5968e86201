#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <utility>

#include "app/core/PakInterfaceBase.h"

namespace Kit {

// One open file of the file layer (an archive entry or a disk file), closed
// by its destructor. Empty when the file could not be opened.
class PakFile {
 public:
  PakFile() = default;
  PakFile(const char* path, const char* mode) : mHandle(p_fopen(path, mode)) {}
  PakFile(const wchar_t* path, const wchar_t* mode) : mHandle(p_fopen(path, mode)) {}
  ~PakFile() { Close(); }
  PakFile(PakFile&& other) noexcept : mHandle(other.mHandle) { other.mHandle = nullptr; }
  PakFile& operator=(PakFile&& other) noexcept;
  PakFile(const PakFile&) = delete;
  PakFile& operator=(const PakFile&) = delete;

  explicit operator bool() const { return mHandle != nullptr; }
  PakFileHandle* Get() const { return mHandle; }
  // Closes the file now; what p_fclose answers, 0 when none was open.
  int Close();
  // Hands the open file to a new owner, which closes it.
  PakFileHandle* Release() { return std::exchange(mHandle, nullptr); }

 private:
  PakFileHandle* mHandle = nullptr;
};

// An open file from its start to where reading ends. Read in blocks rather
// than sized by its reported length, which a folder opened as a file gives
// as a huge number.
template <class Bytes>
void ReadAll(PakFileHandle* file, Bytes& bytes) {
  bytes.clear();
  p_fseek(file, 0, SEEK_SET);
  typename Bytes::value_type block[16384];
  for (;;) {
    const std::size_t got = p_fread(block, 1, sizeof block, file);
    bytes.insert(bytes.end(), block, block + got);
    if (got < sizeof block) return;
  }
}

// The whole file through the file layer, archives first, then the disk;
// false (bytes empty) when it can't be opened.
template <class Bytes>
bool ReadWholeFile(const std::string& path, Bytes& bytes) {
  bytes.clear();
  const PakFile file(path.c_str(), "rb");
  if (!file) return false;
  ReadAll(file.Get(), bytes);
  return true;
}

}  // namespace Kit
