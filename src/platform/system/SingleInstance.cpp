/*
 * Decides which copy of the program owns a folder and name, and lets later copies signal that
 * owner. An exclusive lock on a file settles ownership; the socket only carries knocks. Acquire
 * comes first, since it sets the paths that NotifyOwner needs even when the answer is
 * AlreadyRunning. The owner then polls TakeNotification until Release or destruction gives both
 * up.
 */
#include "platform/system/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Kit {
namespace {

// Creates each missing level in turn: "/a/b" tries "/a", then "/a/b", skipping the empty text
// before the first slash. Existing levels keep their mode. EEXIST may also mean a plain file,
// hence the final stat.
bool MakePrivateFolder(const std::string& folder) {
  std::string partial;
  std::size_t start = 0;
  while (start <= folder.size()) {
    const std::size_t slash = folder.find('/', start);
    const std::size_t end = slash == std::string::npos ? folder.size() : slash;
    partial = folder.substr(0, end);
    if (!partial.empty() && ::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  struct stat info {};
  return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Socket paths are short (108 bytes); a long data folder falls back to a
// name in the abstract namespace derived from the path.
bool FillAddress(const std::string& path, sockaddr_un& address, socklen_t& length) {
  std::memset(&address, 0, sizeof(address));
  address.sun_family = AF_UNIX;
  // Strictly less leaves room for the terminator: 107 characters fit, 108 take the fallback.
  if (path.size() < sizeof(address.sun_path)) {
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    return true;
  }
  std::uint64_t hash = 1469598103934665603ull;
  for (const char c : path) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  const std::string name =
      "kit-instance-" + std::to_string(::getuid()) + "-" + std::to_string(hash);
  // The zero byte left in front by memset marks an abstract name. Such names are compared by
  // length, so the length counts exactly the bytes used, and owner and knocker must derive it
  // alike.
  std::memcpy(address.sun_path + 1, name.c_str(), name.size());
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  return true;
}

}  // namespace

SingleInstance::~SingleInstance() { Release(); }

SingleInstance::Result SingleInstance::Acquire(const std::string& folder, const std::string& name) {
  Release();
  if (!MakePrivateFolder(folder)) return Result::Failed;
  mLockPath = folder + "/" + name + ".lock";
  mSocketPath = folder + "/" + name + ".sock";

  const int fd = ::open(mLockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return Result::Failed;
  // The kernel drops this lock when the owner's process ends, even in a crash, so a leftover lock
  // file blocks nobody.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return errno == EWOULDBLOCK ? Result::AlreadyRunning : Result::Failed;
  }
  mLockFd = fd;

  // The lock makes us the owner; a socket file left by a crashed owner is
  // stale and replaced.
  ::unlink(mSocketPath.c_str());
  sockaddr_un address;
  socklen_t length = 0;
  FillAddress(mSocketPath, address, length);
  mListenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (mListenFd >= 0 && (::bind(mListenFd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
                         ::listen(mListenFd, 4) != 0)) {
    ::close(mListenFd);
    mListenFd = -1;
  }
  // Ownership rests on the lock alone: without a working socket this copy is still the owner, but
  // gets no notifications.
  return Result::Owner;
}

bool SingleInstance::NotifyOwner() {
  if (mSocketPath.empty()) return false;
  sockaddr_un address;
  socklen_t length = 0;
  FillAddress(mSocketPath, address, length);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool delivered = false;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0) {
    const char knock = 0;
    // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that would end the
    // process.
    delivered = ::send(fd, &knock, 1, MSG_NOSIGNAL) == 1;
  }
  ::close(fd);
  return delivered;
}

bool SingleInstance::TakeNotification() {
  if (mListenFd < 0) return false;
  bool any = false;
  // Drains every waiting connection without reading its byte, so three knocks since the last call
  // give one true. The non-blocking listener makes accept4 fail once none is left.
  for (;;) {
    const int client = ::accept4(mListenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) break;
    any = true;
    ::close(client);
  }
  return any;
}

void SingleInstance::Release() {
  // The socket file goes while the lock is still held; after unlocking, the path could already
  // belong to a new owner.
  if (mListenFd >= 0) {
    ::close(mListenFd);
    mListenFd = -1;
    ::unlink(mSocketPath.c_str());
  }
  if (mLockFd >= 0) {
    ::flock(mLockFd, LOCK_UN);
    ::close(mLockFd);
    mLockFd = -1;
  }
}

}  // namespace Kit
