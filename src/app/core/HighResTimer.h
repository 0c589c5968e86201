#pragma once

#include <cstdint>

namespace Kit {

// A stopwatch on the performance counter, measuring in milliseconds.
class HighResTimer {
 public:
  void Reset();
  void Start();
  // Measures, when running, and stops.
  void Stop();
  // The time since Start, kept as the duration; the timer keeps running.
  void Measure();

  double GetDuration() const { return mDuration; }
  bool IsRunning() const { return mRunning; }

 private:
  std::uint64_t mStart = 0;
  double mDuration = 0.0;
  bool mRunning = false;
};

}  // namespace Kit
