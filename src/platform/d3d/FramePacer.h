#pragma once
// Paces the software device's presents as a display's vertical sync would:
// with a period set, each present waits, sleeping, until one period after
// the one before; with none, presents go out at once.

#include <chrono>
#include <functional>

namespace Kit {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  using Now = std::function<Clock::time_point()>;
  using SleepUntil = std::function<void(Clock::time_point)>;

  // The steady clock and a real sleep; tests give their own.
  FramePacer();
  FramePacer(Now now, SleepUntil sleepUntil);

  // A zero period turns pacing off.
  void SetPeriod(Clock::duration period) { mPeriod = period; }
  Clock::duration Period() const { return mPeriod; }
  // Waits for the next present's turn.
  void Wait();

  // The period of a display refreshing refreshHz times a second; 60 Hz when
  // the rate is not known (0 or less).
  static Clock::duration RefreshPeriod(int refreshHz);

 private:
  Now mNow;
  SleepUntil mSleepUntil;
  Clock::duration mPeriod{};
  Clock::time_point mNext{};
};

}  // namespace Kit
