/*
 * Writes and reads single fields of a binary archive as raw bytes of a fixed layout. Signed
 * numbers and floats pass through the unsigned 32-bit pair as bit patterns, and a string puts its
 * length through the same pair before its bytes. No field carries a tag or type, so a reader must
 * call the readers in the order the writers ran.
 */
#include "profile/SavedFields.h"

#include <bit>
#include <cstddef>

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>

namespace nsFunctionInfo {

void WriteUInt32(OutArchive& archive, std::uint32_t value) {
  // The lowest byte goes first: 0x01020304 is stored as 04 03 02 01.
  const unsigned char bytes[4] = {
      static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
      static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
  archive.save_binary(bytes, sizeof bytes);
}

std::uint32_t ReadUInt32(InArchive& archive) {
  unsigned char bytes[4];
  archive.load_binary(bytes, sizeof bytes);
  return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
         std::uint32_t{bytes[3]} << 24;
}

void WriteInt32(OutArchive& archive, std::int32_t value) {
  WriteUInt32(archive, static_cast<std::uint32_t>(value));
}
std::int32_t ReadInt32(InArchive& archive) {
  return static_cast<std::int32_t>(ReadUInt32(archive));
}

void WriteFlag(OutArchive& archive, bool value) {
  const unsigned char byte = value ? 1 : 0;
  archive.save_binary(&byte, 1);
}
bool ReadFlag(InArchive& archive) {
  unsigned char byte = 0;
  archive.load_binary(&byte, 1);
  // Writers store 0 or 1, but each nonzero byte reads as true.
  return byte != 0;
}

void WriteFloat(OutArchive& archive, float value) {
  WriteUInt32(archive, std::bit_cast<std::uint32_t>(value));
}
float ReadFloat(InArchive& archive) { return std::bit_cast<float>(ReadUInt32(archive)); }

void WriteString(OutArchive& archive, const std::string& text) {
  WriteUInt32(archive, static_cast<std::uint32_t>(text.size()));
  archive.save_binary(text.data(), text.size());
}

// Read a block at a time, so that a length a short archive cannot hold
// fails on the missing bytes instead of asking for that much memory first.
std::string ReadString(InArchive& archive) {
  std::uint32_t left = ReadUInt32(archive);
  std::string text;
  char block[4096];
  // A length of 5000 is read as 4096 bytes and then 904; a length of 0 skips the loop and gives an
  // empty string.
  while (left > 0) {
    const std::size_t part = left < sizeof block ? left : sizeof block;
    archive.load_binary(block, part);
    text.append(block, part);
    left -= static_cast<std::uint32_t>(part);
  }
  return text;
}

}  // namespace nsFunctionInfo
