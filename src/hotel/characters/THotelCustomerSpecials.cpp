// The monsters' behaviours a guest carries out itself: a yeti being
// combed and a Frankenstein holding up the guests that walk past it.
#include "hotel/building/RequestKinds.h"
#include "hotel/building/TItem.h"
#include "hotel/building/TRequest.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/core/IGame.h"
#include "hotel/core/IShiftServices.h"

#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/TGraph.h"
#include "menu/ClipAnimationHelpers.h"

// Gathers the graph nodes matching the id, limited by the scene's own mGroupMask. With no clip,
// scene or graph the list comes back empty.
std::vector<THotelCustomer::NodePtr> THotelCustomer::FindNodesById(const std::string& id) const {
  std::vector<NodePtr> nodes;
  const ClipPtr clip = GetClip();
  const std::shared_ptr<Kit::Scene> scene = clip ? clip->GetScene() : nullptr;
  if (!scene || scene->mGraphs.empty()) return nodes;
  scene->mGraphs.front().CollectNodesNamed(nodes, id,
                                           static_cast<std::uint32_t>(scene->mGroupMask));
  return nodes;
}

void THotelCustomer::OnCombing() {
  if (meState != ECustomerState::Request) {
    TraceAs(3, "Not in state REQUEST?|!!");
    return;
  }
  // Written directly: the state's entry actions would show another
  // animation over the combing.
  meState = ECustomerState::SpecialAction;
  SetAction(ECharacterAction::None, ECharacterAction::None);
  if (CurrentRequestKind() != ERequestKind::Yeti) {
    TraceAs(3, "Not requesting Combing|!!");
    return;
  }
  SetAction(ECharacterAction::SpecialEnd, ECharacterAction::None);
  // Fetched only after SetAction, since the clip to play goes with the action just set.
  const ClipPtr animation = GetAnimationClip();
  Kit::PauseClipAnimation(Kit::FindImageClip(animation, true));
  PlayAnimationThen(animation, nullptr);
}

// Looks for a guest who holds up this node. Finding nobody, or finding itself, lets the walk go on
// untouched; otherwise both sides learn of each other and this guest pauses. The answer is true
// either way, so the hold comes from Pause and not from the return value.
bool THotelCustomer::OnNodeReached(const NodePtr& node) {
  const std::shared_ptr<IShiftServices> shift = GetShift();
  const std::shared_ptr<THotelCustomer> blocker =
      shift ? shift->CollectRequestingCustomers(node) : nullptr;
  if (!blocker || blocker.get() == this) return true;
  mPassByPartner = blocker;
  blocker->NotifyPassBy(GetSharedThis());
  Pause();
  UpdateStateAnimation(meState);
  return true;
}

void THotelCustomer::NotifyPassBy(const std::shared_ptr<THotelCustomer>& passer) {
  if (!mbFrankenstein) {
    TraceAs(3,
            "WFT? I'm not a frankenstein. I'm not interested in "
            "NotitySomeClientWantToPassByMeWhenIAmFrankenstein");
    return;
  }
  // A passer in state Lost has given up waiting and is taken off the count; one in another state
  // is added. Two arrivals make 2, and one of them coming back as Lost leaves 1.
  if (passer && passer->GetState() == ECustomerState::Lost)
    --miWaitingCount;
  else
    ++miWaitingCount;
  UpdateStateAnimation(meState);
}
