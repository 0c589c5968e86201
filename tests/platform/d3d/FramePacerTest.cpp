/*
 * Checks frame pacing in simulated time: a helper feeds the pacer a clock variable and a sleep
 * callback that advances it, so no test really waits and the times compare exactly. A table of
 * work durations is run through that helper and compared with the expected present times, and the
 * refresh rate conversion is checked separately.
 */
#include "platform/d3d/FramePacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace Kit {
namespace {

using Clock = FramePacer::Clock;
using std::chrono::microseconds;

// A pacer on a clock of the test's own: each present first "works" for the
// given time, then waits; the moments the presents go out are recorded.
std::vector<microseconds> PresentTimes(microseconds period, const std::vector<microseconds>& work) {
  Clock::time_point now{std::chrono::hours(1)};
  const Clock::time_point start = now;
  FramePacer pacer([&] { return now; },
                   [&](Clock::time_point until) {
                     // The pacer may call this only when there is time left to wait; a late frame
                     // must go out without a sleep.
                     EXPECT_GT(until, now) << "asked to sleep into the past";
                     now = until;
                   });
  pacer.SetPeriod(period);
  std::vector<microseconds> times;
  for (const microseconds w : work) {
    now += w;
    pacer.Wait();
    times.push_back(std::chrono::duration_cast<microseconds>(now - start));
  }
  return times;
}

// The first present never waits. In the slightly late case, the second is due at 16000 but goes
// out at 20000; the third is ready at 21000 and waits for 32000, not 36000, so lateness doesn't
// shift the beat. At 40000 the delay exceeds a period, so the beat restarts there and 56000
// follows.
TEST(FramePacer, PresentsKeepTheDisplaysBeatWithoutBursts) {
  const microseconds p{16000};
  const struct {
    const char* what;
    microseconds period;
    std::vector<microseconds> work;
    std::vector<microseconds> want;
  } cases[] = {
      {"quick frames wait one period each",
       p,
       {microseconds{100}, microseconds{100}, microseconds{100}},
       {microseconds{100}, microseconds{16100}, microseconds{32100}}},
      {"a frame a little late keeps the beat",
       p,
       {microseconds{0}, microseconds{20000}, microseconds{1000}},
       {microseconds{0}, microseconds{20000}, microseconds{32000}}},
      {"a frame a whole period late starts again, no burst",
       p,
       {microseconds{0}, microseconds{40000}, microseconds{0}, microseconds{0}},
       {microseconds{0}, microseconds{40000}, microseconds{56000}, microseconds{72000}}},
      {"no period: no wait",
       microseconds{0},
       {microseconds{5}, microseconds{5}},
       {microseconds{5}, microseconds{10}}},
  };
  for (const auto& c : cases) EXPECT_EQ(PresentTimes(c.period, c.work), c.want) << c.what;
}

TEST(FramePacer, RefreshPeriodIsTheDisplaysOrSixtyHertz) {
  EXPECT_EQ(FramePacer::RefreshPeriod(0), FramePacer::RefreshPeriod(60));
  EXPECT_EQ(FramePacer::RefreshPeriod(-1), FramePacer::RefreshPeriod(60));
  // The cast truncates: 1000000 / 60 is 16666.67 and gives 16666.
  EXPECT_EQ(std::chrono::duration_cast<microseconds>(FramePacer::RefreshPeriod(60)).count(), 16666);
  EXPECT_EQ(std::chrono::duration_cast<microseconds>(FramePacer::RefreshPeriod(144)).count(), 6944);
}

}  // namespace
}  // namespace Kit
