/*
 * Runs jobs on std::thread behind the Thread interface and hands out small per-thread numbers.
 */
#include "platform/threads/Thread.h"

#include <atomic>
#include <thread>

namespace Kit {
namespace {

class StdThread final : public Thread {
 public:
  explicit StdThread(std::function<void()> job) : mThread(std::move(job)) {}
  // Destroying a std::thread that is still joinable would terminate the program, so the destructor
  // waits for the job.
  ~StdThread() override { Join(); }

  void Join() override {
    if (mThread.joinable()) mThread.join();
  }
  bool IsJoinable() const override { return mThread.joinable(); }

 private:
  std::thread mThread;
};

std::atomic<std::uint32_t> gNextThreadId{1};

}  // namespace

std::unique_ptr<Thread> Thread::Start(std::function<void()> job) {
  return std::make_unique<StdThread>(std::move(job));
}

std::uint32_t GetCurrentThreadIdValue() {
  // Each thread draws its number on its first call and keeps it; counting starts at 1.
  thread_local const std::uint32_t id = gNextThreadId.fetch_add(1);
  return id;
}

}  // namespace Kit
