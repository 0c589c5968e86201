/*
 * Replaces a file by building its new content in a temporary file beside the target and renaming
 * that over it. The constructor resolves the path and opens the temporary file, Write sends bytes
 * to its descriptor, and Commit flushes, closes and renames, in that order. A failed write marks
 * the writer as failed for good, so Commit then refuses and the destructor removes the temporary
 * file.
 */
#include "platform/files/AtomicFileWriter.h"

#include "platform/files/DiskPath.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <vector>

namespace Kit {

namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// mkstemp's six-character suffix after the writer's ".tmp".
constexpr char kTempMarker[] = ".tmp";
constexpr std::size_t kTempSuffixLength = 6;

bool IsWriterTempName(const std::string& name) {
  const std::size_t markerLength = sizeof kTempMarker - 1;
  // Equal length is refused too, since something must stand before the marker: ".tmpAb12Cd" has 10
  // characters and fails, while "a.tmpAb12Cd" has 11, which puts the marker at 11 - 6 - 4 = 1.
  if (name.size() <= markerLength + kTempSuffixLength) return false;
  const std::size_t marker = name.size() - kTempSuffixLength - markerLength;
  if (name.compare(marker, markerLength, kTempMarker) != 0) return false;
  for (std::size_t i = name.size() - kTempSuffixLength; i < name.size(); ++i) {
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  }
  return true;
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(const std::string& path) : mTargetPath(ResolveDiskPath(path)) {
  if (mTargetPath.empty() || mTargetPath.back() == '/') return;
  std::string pattern = mTargetPath + ".tmpXXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  mFd = ::mkstemp(name.data());
  if (mFd >= 0) mTempPath = name.data();
}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

bool AtomicFileWriter::Write(const void* data, std::size_t size) {
  if (mFd < 0 || mFailed) return false;
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t done = ::write(mFd, bytes, size);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      mFailed = true;
      return false;
    }
    bytes += done;
    size -= static_cast<std::size_t>(done);
  }
  return true;
}

bool AtomicFileWriter::Commit() {
  if (mFd < 0 || mFailed || mCommitted) return false;
  // fsync acts on the whole file, not just this descriptor's writes, so bytes another stream wrote
  // to the temporary file are flushed as well.
  const bool synced = ::fsync(mFd) == 0;
  const bool closed = ::close(mFd) == 0;
  mFd = -1;
  if (!synced || !closed || ::rename(mTempPath.c_str(), mTargetPath.c_str()) != 0) {
    mFailed = true;
    Discard();
    return false;
  }
  mCommitted = true;
  ClearDiskPathCache();
  // The rename is a change to the folder, so the folder needs its own flush for the new name to
  // outlast a power cut.
  SyncFolder(FolderOf(mTargetPath));
  return true;
}

void AtomicFileWriter::Discard() {
  if (mFd >= 0) {
    ::close(mFd);
    mFd = -1;
  }
  if (!mCommitted && !mTempPath.empty()) ::unlink(mTempPath.c_str());
  mTempPath.clear();
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes) {
  AtomicFileWriter writer(path);
  return writer.Write(bytes) && writer.Commit();
}

int RemoveStaleTempFiles(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  int removed = 0;
  for (fs::directory_iterator it(ResolveDiskPath(folder), error), end; !error && it != end;
       it.increment(error)) {
    // Kept apart from the iterator's error, which ends the loop: an entry that can't be checked or
    // removed is passed over and not counted.
    std::error_code ignored;
    if (!it->is_regular_file(ignored) || !IsWriterTempName(it->path().filename().string()))
      continue;
    if (fs::remove(it->path(), ignored)) ++removed;
  }
  return removed;
}

}  // namespace Kit
