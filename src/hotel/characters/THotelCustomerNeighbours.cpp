// What a guest's requests do to its neighbours on the same floor: a
// Devil's requests, the granny's knocking and a Velvio song annoy them,
// and they answer with a reaction request, or an interruption, until the
// annoying request is over. Traps laid at the guest's door work the same
// way from the core's side.
#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelItem.h"
#include "hotel/building/THotelRequest.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/building/TRequest.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/core/IShiftServices.h"
#include "hotel/core/TPatience.h"
#include "hotel/core/config/THotelConfigs.h"

#include "clip/ClipBase.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kSpeedTolerance = 0.01f;

}  // namespace

// Maps an annoying request to the kind that answers it. The default fits IsAnnoying, where a kind
// other than Granny or Velvio passes only for a Devil guest.
std::int32_t ReactionKind(const std::int32_t kind) {
  switch (kind) {
    case ERequestKind::Granny:
      return ERequestKind::GrannyAnnoy;
    case ERequestKind::Velvio:
      return ERequestKind::VelvioAnnoy;
    default:
      return ERequestKind::DevilAnnoy;
  }
}

bool THotelCustomer::IsAnnoying(const std::shared_ptr<TRequest>& request) const {
  const std::int32_t kind = KindOf(request);
  return request && (mbDevil || kind == ERequestKind::Granny || kind == ERequestKind::Velvio);
}

// Serves both ends of a request: OnRequestStarted calls it while the request runs and CloseRequest
// once it is over, so IsFinished picks between adding and removing. It reads mCurrentRequest, so
// CloseRequest must call it before clearing that field. A request the guest cancels itself is not
// reported.
void THotelCustomer::NotifyNeighbours() {
  const std::shared_ptr<THotelRoom> room = GetRoomShared();
  const std::shared_ptr<TRequest> request = mCurrentRequest;
  const std::shared_ptr<IShiftServices> hotel = GetShift();
  if (mbSelfCancelled || !room || !request || !hotel) return;
  const std::shared_ptr<THotelCustomer> self = GetSharedThis();
  if (request->IsFinished())
    hotel->RemoveFloorRequest(self, request);
  else
    hotel->AddFloorRequest(self, request);
  // A neighbour may end a request of its own in its answer, and tell the
  // floor in turn: the list of rooms is the hotel's copy.
  for (const std::shared_ptr<THotelRoom>& other : hotel->GetRoomsOnFloor(room->GetFloorNumber())) {
    const auto guest = std::dynamic_pointer_cast<THotelCustomer>(other->GetCustomer());
    if (guest && guest != self) guest->OnNeighbourRequest(request);
  }
}

// Keeps each running annoyer once in mAnnoyers. When a known one finishes, a single answer is
// withdrawn: the separate reaction if its kind fits, else the current request, else one queued
// entry. The end of an unknown request only refreshes the speed.
void THotelCustomer::OnNeighbourRequest(const std::shared_ptr<TRequest>& request) {
  if (!request) return;
  const auto known =
      std::find_if(mAnnoyers.begin(), mAnnoyers.end(),
                   [&](const std::weak_ptr<TRequest>& each) { return each.lock() == request; });
  if (!request->IsFinished()) {
    if (known == mAnnoyers.end()) mAnnoyers.push_back(request);
  } else if (known != mAnnoyers.end()) {
    mAnnoyers.erase(known);
    const std::int32_t reaction = ReactionKind(KindOf(request));
    if (mReactionRequest && KindOf(mReactionRequest) == reaction)
      mReactionRequest->Cancel();
    else if (mCurrentRequest && KindOf(mCurrentRequest) == reaction)
      mCurrentRequest->Cancel();
    else
      RemoveQueuedRequest(reaction);
  }
  UpdateRequestSpeed();
}

// Takes a reaction kind, not the annoyer's own: asked for VelvioAnnoy, it is true while a Velvio
// request in the list is still alive. Expired entries count for nothing.
bool THotelCustomer::HasAnnoyerOfKind(const std::int32_t kind) const {
  return std::any_of(mAnnoyers.begin(), mAnnoyers.end(),
                     [kind](const std::weak_ptr<TRequest>& each) {
                       const std::shared_ptr<TRequest> request = each.lock();
                       return request && ReactionKind(KindOf(request)) == kind;
                     });
}

