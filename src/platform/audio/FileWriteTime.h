#pragma once

#include <cstdint>
#include <string>

namespace Kit {

// A file's last-write time as a Windows FILETIME (100 ns steps since
// 1 January 1601, UTC), read with stat only: the file is never opened.
// False, with the time 0, when there is no such file.
bool StatFileWriteTime(const std::string& path, std::uint64_t& time);

}  // namespace Kit
