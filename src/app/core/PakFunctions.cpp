/*
 * Routes the p_ file calls to the registered file system, or to the C library when none is
 * registered. The choice is made anew on each call through gPakFileSystem, and both routes share
 * the PakFileHandle type, where a plain disk file has no entry and uses mDiskFile alone.
 */
#include "app/core/PakInterfaceBase.h"

#include "app/core/InputLimits.h"

#include <cstdint>

#include "platform/files/FileOpen.h"

namespace Kit {

namespace {

// Keeps the low byte of each character, as every wide name of the game is
// a narrow one widened byte by byte.
std::string LowBytes(const wchar_t* text) {
  std::string out;
  for (; *text != L'\0'; ++text) out += static_cast<char>(static_cast<unsigned>(*text) & 0xFF);
  return out;
}

// Takes over the stream: the new handle is freed, and the stream closed, by p_fclose. A failed
// open passes through as null.
PakFileHandle* WrapDiskFile(std::FILE* file) {
  if (file == nullptr) return nullptr;
  return new PakFileHandle{nullptr, 0, file};
}

}  // namespace

PakFileHandle* p_fopen(const char* name, const char* mode) {
  if (name == nullptr || mode == nullptr) return nullptr;
  if (gPakFileSystem == nullptr) return WrapDiskFile(NarrowFOpen(name, mode));
  return gPakFileSystem->Open(name, mode);
}

PakFileHandle* p_fopen(const wchar_t* name, const wchar_t* mode) {
  if (name == nullptr || mode == nullptr) return nullptr;
  if (gPakFileSystem == nullptr) return WrapDiskFile(WideFOpen(name, mode));
  return gPakFileSystem->Open(LowBytes(name), LowBytes(mode));
}

int p_fclose(PakFileHandle* handle) {
  if (gPakFileSystem != nullptr) return gPakFileSystem->Close(handle);
  if (handle != nullptr) {
    if (handle->mDiskFile != nullptr) std::fclose(handle->mDiskFile);
    delete handle;
  }
  return 0;
}

int p_fseek(PakFileHandle* handle, long offset, int origin) {
  if (gPakFileSystem != nullptr) return gPakFileSystem->Seek(handle, offset, origin);
  // Offsets from the end count backwards, as in PakInterface::Seek: 10 lands ten bytes before the
  // end, where plain fseek would need -10.
  if (origin == SEEK_END) return std::fseek(handle->mDiskFile, -offset, SEEK_END);
  return std::fseek(handle->mDiskFile, offset, origin);
}

long p_ftell(PakFileHandle* handle) {
  if (gPakFileSystem != nullptr) return gPakFileSystem->Tell(handle);
  return std::ftell(handle->mDiskFile);
}

std::size_t p_fread(void* buffer, std::size_t size, std::size_t count, PakFileHandle* handle) {
  if (gPakFileSystem != nullptr) return gPakFileSystem->Read(buffer, size, count, handle);
  return std::fread(buffer, size, count, handle->mDiskFile);
}

int p_feof(PakFileHandle* handle) {
  if (gPakFileSystem != nullptr) return gPakFileSystem->IsEof(handle);
  return std::feof(handle->mDiskFile);
}

// The result tells only whether the name could be opened; how much was read is the size of bytes.
bool PakInterfaceBase::ReadWhole(const std::string& name, std::vector<char>& bytes) {
  bytes.clear();
  PakFileHandle* handle = Open(name, "rb");
  if (handle == nullptr) return false;
  Seek(handle, 0, SEEK_END);
  const long size = Tell(handle);
  // Back to the start, or the read below would begin at the end and get nothing.
  Seek(handle, 0, SEEK_SET);
  if (size > 0 && InputLimits::BlockFits(static_cast<std::uint64_t>(size))) {
    // Room for the zero byte a text reader puts after the data.
    bytes.reserve(static_cast<std::size_t>(size) + 1);
    bytes.resize(static_cast<std::size_t>(size));
    // Shrinks to the bytes really read, so a short read leaves no zero padding at the tail.
    bytes.resize(Read(bytes.data(), 1, bytes.size(), handle));
  }
  Close(handle);
  return true;
}

bool p_freadall(const char* name, std::vector<char>& bytes) {
  bytes.clear();
  if (name == nullptr) return false;
  if (gPakFileSystem == nullptr) return ReadDiskFile(name, bytes, InputLimits::kMaxBlockBytes);
  return gPakFileSystem->ReadWhole(name, bytes);
}

bool p_fexists(const char* name) {
  if (gPakFileSystem == nullptr || name == nullptr) return false;
  return gPakFileSystem->Exists(name);
}

}  // namespace Kit
