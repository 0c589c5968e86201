#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "app/core/InputLimits.h"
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

// An open file from its start; false when its length is more than any file
// the game reads may take (InputLimits), as a folder opened as a file
// reports. Only the bytes really read are kept.
template <class Bytes>
bool ReadAll(PakFileHandle* file, Bytes& bytes) {
  bytes.clear();
  p_fseek(file, 0, SEEK_END);
  const long size = p_ftell(file);
  p_fseek(file, 0, SEEK_SET);
  if (size < 0 || !InputLimits::BlockFits(static_cast<std::uint64_t>(size))) return false;
  bytes.resize(static_cast<std::size_t>(size));
  bytes.resize(bytes.empty() ? 0 : p_fread(bytes.data(), 1, bytes.size(), file));
  return true;
}

// The whole file through the file layer, archives first, then the disk;
// false (bytes empty) when it can't be opened or is too large.
template <class Bytes>
bool ReadWholeFile(const std::string& path, Bytes& bytes) {
  bytes.clear();
  const PakFile file(path.c_str(), "rb");
  return file && ReadAll(file.Get(), bytes);
}

}  // namespace Kit
