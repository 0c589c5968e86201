#pragma once

#include <cstdint>
#include <functional>

namespace Kit {

// The millisecond clock: 32 bits, wrapping after about 49.7 days, so callers
// subtract unsigned values.
std::uint32_t GetMillisecondClock();

// The performance counter and its ticks per second.
std::uint64_t GetPerformanceCounter();
std::uint64_t GetPerformanceFrequency();

// Tests replace the clocks; an empty function restores the steady clock.
void SetMillisecondClockSource(std::function<std::uint32_t()> source);
void SetPerformanceCounterSource(std::function<std::uint64_t()> source);

void SleepMilliseconds(std::uint32_t ms);

}  // namespace Kit
