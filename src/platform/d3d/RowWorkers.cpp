#include "platform/d3d/RowWorkers.h"

#include <algorithm>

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

void RowWorkers::WorkerLoop(int index) {
  unsigned seen = 0;
  std::unique_lock<std::mutex> lock(mMutex);
  for (;;) {
    mWake.wait(lock, [&] { return mStop || mGeneration != seen; });
    if (mStop) return;
    seen = mGeneration;
    // Copied under the lock: a worker that wakes after its round has ended
    // finds no job left and must not touch the caller's function.
    const auto* job = mJob;
    const int count = mCount;
    ++mBusy;
    lock.unlock();
    if (job && index < ActiveThreadCount()) TakeJobs(job, count);
    lock.lock();
    if (--mBusy == 0) mDone.notify_all();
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
