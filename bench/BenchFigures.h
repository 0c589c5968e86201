#pragma once
// Headline figures of a benchmark, printed as "figure <name> <value> <unit>"
// beside Google Benchmark's table, for bench.sh to pass on.

#include <chrono>
#include <cstdio>
#include <functional>

namespace KitBench {

inline void PrintFigure(const char* name, double value, const char* unit) {
  std::printf("figure %s %.3f %s\n", name, value, unit);
  std::fflush(stdout);
}

// A figure whose work could not be checked is not printed: this says why.
inline void PrintUnchecked(const char* name, const char* why) {
  std::printf("figure %s not printed: %s\n", name, why);
  std::fflush(stdout);
}

// The wall-clock seconds of one call of f.
inline double SecondsOf(const std::function<void()>& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The best of repeats calls of f, in seconds: the least disturbed by the
// other work of a shared machine.
inline double BestSecondsOf(const std::function<void()>& f, int repeats) {
  double best = 1e30;
  for (int i = 0; i < repeats; ++i) {
    const double s = SecondsOf(f);
    if (s < best) best = s;
  }
  return best;
}

}  // namespace KitBench
