#include "platform/d3d/RowWorkers.h"

#include <algorithm>
#include <chrono>

namespace Kit {

RowWorkers& RowWorkers::Get() {
  static RowWorkers workers(
      std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 16));
  return workers;
}

RowWorkers::RowWorkers(int threads) {
  for (int i = 1; i < threads; ++i) mThreads.emplace_back([this, i] { WorkerLoop(i); });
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

void RowWorkers::SpinFor(unsigned seen, int microseconds) const {
  const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(microseconds);
  while (!mStop.load(std::memory_order_relaxed) &&
         mGeneration.load(std::memory_order_acquire) == seen &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::yield();
}

void RowWorkers::Prepare() {
  if (mThreads.empty()) return;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    ++mAlert;
  }
  mWake.notify_all();
}

void RowWorkers::WorkerLoop(int index) {
  // How long a worker spins for the next round: after an alert, and after
  // a round of its own.
  constexpr int kAlertSpin = 1000, kRoundSpin = 100;
  unsigned seen = 0, alerted = 0;
  std::unique_lock<std::mutex> lock(mMutex);
  for (;;) {
    mWake.wait(lock, [&] { return mStop || mGeneration != seen || mAlert != alerted; });
    if (mStop) return;
    if (mGeneration == seen) {
      alerted = mAlert;
      lock.unlock();
      SpinFor(seen, kAlertSpin);
      lock.lock();
      continue;
    }
    seen = mGeneration;
    alerted = mAlert;
    // Copied under the lock: a worker that wakes after its round has ended
    // finds no job left and must not touch the caller's function.
    const auto* job = mJob;
    const int count = mCount;
    ++mBusy;
    lock.unlock();
    if (job && index < ActiveThreadCount()) TakeJobs(job, count);
    lock.lock();
    if (--mBusy == 0) mDone.notify_all();
    lock.unlock();
    SpinFor(seen, kRoundSpin);
    lock.lock();
  }
}

void RowWorkers::Run(int count, const std::function<void(int)>& job) {
  if (count <= 0) return;
  std::lock_guard<std::mutex> runLock(mRunMutex);
  if (ActiveThreadCount() == 1 || count == 1) {
    for (int i = 0; i < count; ++i) job(i);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mJob = &job;
    mCount = count;
    mNext.store(0);
    ++mGeneration;
  }
  mWake.notify_all();
  TakeJobs(&job, count);
  std::unique_lock<std::mutex> lock(mMutex);
  // A worker that woke late finds no job left and leaves at once; every job
  // taken has finished once nobody is busy and the counter ran out.
  mDone.wait(lock, [&] { return mBusy == 0; });
  mJob = nullptr;
  mCount = 0;
}

}  // namespace Kit
