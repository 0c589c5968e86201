#include "platform/files/AtomicFileWriter.h"

#include "platform/files/DiskPath.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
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

}  // namespace Kit
