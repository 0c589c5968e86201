/*
 * Drives a request through its states from Update, which counts down the delay, reports the start,
 * then counts down the duration until Expire. The other transitions come from outside calls, each
 * guarded by the current state, so a call that does not fit is ignored. Each transition stores the
 * new state and then goes through a Fire method, which runs the subclass hook before the bound
 * callback.
 */
#include "hotel/building/TRequest.h"

#include "hotel/building/TItem.h"

TRequest::~TRequest() {
  mOnUpdate = nullptr;
  mOnCancel = nullptr;
  mOnComplete = nullptr;
  mOnRestart = nullptr;
  mOnExpire = nullptr;
  mOnStart = nullptr;
  mItem.reset();
}

bool TRequest::Init(const std::shared_ptr<TRequest>& self, const std::shared_ptr<IGame>& game,
                    const std::shared_ptr<TCustomer>& requester, const std::shared_ptr<TItem>& item,
                    const float delay) {
  mSelf = self;
  mGame = game;
  mRequester = requester;
  mItem = item;
  if (delay > 0.0f) {
    mState = ERequestState::Waiting;
    mfDelay = mfDelayLeft = delay;
  } else {
    mState = ERequestState::Active;
    // The -1 marks a request without a delay; Update tests for it and reports the start on its
    // first call.
    mfDelay = mfDelayLeft = -1.0f;
  }
  mbStarted = false;
  mfSpeed = 1.0f;
  miExpireCount = 0;
  mfDuration = mfTimeLeft = 0.0f;
  return true;
}

void TRequest::Update(const float dt) {
  // Speed scales the delay, the duration and the step handed to the update callback alike.
  const float step = dt * mfSpeed;
  if (mState != ERequestState::Waiting && mState != ERequestState::Active) return;
  if (mfDelayLeft >= 0.0f) mfDelayLeft -= step;
  const bool noDelay = mfDelay < 0.0f && mfDelayLeft < 0.0f;
  const bool delayOver = mfDelay > 0.0f && mfDelayLeft <= 0.0f;
  if (!mbStarted && (noDelay || delayOver)) {
    if (mState == ERequestState::Waiting) mState = ERequestState::Active;
    FireStart();
    mbStarted = true;
    // The frame that reports the start runs nothing of the active phase.
    return;
  }
  if (mState != ERequestState::Active) return;
  // Runs before the time is reduced, so the callback sees the time left before this step. If it
  // completes or cancels the request, the Expire below is ignored because the state is no longer
  // Active.
  FireUpdate(step);
  if (mfDuration != 0.0f) {
    if (mfTimeLeft >= 0.0f) mfTimeLeft -= step;
    // With 1.0 left and steps of 0.4 the time goes 0.6, 0.2, -0.2, and the third step expires the
    // request.
    if (mfTimeLeft <= 0.0f) Expire();
  }
}

// Gives back the full duration, including any added while expired, but does not repeat the delay.
// The expire count is kept.
void TRequest::Restart() {
  if (mState != ERequestState::Expired) return;
  mfTimeLeft = mfDuration;
  mState = ERequestState::Active;
  FireRestart();
}

void TRequest::Complete() {
  if (IsFinished()) return;
  mState = ERequestState::Completed;
  FireComplete();
}

void TRequest::Cancel() {
  if (IsFinished()) return;
  mState = ERequestState::Cancelled;
  FireCancel();
}

void TRequest::Expire() {
  if (mState != ERequestState::Active) return;
  ++miExpireCount;
  // Stored before the report, so an expire callback can call Restart at once.
  mState = ERequestState::Expired;
  FireExpire();
}

// Expired does not count as finished: such a request can still be completed, cancelled or
// restarted.
bool TRequest::IsFinished() const {
  return mState == ERequestState::Cancelled || mState == ERequestState::Completed;
}

void TRequest::SetDuration(const float duration) {
  mfDuration = mfTimeLeft = duration < 0.0f ? 0.0f : duration;
}

// On a request with duration 0, which runs for ever, a positive amount makes it a timed one.
void TRequest::AddDuration(const float duration) {
  const float more = duration < 0.0f ? 0.0f : duration;
  mfDuration += more;
  mfTimeLeft += more;
}

// The stored time can be below zero after the last step, so an expired request reports 0 instead.
float TRequest::GetTimeLeft() const { return mState == ERequestState::Expired ? 0.0f : mfTimeLeft; }

void TRequest::Call(const RequestCallback callback) const {
  if (callback) callback(mSelf.lock());
}

void TRequest::FireStart() {
  OnStarted();
  Call(mOnStart);
}

void TRequest::FireExpire() {
  OnExpired();
  Call(mOnExpire);
}

void TRequest::FireRestart() {
  OnRestarted();
  Call(mOnRestart);
}

void TRequest::FireComplete() {
  OnCompleted();
  Call(mOnComplete);
}

void TRequest::FireCancel() {
  OnCancelled();
  Call(mOnCancel);
}

void TRequest::FireUpdate(const float step) {
  OnUpdated(step);
  const RequestUpdateCallback callback = mOnUpdate;
  if (callback) callback(mSelf.lock(), step);
}

std::int32_t KindOf(const std::shared_ptr<TRequest>& request) {
  const std::shared_ptr<TItem> item = request ? request->GetItem() : nullptr;
  return item ? item->miKind : -1;
}
