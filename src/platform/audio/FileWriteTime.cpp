/*
 * Turns a file's stat modification time into a count of 100 ns steps, moving it to the 1601 epoch
 * before scaling.
 */
#include "platform/audio/FileWriteTime.h"

#include "platform/files/DiskPath.h"

#include <sys/stat.h>

namespace Kit {

namespace {

// Seconds from 1601-01-01 to the Unix epoch.
constexpr std::int64_t kEpochDifference = 11644473600LL;

}  // namespace

bool StatFileWriteTime(const std::string& path, std::uint64_t& time) {
  time = 0;
  struct stat info {};
  if (stat(ResolveDiskPath(path).c_str(), &info) != 0) return false;
  const std::int64_t seconds = static_cast<std::int64_t>(info.st_mtim.tv_sec) + kEpochDifference;
  // A time before 1601 can't be held unsigned, so the call succeeds with time left at 0.
  if (seconds < 0) return true;
  time = static_cast<std::uint64_t>(seconds) * 10000000ULL +
         static_cast<std::uint64_t>(info.st_mtim.tv_nsec) / 100;
  return true;
}

}  // namespace Kit
