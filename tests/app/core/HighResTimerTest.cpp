/*
 * Runs the timer against a counter moved by hand, so every expected duration is exact: ticks are
 * added between Start and Stop or Measure, and GetDuration gives milliseconds.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "app/core/HighResTimer.h"
#include "platform/system/Clock.h"

namespace {

// The performance counter runs at 1e9 ticks a second; the test moves it.
struct HighResTimerTest : ::testing::Test {
  HighResTimerTest() {
    Kit::SetPerformanceCounterSource([this] { return mNow; });
  }
  // The source captures this fixture, so it has to be taken out before mNow is gone.
  ~HighResTimerTest() override { Kit::SetPerformanceCounterSource({}); }
  std::uint64_t mNow = 5'000'000'000ull;
};

}  // namespace

TEST_F(HighResTimerTest, MeasuresMillisecondsBetweenStartAndStop) {
  Kit::HighResTimer timer;
  timer.Reset();
  timer.Start();
  EXPECT_TRUE(timer.IsRunning());
  mNow += 12'500'000;  // 12.5 ms
  timer.Stop();
  EXPECT_FALSE(timer.IsRunning());
  EXPECT_DOUBLE_EQ(timer.GetDuration(), 12.5);

  // A stopped timer keeps its figure.
  mNow += 100'000'000;
  timer.Stop();
  EXPECT_DOUBLE_EQ(timer.GetDuration(), 12.5);

  timer.Reset();
  EXPECT_DOUBLE_EQ(timer.GetDuration(), 0.0);
  EXPECT_FALSE(timer.IsRunning());
}

TEST_F(HighResTimerTest, MeasureReadsWhileRunning) {
  Kit::HighResTimer timer;
  timer.Start();
  mNow += 3'000'000;
  timer.Measure();
  EXPECT_DOUBLE_EQ(timer.GetDuration(), 3.0);
  EXPECT_TRUE(timer.IsRunning());
  // Stop counts from Start, not from Measure, so 3 ms and 1 ms give 4.
  mNow += 1'000'000;
  timer.Stop();
  EXPECT_DOUBLE_EQ(timer.GetDuration(), 4.0);
}
