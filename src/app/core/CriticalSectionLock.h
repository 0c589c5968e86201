#pragma once

#include <memory>
#include <mutex>

namespace Kit {

// A recursive lock with an explicit life: Init makes the lock, Delete
// destroys it. Enter and Leave on a lock that is not initialised do nothing,
// so an object torn down at exit can't trip over a lock already deleted.
class CriticalSectionLock {
 public:
  CriticalSectionLock() = default;
  CriticalSectionLock(const CriticalSectionLock&) = delete;
  CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

  void Init() {
    if (!mMutex) mMutex = std::make_unique<std::recursive_mutex>();
  }
  void Delete() { mMutex.reset(); }
  void Enter() {
    if (mMutex) mMutex->lock();
  }
  void Leave() {
    if (mMutex) mMutex->unlock();
  }

 private:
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
