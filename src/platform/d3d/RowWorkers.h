#pragma once
// A few persistent threads that split the rows of a frame between them.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Kit {

class RowWorkers {
 public:
  static RowWorkers& Get();

  explicit RowWorkers(int threads);
  ~RowWorkers();
  RowWorkers(const RowWorkers&) = delete;
  RowWorkers& operator=(const RowWorkers&) = delete;

  int ThreadCount() const { return static_cast<int>(mThreads.size()) + 1; }
  // Lets at most n threads (the caller among them) take part in a Run; 0
  // or more than there are lifts the limit. For measurements at a given
  // thread count.
  void LimitThreads(int n);
  int ActiveThreadCount() const;
  // Calls job(i) for every i in 0..count-1, spread over the workers and the
  // calling thread; returns when all calls have finished.
  void Run(int count, const std::function<void(int)>& job);
  // Says that a Run is coming soon (a scene has begun): the workers wake
  // now and wait for it spinning for a while, so that the Run does not pay
  // for waking them. After a Run they spin briefly as well.
  void Prepare();

 private:
  void WorkerLoop(int index);
  // Spins until a new round begins, the workers stop or the time is up.
  void SpinFor(unsigned seen, int microseconds) const;
  void TakeJobs(const std::function<void(int)>* job, int count);

  std::vector<std::thread> mThreads;
  std::mutex mMutex;
  std::condition_variable mWake;
  std::condition_variable mDone;
  std::mutex mRunMutex;  // one Run at a time
  const std::function<void(int)>* mJob = nullptr;
  int mCount = 0;
  std::atomic<int> mNext{0};
  std::atomic<int> mLimit{0};
  int mBusy = 0;
  // Changed under mMutex; read without it while spinning.
  std::atomic<unsigned> mGeneration{0};
  std::atomic<unsigned> mAlert{0};
  std::atomic<bool> mStop{false};
};

}  // namespace Kit
