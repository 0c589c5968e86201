/*
 * Answers time from the steady clock unless a replacement source is set. Readers and setters share
 * one mutex, so a source is never swapped while it runs. A source runs with that mutex held, so it
 * must not call these clocks or their setters.
 */
#include "platform/system/Clock.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace Kit {
namespace {

std::mutex gSourceMutex;
std::function<std::uint32_t()> gMillisecondSource;
std::function<std::uint64_t()> gCounterSource;

std::uint64_t SteadyNanoseconds() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

}  // namespace

std::uint32_t GetMillisecondClock() {
  {
    const std::lock_guard<std::mutex> lock(gSourceMutex);
    if (gMillisecondSource) return gMillisecondSource();
  }
  // The cast keeps the low 32 bits, so 4294967296 ms reads as 0.
  return static_cast<std::uint32_t>(SteadyNanoseconds() / 1000000u);
}

std::uint64_t GetPerformanceCounter() {
  {
    const std::lock_guard<std::mutex> lock(gSourceMutex);
    if (gCounterSource) return gCounterSource();
  }
  return SteadyNanoseconds();
}

// Steady ticks are nanoseconds; a replacement counter must use the same unit.
std::uint64_t GetPerformanceFrequency() { return 1000000000u; }

void SetMillisecondClockSource(std::function<std::uint32_t()> source) {
  const std::lock_guard<std::mutex> lock(gSourceMutex);
  gMillisecondSource = std::move(source);
}

void SetPerformanceCounterSource(std::function<std::uint64_t()> source) {
  const std::lock_guard<std::mutex> lock(gSourceMutex);
  gCounterSource = std::move(source);
}

void SleepMilliseconds(std::uint32_t ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace Kit
