#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/threads/Thread.h"

namespace Kit {

// Atomic exchange; answers the old value.
std::int32_t InterlockedSet(std::atomic<std::int32_t>& target, std::int32_t value);
// Stores value when the target equals comparand; answers the old value.
std::int32_t InterlockedCompareSet(std::atomic<std::int32_t>& target, std::int32_t comparand,
                                   std::int32_t value);

// Starts a thread running job and returns once the thread has begun; null
// when no thread could be made. Dropping the handle waits for the thread.
// Thread priorities are left to the system here.
std::unique_ptr<Thread> StartThread(std::function<void()> job);

// Sleeps 1 ms at least once, then again while flag reads 1.
void WaitWhileSet(std::atomic<std::int32_t>& flag);

}  // namespace Kit
