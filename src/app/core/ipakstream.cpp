/*
 * Reads a whole file into memory and points the stream buffer's get area at it.
 */
#include "app/core/ipakstream.h"

#include "app/core/PakFile.h"

namespace Kit {

ipakstream::ipakstream(PakFileHandle* handle) {
  if (handle != nullptr) Load(handle);
}

bool ipakstream::open(const std::wstring& name) {
  mBuffer.clear();
  // Drops the pointers into the old contents, so a failed open leaves an empty stream.
  setg(nullptr, nullptr, nullptr);
  const PakFile file(name.c_str(), L"rb");
  return file && Load(file.Get());
}

bool ipakstream::Load(PakFileHandle* handle) {
  const bool read = ReadAll(handle, mBuffer);
  setg(mBuffer.data(), mBuffer.data(), mBuffer.data() + mBuffer.size());
  return read;
}

}  // namespace Kit
