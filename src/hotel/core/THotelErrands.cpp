// The servant's errands: the player rings, the servant walks to the mess,
// the intruder or the trap and deals with it there.
#include "hotel/core/THotelImpl.h"

#include "clip/TGraph.h"
#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/building/TItem.h"
#include "hotel/building/TRequest.h"
#include "hotel/characters/CharacterNames.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/characters/THotelGrannyIntruder.h"
#include "hotel/characters/THotelIntruder.h"
#include "hotel/characters/THotelPlayer.h"
#include "hotel/characters/THotelTrap.h"
#include "menu/TGameBase.h"

#include "clip/ClipBase.h"

#include <algorithm>

// The name identifies the errand, and a second one under a name still in the servant's queue is
// refused. Otherwise the errand passes through three waits: the player's ring, which puts it in
// the queue, the servant's walk to the node, and the work there, begun through FinishAction.
void THotelImpl::RingIgor(const std::string& name, const std::shared_ptr<TRequest>& request,
                          const std::shared_ptr<Kit::TGraphNode>& node,
                          const std::function<void()>& done) {
  if (!mIgorActionQueue || !mPlayer) return;
  const bool running = std::any_of(
      mIgorActionQueue->begin(), mIgorActionQueue->end(),
      [&name](const std::shared_ptr<TAction>& action) { return action->msName == name; });
  if (running) return FailAction();

  const std::weak_ptr<THotel> weak = mSelf;
  auto errand = std::make_shared<TAction>();
  errand->msName = name;
  // Here done follows as soon as IgorWork returns; the request itself is completed by the callback
  // IgorWork gives to PlayOnce.
  const std::function<void()> work = [weak, request, done] {
    if (const auto hotel = std::static_pointer_cast<THotelImpl>(weak.lock())) {
      hotel->IgorWork(request);
      if (done) done();
    }
  };
  // The queue belongs to the shift and holds this callback, so the shift is captured weakly and
  // looked up again after the walk.
  errand->mCallback = [weak, node, work] {
    const auto hotel = std::static_pointer_cast<THotelImpl>(weak.lock());
    if (!hotel || !hotel->mIgor) return;
    hotel->mIgor->MoveTo(node, [weak, work] {
      if (const auto shift = std::static_pointer_cast<THotelImpl>(weak.lock()))
        shift->FinishAction(shift->mIgorActionQueue, work);
    });
  };
  // The servant sets off once the bell has rung.
  mPlayer->SetAction(ECharacterAction::Ring, 0);
  mPlayer->PlayOnce(ECharacterAction::Idle, [weak, errand] {
    const auto hotel = std::static_pointer_cast<THotelImpl>(weak.lock());
    // The shift may have been torn down while the bell was ringing, and Reset drops the queue, so
    // both are checked again.
    if (!hotel || !hotel->mIgorActionQueue) return;
    hotel->mIgorActionQueue->push_back(errand);
    hotel->LayoutActionMarkers(hotel->mIgorActionQueue);
  });
  if (const std::shared_ptr<TGameBase> owner = mOwner.lock())
    owner->PlaySound("SOUND_GM_ACTION_RING_IGOR");
}

// The kind of the request's item picks the servant's animation. A trap's errand brings no request,
// so its kind stays -1 and it takes the last choice, GetOut.
void THotelImpl::IgorWork(const std::shared_ptr<TRequest>& request) {
  if (!mIgor) return;
  const std::shared_ptr<TItem> item = request ? request->GetItem() : nullptr;
  const std::int32_t kind = item ? item->miKind : -1;
  const std::int32_t action = kind == ERequestKind::IgorPool   ? ECharacterAction::Wash
                              : kind == ERequestKind::IgorMess ? ECharacterAction::Clean
                                                               : ECharacterAction::GetOut;
  const std::weak_ptr<THotel> weak = mSelf;
  mIgor->SetAction(action, 0);
  mIgor->PlayOnce(ECharacterAction::Idle, [weak, request] {
    if (const auto hotel = std::static_pointer_cast<THotelImpl>(weak.lock()))
      hotel->CompleteRequest(request);
  });
}

// The request is found in steps: the intruder's target node gives the room, the room its guest,
// and the guest's clip the name under which the active request is looked up. Without an active
// request the action fails and the bell is not rung.
void THotelImpl::OnIntruderAction(const std::shared_ptr<THotelIntruder>& intruder,
                                  const std::function<void()>& done) {
  if (!intruder) return;
  const std::shared_ptr<THotelRoom> room = FindRoomByDefName(intruder->GetTargetNode());
  const std::shared_ptr<TCustomer> guest = room ? room->GetCustomer() : nullptr;
  const std::shared_ptr<Kit::ClipBase> clip = guest ? guest->GetClip() : nullptr;
  const std::string name = clip ? clip->GetName() : std::string();
  const std::shared_ptr<TRequest> request = FindActiveRequest(name);
  if (!request) return FailAction();
  // The guest's clip name serves as the errand's name too, so one guest cannot have two errands in
  // the queue.
  RingIgor(name, request, room->GetDefinitionShared(), done);
}

// The servant is sent home even when there is no intruder to act.
void THotelImpl::OnIntruderSentAway(const std::shared_ptr<THotelIntruder>& intruder) {
  if (intruder) intruder->Act();
  mErrands.SendServantHome();
}


void THotelImpl::OnTrapAction(const std::shared_ptr<THotelTrap>& trap,
                              const std::function<void()>& done,
                              const std::shared_ptr<Kit::TGraphNode>& node) {
  if (!trap) return;
  if (trap->IsHandled()) return FailAction();
  // Marked before the bell rings, so another click on the same trap fails at the check above while
  // the servant is still on his way.
  trap->SetHandled(true);
  const std::shared_ptr<Kit::TGraphNode>& at = trap->GetNode();
  // The trap's own node only names the errand, while the servant walks to the node passed in. A
  // trap at a node named A gives TrapAtA.
  RingIgor("TrapAt" + (at ? at->mName : std::string()), nullptr, node, done);
}

void THotelImpl::OnTrapRemoved(const std::shared_ptr<THotelTrap>& trap) {
  if (trap && mIgor) trap->AddReleaseCallback(nullptr, nullptr);
}

// Returns the first granny in the list who is in her Hit action and whose target node leads to
// this very room; a granny doing anything else does not count.
std::shared_ptr<THotelGrannyIntruder> THotelImpl::FindGrannyAt(
    const std::shared_ptr<THotelRoom>& room) {
  if (!room) return nullptr;
  for (const std::shared_ptr<THotelIntruder>& intruder : mIntruders) {
    // The cast gives null for other kinds of intruder, and for an empty entry, so both are
    // skipped.
    const auto granny = std::dynamic_pointer_cast<THotelGrannyIntruder>(intruder);
    if (!granny || granny->GetAction() != ECharacterAction::Hit) continue;
    // A target node that names no room gives null, which cannot equal the room checked above.
    if (FindRoomByDefName(granny->GetTargetNode()) == room) return granny;
  }
  return nullptr;
}
