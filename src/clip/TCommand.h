#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Kit {

// One timed command: waits out its delay, then runs for its duration,
// calling its callbacks on every update, and its finish callbacks once the
// duration has run out.
class TCommand {
 public:
  using Callback = std::function<void()>;
  using UpdateCallback = std::function<void(float)>;

  TCommand() = default;
  TCommand(const TCommand&) = delete;
  TCommand& operator=(const TCommand&) = delete;
  virtual ~TCommand() = default;

  virtual void Update(float dt);
  // A disabled command counts as finished, so the manager drops it.
  virtual bool IsFinished();

  void AddFinishCallback(Callback callback) { mFinishCallbacks.push_back(std::move(callback)); }

  Callback mCallback;
  UpdateCallback mUpdateCallback;
  float mDuration = 0.0f;
  std::vector<Callback> mFinishCallbacks;
  std::string mName;
  float mDelay = 0.0f;
  bool mEnabled = true;
  bool mSaveable = true;
};

}  // namespace Kit
