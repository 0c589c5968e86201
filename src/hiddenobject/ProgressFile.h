#pragma once

// The file a take-and-use save is kept in: a header before the archive
// (a magic, the format's version, the archive's length and its CRC-32), so
// that a damaged or cut file is told from a whole one before a byte of its
// archive is read.

#include <cstdint>
#include <string>
#include <string_view>

namespace Kit {

inline constexpr std::string_view kProgressMagic{"GHOSAVE\n", 8};
inline constexpr std::uint32_t kProgressVersion = 1;
// Magic, version, length and checksum.
inline constexpr std::size_t kProgressHeaderSize = 8 + 4 + 4 + 4;

// The archive with its header.
std::string WrapProgress(std::string_view archive);
// The archive of a whole save file; false, with why, for any other bytes
// (another magic or version, a length that is not the file's, a checksum
// that does not hold).
bool UnwrapProgress(std::string_view file, std::string& archive, std::string& why);

}  // namespace Kit
