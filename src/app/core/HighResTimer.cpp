/*
 * Keeps the counter value from Start and turns the difference into milliseconds; Start itself
 * leaves the last duration in place.
 */
#include "app/core/HighResTimer.h"

#include "platform/system/Clock.h"

namespace Kit {

void HighResTimer::Reset() {
  mStart = 0;
  mDuration = 0.0;
  mRunning = false;
}

void HighResTimer::Start() {
  mRunning = true;
  mStart = GetPerformanceCounter();
}

void HighResTimer::Stop() {
  if (!mRunning) return;
  Measure();
  mRunning = false;
}

void HighResTimer::Measure() {
  const std::uint64_t now = GetPerformanceCounter();
  const std::uint64_t frequency = GetPerformanceFrequency();
  // A zero frequency cannot be divided by, so the previous duration stands.
  if (frequency == 0) return;
  const auto elapsed = static_cast<std::int64_t>(now - mStart) * 1000;
  mDuration = static_cast<double>(elapsed) / static_cast<double>(frequency);
}

}  // namespace Kit
