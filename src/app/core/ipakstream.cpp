#include "app/core/ipakstream.h"

namespace Kit {

ipakstream::ipakstream(PakFileHandle* handle) {
  if (handle != nullptr) Load(handle);
}

bool ipakstream::open(const std::wstring& name) {
  mBuffer.clear();
  setg(nullptr, nullptr, nullptr);
  PakFileHandle* handle = p_fopen(name.c_str(), L"rb");
  if (handle == nullptr) return false;
  const bool loaded = Load(handle);
  p_fclose(handle);
  return loaded;
}

bool ipakstream::Load(PakFileHandle* handle) {
  p_fseek(handle, 0, SEEK_END);
  const long size = p_ftell(handle);
  p_fseek(handle, 0, SEEK_SET);
  mBuffer.assign(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
  const std::size_t got = mBuffer.empty() ? 0 : p_fread(mBuffer.data(), 1, mBuffer.size(), handle);
  // Only the bytes really read are handed out.
  mBuffer.resize(got);
  setg(mBuffer.data(), mBuffer.data(), mBuffer.data() + mBuffer.size());
  return true;
}

}  // namespace Kit
