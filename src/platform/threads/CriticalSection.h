#pragma once

#include <mutex>

namespace Kit {

// A recursive lock: the owning thread may enter again, and must leave as
// often as it entered.
class CriticalSection {
 public:
  void Enter() { mMutex.lock(); }
  bool TryEnter() { return mMutex.try_lock(); }
  void Leave() { mMutex.unlock(); }

 private:
  std::recursive_mutex mMutex;
};

// Enters on construction and leaves on destruction.
class CriticalSectionScope {
 public:
  explicit CriticalSectionScope(CriticalSection& section);
  ~CriticalSectionScope();
  CriticalSectionScope(const CriticalSectionScope&) = delete;
  CriticalSectionScope& operator=(const CriticalSectionScope&) = delete;

 private:
  CriticalSection& mSection;
};

}  // namespace Kit
