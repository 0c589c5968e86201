#include "platform/files/FileOpen.h"

#include "platform/files/DiskPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>

namespace Kit {

namespace {

void AppendUtf8(std::string& out, unsigned cp) {
  if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | ((cp >> 18) & 0x07));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  }
  out += static_cast<char>(0x80 | (cp & 0x3F));
}

// Files shorter than this are read whole when they are opened and served
// from memory: opening, one read and closing is all the disk sees of them,
// where a stream on the file would add size queries and seeks.
constexpr std::size_t kWholeFileLimit = 64 * 1024;

// Only a regular file opens for reading. A folder would open as a stream
// of size LONG_MAX that reads nothing, and a device or a pipe has no size
// at all, so each fails as a missing file does.
int NotARegularFile(const int fd, off_t& size) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return errno;
  size = info.st_size;
  if (S_ISREG(info.st_mode)) return 0;
  return S_ISDIR(info.st_mode) ? EISDIR : ENOENT;
}

// A descriptor for reading a regular file, or -1 with errno set; size is
// the file's.
int OpenReadOnly(const std::string& disk, off_t& size) {
  const int fd = ::open(disk.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  if (const int why = NotARegularFile(fd, size)) {
    ::close(fd);
    errno = why;
    return -1;
  }
  return fd;
}

// A descriptor for reading the file path names, found as NarrowFOpen finds
// it, or -1 with errno set.
int OpenForReading(const std::string& path, off_t& size) {
  // Most names are written as they are on disk: opening them as they stand
  // is one system call, and the letter-case search runs only when that
  // finds nothing. While the listings are trusted they answer first, as a
  // missing name then costs no call at all.
  if (!DiskListingsTrusted()) {
    std::string slashed = path;
    for (char& c : slashed) {
      if (c == '\\') c = '/';
    }
    const int fd = OpenReadOnly(slashed, size);
    if (fd >= 0 || (errno != ENOENT && errno != ENOTDIR)) return fd;
  }
  std::string disk;
  // A name the listings do not hold is not asked of the disk again.
  if (!LocateDiskPath(path, disk)) {
    errno = ENOENT;
    return -1;
  }
  return OpenReadOnly(disk, size);
}

// A stream on fd, which it then owns; null (fd closed) when that fails.
std::FILE* StreamForReading(int fd, const std::string& mode) {
  // Each thread reads into a buffer of its own, made once.
  thread_local const std::unique_ptr<char[]> buffer(new char[kWholeFileLimit]);
  char* const bytes = buffer.get();
  ssize_t got;
  do {
    got = ::read(fd, bytes, kWholeFileLimit);
  } while (got < 0 && errno == EINTR);
  // A read of a file comes up short only at its end. A longer file gets a
  // stream on it.
  if (got < 0 || static_cast<std::size_t>(got) >= kWholeFileLimit) {
    if (got > 0 && ::lseek(fd, 0, SEEK_SET) != 0) {
      ::close(fd);
      return nullptr;
    }
    std::FILE* file = ::fdopen(fd, mode.c_str());
    if (!file) ::close(fd);
    return file;
  }
  ::close(fd);
  const auto size = static_cast<std::size_t>(got);
  // A memory stream that owns its buffer, holding the bytes read and
  // positioned at the start, as a stream on the file would be. (One byte
  // more than the data: a full buffer would lose its last byte to the
  // terminating zero such a stream writes.)
  std::FILE* file = ::fmemopen(nullptr, size + 1, "w+");
  if (!file) return nullptr;
  if (std::fwrite(bytes, 1, size, file) != size) {
    std::fclose(file);
    return nullptr;
  }
  std::rewind(file);
  return file;
}

}  // namespace

std::string WidePathToNarrow(const std::wstring& path) {
  std::string out;
  out.reserve(path.size());
  for (const wchar_t c : path) {
    const unsigned cp = static_cast<unsigned>(c) & 0x1FFFFF;
    if (cp <= 0xFF) {
      out += static_cast<char>(cp);
    } else {
      AppendUtf8(out, cp);
    }
  }
  return out;
}

std::FILE* NarrowFOpen(const std::string& path, const std::string& mode) {
  if (path.empty() || mode.empty()) return nullptr;
  const bool reading = mode[0] == 'r' && mode.find('+') == std::string::npos;
  if (reading) {
    off_t size = 0;
    const int fd = OpenForReading(path, size);
    return fd < 0 ? nullptr : StreamForReading(fd, mode);
  }
  std::string disk;
  LocateDiskPath(path, disk);
  std::FILE* file = std::fopen(disk.c_str(), mode.c_str());
  if (file) ClearDiskPathCache();
  return file;
}

bool ReadDiskFile(const std::string& path, std::vector<char>& bytes, std::size_t limit) {
  bytes.clear();
  if (path.empty()) return false;
  off_t size = 0;
  const int fd = OpenForReading(path, size);
  if (fd < 0) return false;
  if (size > 0 && static_cast<std::uint64_t>(size) <= limit) {
    // Room for the zero byte a text reader puts after the data.
    bytes.reserve(static_cast<std::size_t>(size) + 1);
    bytes.resize(static_cast<std::size_t>(size));
    std::size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
  }
  ::close(fd);
  return true;
}

std::size_t ReadFileAt(std::FILE* file, void* buffer, std::size_t size, long offset, bool& ok) {
  const int fd = file ? ::fileno(file) : -1;
  ok = fd >= 0;
  if (!ok) return 0;
  ssize_t n;
  do {
    n = ::pread(fd, buffer, size, offset);
  } while (n < 0 && errno == EINTR);
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

std::FILE* WideFOpen(const std::wstring& path, const std::wstring& mode) {
  return NarrowFOpen(WidePathToNarrow(path), WidePathToNarrow(mode));
}

}  // namespace Kit
