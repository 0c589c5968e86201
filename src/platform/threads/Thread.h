#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace Kit {

// A thread started with a job; the handle waits for it when dropped, so a
// thread never outlives the object that started it.
class Thread {
 public:
  static std::unique_ptr<Thread> Start(std::function<void()> job);
  virtual ~Thread() = default;

  virtual void Join() = 0;
  virtual bool IsJoinable() const = 0;
};

// A small number that names the calling thread; never 0.
std::uint32_t GetCurrentThreadIdValue();

}  // namespace Kit
