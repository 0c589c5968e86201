/*
 * Handles at most one entry of the servant's queue per call, so DispatchServant has to be called
 * again and again; the queue and the servant belong to the shift.
 */
#include "hotel/core/TServantErrands.h"

#include "clip/TGraph.h"
#include "hotel/characters/CharacterNames.h"
#include "hotel/characters/THotelIntruder.h"
#include "hotel/core/THotelImpl.h"

void TServantErrands::DispatchServant() {
  const std::shared_ptr<THotelIgor>& igor = mShift.mIgor;
  const std::shared_ptr<THotelImpl::ActionQueue>& queue = mShift.mIgorActionQueue;
  if (!igor || igor->IsMoving() || igor->GetAction() != ECharacterAction::Idle) return;
  if (queue && !queue->empty()) {
    const std::shared_ptr<THotelImpl::TAction> front = queue->front();
    if (front->mbCancelled) {
      // This call ends with the cancelled entry; the one behind it waits for the next call.
      mShift.FinishAction(queue, nullptr);
      return;
    }
    // Marked before the callback runs. The entry is not taken off the queue here, so it stays in
    // front while he works.
    front->mbStarted = true;
    if (front->mCallback) front->mCallback();
    return;
  }
  const std::shared_ptr<Kit::TGraphNode>& at = igor->GetCurrentNode();
  if (at && at->mId == "IgorDef") return;
  WalkToPost();
}

void TServantErrands::SendServantHome() {
  const std::shared_ptr<THotelImpl::ActionQueue>& queue = mShift.mIgorActionQueue;
  // Unlike DispatchServant, this does not wait for him to stand idle.
  if (!mShift.mIgor || !queue || !queue->empty()) return;
  WalkToPost();
}

void TServantErrands::WalkToPost() {
  if (const std::shared_ptr<Kit::TGraphNode> post = mShift.FindDef("IgorDef"))
    mShift.mIgor->MoveTo(post, nullptr);
}
