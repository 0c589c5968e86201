/*
 * Wraps atomic exchanges and thread start-up; StartThread and WaitWhileSet wait by polling in 1 ms
 * sleeps.
 */
#include "app/core/ThreadTools.h"

#include <chrono>
#include <system_error>
#include <thread>
#include <utility>

namespace Kit {

std::int32_t InterlockedSet(std::atomic<std::int32_t>& target, std::int32_t value) {
  return target.exchange(value);
}

std::int32_t InterlockedCompareSet(std::atomic<std::int32_t>& target, std::int32_t comparand,
                                   std::int32_t value) {
  // On a mismatch the exchange loads the old value into comparand; on a match comparand already
  // equals it. With target 5 and comparand 1, 5 is returned and target stays 5.
  target.compare_exchange_strong(comparand, value);
  return comparand;
}

std::unique_ptr<Thread> StartThread(std::function<void()> job) {
  // Shared with the new thread, so the flag lasts as long as either side holds it.
  auto started = std::make_shared<std::atomic<bool>>(false);
  std::unique_ptr<Thread> thread;
  try {
    thread = Thread::Start([started, job = std::move(job)] {
      started->store(true);
      job();
    });
  } catch (const std::system_error&) {
    return nullptr;
  }
  while (!started->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return thread;
}

void WaitWhileSet(std::atomic<std::int32_t>& flag) {
  do {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  } while (InterlockedCompareSet(flag, 1, 1) == 1);
}

}  // namespace Kit
