#include "platform/system/PresentCount.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace Kit {
namespace {

std::atomic<std::uint64_t> gPresents{0};

// The file named by the variable, opened once; -1 when none is named or it
// cannot be opened. It is created for the user alone and never followed
// through a link.
int CountFile() {
  static const int fd = [] {
    const char* path = std::getenv("KIT_PRESENT_COUNT_FILE");
    if (!path || !*path) return -1;
    return ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  }();
  return fd;
}

}  // namespace

void CountPresent() {
  const std::uint64_t count = gPresents.fetch_add(1, std::memory_order_relaxed) + 1;
  const int fd = CountFile();
  if (fd < 0) return;
  // Always the same width, so a reader never sees digits of an older count.
  char line[24];
  const int n =
      std::snprintf(line, sizeof(line), "%20llu\n", static_cast<unsigned long long>(count));
  if (n <= 0) return;
  // A failed write only leaves the count unseen.
  [[maybe_unused]] const ssize_t written = ::pwrite(fd, line, static_cast<size_t>(n), 0);
}

}  // namespace Kit
