#pragma once

#include <string>

namespace KitBench {

// Files shared by the benchmarks of one run, made once in a temporary folder.
const std::string& BigArchivePath();  // an archive holding one 50 MB entry
constexpr const char* kBigEntryName = "data\\big.bin";

}  // namespace KitBench
