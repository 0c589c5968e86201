#pragma once
// A few persistent threads that split the rows of a frame between them.
// Between rounds a worker spins for a few microseconds (rounds often come
// in quick succession within a frame) and then sleeps on a condition
// variable, so an idle program keeps no core busy.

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
  // calling thread (at most maxThreads of them when it is above 0); returns
  // when all calls have finished. With one thread active or one job, the
  // caller does it all and no worker is woken.
  void Run(int count, const std::function<void(int)>& job, int maxThreads = 0);
  // For tests: workers woken from their sleep so far, and those asleep now.
  unsigned WakeUps() const { return mWakeUps.load(std::memory_order_relaxed); }
  int SleepingWorkers();

 private:
  void WorkerLoop();
  // Spins until a new round begins, the workers stop or the time is up.
  void SpinFor(unsigned seen, int microseconds) const;
  void TakeJobs(const std::function<void(int)>* job, int count);

  std::vector<std::thread> mThreads;
  std::mutex mMutex;
  std::condition_variable mWake;
  std::condition_variable mDone;
  std::mutex mRunMutex;  // one Run at a time
  // The round, changed under mMutex.
  const std::function<void(int)>* mJob = nullptr;
  int mCount = 0;
  int mWanted = 0;  // workers the round can use
  int mJoined = 0;  // workers that have joined it
  int mSleeping = 0;
  bool mCallerWaiting = false;
  std::atomic<int> mNext{0};
  std::atomic<int> mBusy{0};
  std::atomic<int> mLimit{0};
  std::atomic<unsigned> mWakeUps{0};
  // Changed under mMutex; read without it while spinning.
  std::atomic<unsigned> mGeneration{0};
  std::atomic<bool> mStop{false};
};

}  // namespace Kit
