#pragma once

#include <string>

namespace Kit {

// One running copy per user and product: a lock file held for the life of
// the owner, and a local socket beside it on which later copies knock.
// Both live in a folder of the user's own (created 0700).
class SingleInstance {
 public:
  enum class Result { Owner, AlreadyRunning, Failed };

  SingleInstance() = default;
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Tries to become the one running copy named `name` in `folder`.
  Result Acquire(const std::string& folder, const std::string& name);

  // For a second copy: tells the owner over its socket. True when delivered.
  bool NotifyOwner();

  // For the owner: true once for every notification that has arrived since
  // the last call. Never blocks.
  bool TakeNotification();

  bool IsOwner() const { return mLockFd >= 0; }

  // Gives up ownership: closes the socket and removes its file, unlocks.
  void Release();

 private:
  std::string mLockPath;
  std::string mSocketPath;
  int mLockFd = -1;
  int mListenFd = -1;
};

}  // namespace Kit
