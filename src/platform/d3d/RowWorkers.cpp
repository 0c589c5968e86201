#include "platform/d3d/RowWorkers.h"

#include <algorithm>
#include <chrono>

namespace Kit {
namespace {

// How long a worker waits for the next round before it sleeps, and how long
// the caller waits for the workers' last jobs before it sleeps.
constexpr int kWorkerSpinMicros = 10;
constexpr int kCallerSpinMicros = 30;

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#else
  std::this_thread::yield();
#endif
}

// Spins while keepWaiting() holds, for at most the given time.
template <class F>
void SpinWhile(F keepWaiting, int microseconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(microseconds);
  for (int i = 1; keepWaiting(); ++i) {
    CpuRelax();
    // The clock is read now and then: it costs more than a pause.
    if (i % 64 == 0 && std::chrono::steady_clock::now() >= until) return;
  }
}

}  // namespace

RowWorkers& RowWorkers::Get() {
  static RowWorkers workers(
      std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 16));
  return workers;
}

RowWorkers::RowWorkers(int threads) {
  for (int i = 1; i < threads; ++i) mThreads.emplace_back([this] { WorkerLoop(); });
}

RowWorkers::~RowWorkers() {
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mStop = true;
  }
  mWake.notify_all();
  for (auto& thread : mThreads) thread.join();
}

void RowWorkers::TakeJobs(const std::function<void(int)>* job, int count) {
  for (int i = mNext.fetch_add(1); i < count; i = mNext.fetch_add(1)) (*job)(i);
}

void RowWorkers::LimitThreads(int n) { mLimit.store(n < 0 ? 0 : n); }

int RowWorkers::ActiveThreadCount() const {
  const int limit = mLimit.load();
  return limit > 0 && limit < ThreadCount() ? limit : ThreadCount();
}

int RowWorkers::SleepingWorkers() {
  std::lock_guard<std::mutex> lock(mMutex);
  return mSleeping;
}

void RowWorkers::SpinFor(unsigned seen, int microseconds) const {
  SpinWhile(
      [&] {
        return !mStop.load(std::memory_order_relaxed) &&
               mGeneration.load(std::memory_order_acquire) == seen;
      },
      microseconds);
}

void RowWorkers::WorkerLoop() {
  unsigned seen = 0;
  for (;;) {
    SpinFor(seen, kWorkerSpinMicros);
    std::unique_lock<std::mutex> lock(mMutex);
    if (!mStop && mGeneration == seen) {
      ++mSleeping;
      mWake.wait(lock, [&] { return mStop || mGeneration != seen; });
      --mSleeping;
    }
    if (mStop) return;
    seen = mGeneration;
    // A round that has all the workers it can use, or has already ended,
    // is left alone. The job is copied under the lock: the caller's
    // function is not touched once its round is over.
    if (!mJob || mJoined >= mWanted) continue;
    ++mJoined;
    mBusy.fetch_add(1);
    const auto* job = mJob;
    const int count = mCount;
    lock.unlock();
    TakeJobs(job, count);
    lock.lock();
    if (mBusy.fetch_sub(1) == 1 && mCallerWaiting) mDone.notify_one();
  }
}

void RowWorkers::Run(int count, const std::function<void(int)>& job, int maxThreads) {
  if (count <= 0) return;
  std::lock_guard<std::mutex> runLock(mRunMutex);
  const int active =
      maxThreads > 0 ? std::min(maxThreads, ActiveThreadCount()) : ActiveThreadCount();
  if (active == 1 || count == 1) {
    for (int i = 0; i < count; ++i) job(i);
    return;
  }
  int wake = 0;
  bool everyone = false;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mJob = &job;
    mCount = count;
    mWanted = std::min(active - 1, count - 1);
    mJoined = 0;
    mNext.store(0);
    ++mGeneration;
    // Spinning workers see the new round themselves.
    wake = std::min(mWanted, mSleeping);
    everyone = wake == mSleeping;
  }
  mWakeUps.fetch_add(static_cast<unsigned>(wake), std::memory_order_relaxed);
  // One call wakes them all when the round wants every sleeper, rather
  // than one call each.
  if (everyone && wake > 1) {
    mWake.notify_all();
  } else {
    for (int i = 0; i < wake; ++i) mWake.notify_one();
  }
  TakeJobs(&job, count);
  // Every job has been taken; those still running are a worker's last ones.
  SpinWhile([&] { return mBusy.load(std::memory_order_acquire) != 0; }, kCallerSpinMicros);
  std::unique_lock<std::mutex> lock(mMutex);
  mCallerWaiting = true;
  // A worker that joins later finds no job left and leaves at once.
  mDone.wait(lock, [&] { return mBusy.load() == 0; });
  mCallerWaiting = false;
  mJob = nullptr;
  mCount = 0;
}

}  // namespace Kit
