#pragma once

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

namespace Kit {

// A recursive lock with an explicit life: Init makes the lock, Delete
// destroys it. Enter and Leave on a lock that is not initialised (never, or
// no longer) throw: doing nothing there would let two threads into what the
// lock guards without a word.
class CriticalSectionLock {
 public:
  CriticalSectionLock() = default;
  CriticalSectionLock(const CriticalSectionLock&) = delete;
  CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

  void Init() {
    if (!mMutex) mMutex = std::make_unique<std::recursive_mutex>();
  }
  void Delete() { mMutex.reset(); }
  void Enter() { Initialised("Enter").lock(); }
  void Leave() { Initialised("Leave").unlock(); }

 private:
  std::recursive_mutex& Initialised(const char* operation) const {
    if (!mMutex)
      throw std::logic_error(std::string("CriticalSectionLock: ") + operation + " before Init");
    return *mMutex;
  }

  std::unique_ptr<std::recursive_mutex> mMutex;
};

// Holds a lock for its scope: enters it when made and leaves it when it goes,
// also when an exception passes.
class CriticalSectionGuard {
 public:
  explicit CriticalSectionGuard(CriticalSectionLock& lock) : mLock(lock) { mLock.Enter(); }
  ~CriticalSectionGuard() { mLock.Leave(); }
  CriticalSectionGuard(const CriticalSectionGuard&) = delete;
  CriticalSectionGuard& operator=(const CriticalSectionGuard&) = delete;

 private:
  CriticalSectionLock& mLock;
};

}  // namespace Kit
