#pragma once

#include "hotel/building/TItemSource.h"

#include <cstdint>
#include <functional>
#include <memory>

class IGame;
class TCustomer;
class TItem;

struct ERequestState {
  enum TYPE : std::int32_t { Waiting = 0, Active = 1, Expired = 2, Cancelled = 3, Completed = 4 };
};

class TRequest;
using RequestCallback = std::function<void(const std::shared_ptr<TRequest>&)>;
using RequestUpdateCallback = std::function<void(const std::shared_ptr<TRequest>&, float)>;

// A timed request: it waits out a start delay, runs for a duration (0 runs
// for ever), may expire and be restarted, and ends completed or cancelled.
// Each step is reported through a bound callback, after the new state is
// stored. Always held by a shared pointer; knows nothing of clips.
class TRequest : public TItemSource {
 public:
  ~TRequest() override;

  virtual ERequestState::TYPE GetState() const { return mState; }
  virtual std::shared_ptr<TItem> GetItem() const { return mItem; }
  virtual void Update(float dt);
  virtual void SetSpeed(float speed) { mfSpeed = speed; }
  virtual float GetSpeed() const { return mfSpeed; }
  virtual void Restart();
  virtual void Complete();
  virtual void Cancel();
  virtual void Expire();
  virtual bool IsFinished() const;
  virtual float GetDelay() const { return mfDelay < 0.0f ? 0.0f : mfDelay; }
  virtual float GetDelayLeft() const { return mfDelayLeft < 0.0f ? 0.0f : mfDelayLeft; }
  virtual void SetDuration(float duration);
  virtual void AddDuration(float duration);
  virtual float GetDuration() const { return mfDuration; }
  virtual float GetTimeLeft() const;
  virtual std::int32_t GetExpireCount() const { return miExpireCount; }

  virtual void SetOnStart(RequestCallback f) { mOnStart = std::move(f); }
  virtual RequestCallback GetOnStart() const { return mOnStart; }
  virtual void SetOnExpire(RequestCallback f) { mOnExpire = std::move(f); }
  virtual RequestCallback GetOnExpire() const { return mOnExpire; }
  virtual void SetOnRestart(RequestCallback f) { mOnRestart = std::move(f); }
  virtual RequestCallback GetOnRestart() const { return mOnRestart; }
  virtual void SetOnComplete(RequestCallback f) { mOnComplete = std::move(f); }
  virtual RequestCallback GetOnComplete() const { return mOnComplete; }
  virtual void SetOnCancel(RequestCallback f) { mOnCancel = std::move(f); }
  virtual RequestCallback GetOnCancel() const { return mOnCancel; }
  virtual void SetOnUpdate(RequestUpdateCallback f) { mOnUpdate = std::move(f); }
  virtual RequestUpdateCallback GetOnUpdate() const { return mOnUpdate; }

  // A delay above 0 starts the request Waiting, any other Active; the
  // callbacks are left as they are. Always succeeds.
  virtual bool Init(const std::shared_ptr<TRequest>& self, const std::shared_ptr<IGame>& game,
                    const std::shared_ptr<TCustomer>& requester, const std::shared_ptr<TItem>& item,
                    float delay);

 protected:
  // Hooks for the kinds of request built on this one; each runs before
  // its callback.
  virtual void OnStarted() {}
  virtual void OnExpired() {}
  virtual void OnRestarted() {}
  virtual void OnCompleted() {}
  virtual void OnCancelled() {}
  virtual void OnUpdated(float) {}

  virtual void FireStart();
  virtual void FireExpire();
  virtual void FireRestart();
  virtual void FireComplete();
  virtual void FireCancel();
  virtual void FireUpdate(float step);

  std::weak_ptr<TRequest> mSelf;
  std::weak_ptr<IGame> mGame;
  std::weak_ptr<TCustomer> mRequester;
  ERequestState::TYPE mState = ERequestState::Waiting;
  std::shared_ptr<TItem> mItem;
  float mfSpeed = 1.0f;
  float mfDelay = -1.0f;
  float mfDelayLeft = -1.0f;
  bool mbStarted = false;
  float mfDuration = 0.0f;
  float mfTimeLeft = 0.0f;
  std::int32_t miExpireCount = 0;
  RequestCallback mOnStart;
  RequestCallback mOnExpire;
  RequestCallback mOnRestart;
  RequestCallback mOnComplete;
  RequestCallback mOnCancel;
  RequestUpdateCallback mOnUpdate;

 private:
  // Calls a copy, so a callback may replace itself while it runs; an
  // unowned request hands it an empty pointer.
  void Call(RequestCallback callback) const;
};

// The kind of the item a request is for; -1 without a request or an item.
std::int32_t KindOf(const std::shared_ptr<TRequest>& request);
