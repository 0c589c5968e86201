#include "platform/d3d/RowWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace Kit {
namespace {

// Runs of many sizes at every thread limit: each job is called exactly
// once per run, and the run returns only once all have finished.
TEST(RowWorkers, EveryJobRunsOnceAtEveryThreadLimit) {
  RowWorkers workers(4);
  for (int limit = 0; limit <= 5; ++limit) {
    workers.LimitThreads(limit);
    for (const int count : {1, 2, 3, 7, 64, 300}) {
      std::vector<std::atomic<int>> calls(static_cast<size_t>(count));
      workers.Run(count, [&](int i) { calls[static_cast<size_t>(i)].fetch_add(1); });
      for (int i = 0; i < count; ++i)
        ASSERT_EQ(calls[static_cast<size_t>(i)].load(), 1)
            << "limit " << limit << " count " << count << " job " << i;
    }
  }
}

// Waits (without a time limit that could fail a slow machine's run: the
// test's own timeout ends a hang) until every worker sleeps.
void AwaitAllAsleep(RowWorkers& workers) {
  while (workers.SleepingWorkers() < workers.ThreadCount() - 1)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Between rounds the workers sleep instead of spinning, and a round that
// one thread does alone (one thread allowed, or one job) wakes none of
// them and runs on the caller.
TEST(RowWorkers, IdleWorkersSleepAndSingleThreadedRunsWakeNone) {
  RowWorkers workers(4);
  workers.Run(40, [](int) {});
  AwaitAllAsleep(workers);
  const unsigned before = workers.WakeUps();
  const std::thread::id caller = std::this_thread::get_id();
  bool elsewhere = false;
  workers.LimitThreads(1);
  workers.Run(100, [&](int) { elsewhere |= std::this_thread::get_id() != caller; });
  workers.LimitThreads(0);
  workers.Run(1, [&](int) { elsewhere |= std::this_thread::get_id() != caller; });
  EXPECT_FALSE(elsewhere);
  EXPECT_EQ(workers.WakeUps(), before);
  EXPECT_EQ(workers.SleepingWorkers(), 3);

  // A round that two threads share wakes one worker, not all three.
  workers.LimitThreads(2);
  std::atomic<int> done{0};
  workers.Run(50, [&](int) { done.fetch_add(1); });
  EXPECT_EQ(done.load(), 50);
  EXPECT_LE(workers.WakeUps(), before + 1);
  AwaitAllAsleep(workers);
  // So does a round that asks for two threads at most.
  workers.LimitThreads(0);
  const unsigned two = workers.WakeUps();
  workers.Run(
      50, [&](int) { done.fetch_add(1); }, 2);
  EXPECT_EQ(done.load(), 100);
  EXPECT_LE(workers.WakeUps(), two + 1);
  AwaitAllAsleep(workers);
}

}  // namespace
}  // namespace Kit
