/*
 * Writes and checks the header before a save's archive. The fields lie at fixed offsets: magic at
 * 0, version at 8, length at 12, checksum at 16, archive from 20. The offsets read in
 * UnwrapProgress must follow the order written in WrapProgress.
 */
#include "hiddenobject/ProgressFile.h"

#include <zlib.h>

#include <algorithm>

namespace Kit {

namespace {

std::uint32_t Checksum(std::string_view bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes its lengths as 32-bit values.
  while (!bytes.empty()) {
    const auto part = static_cast<uInt>(std::min<std::size_t>(bytes.size(), 1u << 30));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), part);
    bytes.remove_prefix(part);
  }
  return static_cast<std::uint32_t>(crc);
}

void PutUInt32(std::string& out, std::uint32_t value) {
  // Lowest byte first on every platform: 1 is stored as 01 00 00 00.
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(value >> shift));
}

std::uint32_t GetUInt32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) {
    // The cast to unsigned char keeps bytes from 0x80 up from being sign-extended over the higher
    // bits.
    value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

}  // namespace

std::string WrapProgress(std::string_view archive) {
  std::string file(kProgressMagic);
  PutUInt32(file, kProgressVersion);
  PutUInt32(file, static_cast<std::uint32_t>(archive.size()));
  PutUInt32(file, Checksum(archive));
  file.append(archive);
  return file;
}

bool UnwrapProgress(std::string_view file, std::string& archive, std::string& why) {
  // The size test must come first, as the header reads below index without a bounds check.
  if (file.size() < kProgressHeaderSize ||
      file.substr(0, kProgressMagic.size()) != kProgressMagic) {
    why = "not a save";
    return false;
  }
  if (GetUInt32(file, 8) != kProgressVersion) {
    why = "a save of another version";
    return false;
  }
  const std::string_view body = file.substr(kProgressHeaderSize);
  if (GetUInt32(file, 12) != body.size()) {
    why = "cut or lengthened";
    return false;
  }
  if (GetUInt32(file, 16) != Checksum(body)) {
    why = "checksum does not hold";
    return false;
  }
  // Reached only after every test, so a failure leaves the caller's archive untouched.
  archive.assign(body);
  return true;
}

}  // namespace Kit
