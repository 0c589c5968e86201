#pragma once

// The fixed-width fields of a saved callback inside a binary archive:
// numbers are little-endian whatever the machine, and a string is a 4-byte
// length and its bytes (the archive's own string length would be as wide
// as this platform's size type).

#include <cstdint>
#include <string>

namespace boost::archive {
class binary_oarchive;
class binary_iarchive;
}  // namespace boost::archive

namespace nsFunctionInfo {

using OutArchive = boost::archive::binary_oarchive;
using InArchive = boost::archive::binary_iarchive;

// A short archive throws the archive's stream error from every reader.
void WriteUInt32(OutArchive& archive, std::uint32_t value);
std::uint32_t ReadUInt32(InArchive& archive);
void WriteInt32(OutArchive& archive, std::int32_t value);
std::int32_t ReadInt32(InArchive& archive);
void WriteFlag(OutArchive& archive, bool value);
bool ReadFlag(InArchive& archive);
void WriteFloat(OutArchive& archive, float value);
float ReadFloat(InArchive& archive);
void WriteString(OutArchive& archive, const std::string& text);
std::string ReadString(InArchive& archive);

}  // namespace nsFunctionInfo