// Runs the reaction beside mCurrentRequest instead of replacing it. The callbacks hold the guest
// weakly, since the guest owns the request and a strong capture would keep both alive in a cycle.
void THotelCustomer::StartReactionRequest(const std::int32_t kind) {
  const std::shared_ptr<THotelRequest> request =
      THotelRequest::Create(kind, 0.0f, GetGame(), GetSharedThis());
  const std::weak_ptr<THotelCustomer> weak = GetSharedThis();
  request->SetOnStart([weak](const std::shared_ptr<TRequest>& r) {
    if (const auto guest = weak.lock()) guest->OnReactionStarted(r);
  });
  const auto ended = [weak](const std::shared_ptr<TRequest>& r) {
    if (const auto guest = weak.lock()) guest->OnReactionEnded(r);
  };
  request->SetOnComplete(ended);
  request->SetOnCancel(ended);
  request->SetShowOnStart(true);
  request->SetHideOnEnd(true);
  request->SetDuration(0.0f);
  mReactionRequest = request;
  if (const std::shared_ptr<THotelRoom> room = GetRoomShared()) room->OnExtraRequest(request);
}

void THotelCustomer::OnReactionStarted(const std::shared_ptr<TRequest>&) { UpdateRequestSpeed(); }

void THotelCustomer::OnReactionEnded(const std::shared_ptr<TRequest>& request) {
  UpdateRequestSpeed();
  if (const std::shared_ptr<THotelRoom> room = GetRoomShared()) room->OnRequestRemoved(request);
  // The comparison keeps a newer reaction in place when an older one reports its end late.
  if (mReactionRequest == request) mReactionRequest.reset();
}

void THotelCustomer::AddTrap(const std::shared_ptr<THotelTrap>& trap) {
  if (trap && std::find(mTraps.begin(), mTraps.end(), trap) == mTraps.end()) mTraps.push_back(trap);
}

// A running Trap request completes only with the last trap. With two traps laid, removing the
// first drops at most one queued Trap entry and removing the second completes the running request.
void THotelCustomer::RemoveTrap(const std::shared_ptr<THotelTrap>& trap) {
  std::erase(mTraps, trap);
  if (mCurrentRequest && KindOf(mCurrentRequest) == ERequestKind::Trap && mTraps.empty())
    mCurrentRequest->Complete();
  else
    RemoveQueuedRequest(ERequestKind::Trap);
}

// Decides who counts as a listener in CountListeners. In the Request state the answer depends on
// the current kind, and without a current request it is no.
bool THotelCustomer::CanBeDisturbed() const {
  switch (meState) {
    case ECustomerState::InRoom:
    case ECustomerState::Leaving:
      return true;
    case ECustomerState::Request: {
      if (!mCurrentRequest) return false;
      const std::int32_t kind = KindOf(mCurrentRequest);
      return kind != ERequestKind::Granny && kind != ERequestKind::Flasher &&
             kind != ERequestKind::IgorMess && kind != ERequestKind::IgorPool;
    }
    default:
      return false;
  }
}

// Works the rate out afresh from the present state, so it has to be called after each change that
// matters: a reaction starting or ending, an annoyer coming or going, the patience meter
// appearing. WakeUp speeds up only while that meter is visible.
void THotelCustomer::UpdateRequestSpeed() {
  if (!mCurrentRequest) return;
  const std::int32_t kind = KindOf(mCurrentRequest);
  const std::shared_ptr<TPatience> patience = GetPatience();
  const bool meterShown = patience && patience->GetClip() && patience->GetClip()->IsVisible();
  const bool fast = kind == ERequestKind::Granny || kind == ERequestKind::GrannyAnnoy ||
                    (mReactionRequest && !mReactionRequest->IsFinished()) ||
                    (kind == ERequestKind::WakeUp && meterShown);
  const float speed = fast ? TunedOr(GetHotelConfig()).mfAnnoyedPatienceRate : 1.0f;
  // The tolerance only keeps the trace quiet; the speed is set either way.
  if (std::fabs(mCurrentRequest->GetSpeed() - speed) > kSpeedTolerance)
    Trace("Settiing multipler to %.2f", speed);
  mCurrentRequest->SetSpeed(speed);
}
