// The player's action queue: what a click queues, the numbered markers
// beside the targets, and how a finished or cleared action is closed.
#include "hotel/core/THotelImpl.h"

#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/TGraph.h"
#include "hotel/characters/CharacterNames.h"
#include "hotel/characters/THotelCatIntruder.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/characters/THotelGrannyIntruder.h"
#include "hotel/characters/THotelHucksterIntruder.h"
#include "hotel/characters/THotelPlayer.h"
#include "hotel/core/ActionMarkers.h"
#include "hotel/core/PathNodes.h"
#include "hotel/core/THotelPointEffect.h"
#include "hotel/core/TTutorial.h"
#include "hotel/core/config/TShiftRules.h"
#include "menu/ClipUiHelpers.h"
#include "menu/TButton.h"
#include "menu/TButtonEx.h"
#include "menu/TGameBase.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// The mark of an action that could not be done stands over the player's
// head, in the red of a lost heart.
constexpr float kMarkRise = 120.0f;
const Kit::Color kFailColour(255, 96, 80, 255);

}  // namespace

bool THotelImpl::IsActionCancelled(const std::shared_ptr<TAction>& action) {
  return action->mbCancelled;
}

// The catch itself, when the action gets that far, follows at once: a cat
// that stands still is caught even though it may run again.
void THotelImpl::LetHeldCatGo(const std::shared_ptr<THotelCatIntruder>& cat) const {
  if (!cat || cat->IsCaught() || cat->IsRoaming()) return;
  if (mActionQueue) {
    for (const std::shared_ptr<TAction>& action : *mActionQueue)
      if (action->mCat.lock() == cat) return;
  }
  cat->StartRoaming();
}

std::shared_ptr<Kit::TGraphNode> THotelImpl::FindDef(const std::string& name) const {
  return FindPathNode(std::static_pointer_cast<IGame>(mSelf.lock()), name);
}

std::shared_ptr<Kit::TGraphNode> THotelImpl::FindNode(const std::string& name) const {
  const std::shared_ptr<Kit::Scene> scene = mScreen.Scene();
  if (!scene) return nullptr;
  for (const Kit::TGraph& graph : scene->mGraphs) {
    if (Kit::TGraph::NodePtr node = graph.FindNode(name)) return node;
  }
  return nullptr;
}

bool THotelImpl::HasTutorialStep() const { return mTutorial && mTutorial->HasCurrentStep(); }

std::size_t THotelImpl::ActionLimit() const {
  return HasTutorialStep() ? Rules().tutorialActionLimit : Rules().actionLimit;
}

bool THotelImpl::ToggleActionAtPointer(const std::shared_ptr<ActionQueue>& queue) {
  const std::optional<Kit::KitVector2> mouse = TShiftScreen::Pointer();
  if (!queue || !mouse) return false;
  const float px = std::trunc(mouse->x);
  const float py = std::trunc(mouse->y);
  for (const std::shared_ptr<TAction>& action : *queue) {
    if (!ActionMarkers::IsUnderPointer(*action, px, py)) continue;
    action->mbCancelled = !action->mbCancelled;
    LayoutActionMarkers(queue);
    return true;
  }
  return false;
}

void THotelImpl::LayoutActionMarkers(const std::shared_ptr<ActionQueue>& queue) {
  if (queue) ActionMarkers::Layout(*queue);
}

void THotelImpl::FinishAction(const std::shared_ptr<ActionQueue>& queue,
                              const std::function<void()>& handler) {
  if (!queue || queue->empty()) return;
  const std::shared_ptr<TAction> front = queue->front();
  const bool cancelled = ReleaseAction(front);
  queue->pop_front();
  LayoutActionMarkers(queue);
  if (!cancelled && handler) handler();
}

// An action against an intruder holds the old lady or the peddler at its
// node until the action is over, done or called off. The old lady is only
// let go of here: she is released by Igor's errand against her, which the
// action's handler starts.
bool THotelImpl::ReleaseAction(const std::shared_ptr<TAction>& action) {
  if (const std::shared_ptr<Kit::ClipBase> parent =
          action->mMarker ? action->mMarker->GetParent() : nullptr) {
    parent->RemoveChild(action->mMarker);
  }
  if (const std::shared_ptr<THotelCatIntruder> cat = action->mCat.lock()) {
    action->mCat.reset();
    LetHeldCatGo(cat);
  }
  if (action->msName.compare(0, 10, "IntruderAt") == 0) {
    const std::shared_ptr<Kit::TGraphNode> node = FindNode(action->msName.substr(10));
    // Releasing may send an intruder on its way; the list is walked as it
    // stood.
    const std::list<std::shared_ptr<THotelIntruder>> intruders = mIntruders;
    for (const auto& intruder : intruders) {
      if (!node || !intruder || intruder->GetTargetNode() != node) continue;
      if (const auto granny = std::dynamic_pointer_cast<THotelGrannyIntruder>(intruder))
        granny->Restart();
      else if (const auto huckster = std::dynamic_pointer_cast<THotelHucksterIntruder>(intruder))
        THotelHucksterIntruder::SetActive(false, huckster);
    }
  }
  return action->mbCancelled;
}

void THotelImpl::RemoveCancelledActions(const std::shared_ptr<ActionQueue>& queue) {
  const auto kept = std::stable_partition(
      queue->begin(), queue->end(), [](const auto& action) { return !IsActionCancelled(action); });
  for (auto it = kept; it != queue->end(); ++it) ReleaseAction(*it);
  queue->erase(kept, queue->end());
  LayoutActionMarkers(queue);
}

void THotelImpl::ClearPendingActions(const std::shared_ptr<ActionQueue>& queue) {
  if (!queue) return;
  if (mPlayer) {
    mPlayer->SetAction(ECharacterAction::Deny, 0);
    mPlayer->PlayOnce(ECharacterAction::Idle, nullptr);
  }
  PlayClearSound();
  for (const std::shared_ptr<TAction>& action : *queue) {
    if (!action->mbStarted) action->mbCancelled = true;
  }
  RemoveCancelledActions(queue);
}

void THotelImpl::FailAction() {
  mActionFailed = true;
  ClearPendingActions(mActionQueue);
  const std::shared_ptr<Kit::ClipBase> clip = mPlayer ? mPlayer->GetClip() : nullptr;
  if (!clip) return;
  const Kit::KitVector2 at = clip->GetWorldPosition();
  ShowFailMark(at.x, at.y - kMarkRise);
}

void THotelImpl::ShowFailMark(const float x, const float y) {
  if (const std::shared_ptr<THotelPointEffect> mark = CreatePointEffect(x, y))
    mark->AddText("GAME_ACTION_FAILED", kFailColour);
}

void THotelImpl::CancelAllActions(const bool silent) {
  if (!mActionQueue) return;
  // A started action is called off only while the player is still on the
  // way to it.
  const bool walking = mPlayer && mPlayer->IsMoving();
  for (const std::shared_ptr<TAction>& action : *mActionQueue) {
    if (!action->mbStarted || walking) action->mbCancelled = true;
  }
  if (!silent) PlayClearSound();
  mActionsCleared = true;
  RemoveCancelledActions(mActionQueue);
}

// The walk of the player to the target; on arrival the front action is
// closed and, unless it was called off, the handler runs.
std::function<void()> THotelImpl::MakeWalk(const std::shared_ptr<Kit::TGraphNode>& target,
                                           const std::function<void()>& handler) {
  const std::weak_ptr<THotel> weak = mSelf;
  return [weak, target, handler] {
    const auto hotel = std::static_pointer_cast<THotelImpl>(weak.lock());
    if (!hotel || !hotel->mPlayer) return;
    hotel->mPlayer->MoveTo(target, [weak, handler] {
      if (const auto shift = std::static_pointer_cast<THotelImpl>(weak.lock()))
        shift->FinishAction(shift->mActionQueue, handler);
    });
  };
}

// At most one action starts a frame, and only once the player stands idle
// and no clear is still stopping it.
void THotelImpl::DispatchPlayerAction() {
  if (!mPlayer || !mActionQueue || mActionQueue->empty() || mActionsCleared) return;
  if (mPlayer->IsMoving() || mPlayer->GetAction() != ECharacterAction::Idle) return;
  const std::shared_ptr<TAction> front = mActionQueue->front();
  if (front->mbCancelled) {
    FinishAction(mActionQueue, nullptr);
    return;
  }
  front->mbStarted = true;
  if (front->mCallback) front->mCallback();
}

void THotelImpl::PlayClearSound() const {
  if (const std::shared_ptr<TGameBase> owner = mOwner.lock())
    owner->PlaySound("SOUND_GM_EVENT_CLEAR_ACTIONS");
}

void THotelImpl::QueueAction(const std::string& name, const std::weak_ptr<TButton>& target,
                             const Kit::KitVector2* position) {
  if (ToggleActionAtPointer(mActionQueue)) return;
  if (!mActionQueue) return;
  if (IsStepShown(mTutorial) && !mTutorial->IsStepAction(name)) {
    // The tutorial wants its own step done first; a click it holds back
    // says so where it was made, or the player takes it for lost.
    const std::optional<Kit::KitVector2> at =
        position ? std::optional<Kit::KitVector2>(*position) : TShiftScreen::Pointer();
    if (at) ShowFailMark(at->x, at->y);
    return;
  }
  if (mActionQueue->size() >= ActionLimit()) return;
  const std::shared_ptr<Kit::TGraphNode> walkTarget = ActionTarget(name);
  // A cat the player goes after is held where it is.
  std::shared_ptr<THotelCatIntruder> cat;
  if (name.compare(0, 10, "IntruderAt") == 0) {
    cat = std::dynamic_pointer_cast<THotelCatIntruder>(GetPressedIntruder());
    if (cat) cat->Deactivate();
  }
  if (!walkTarget) return;

  auto action = std::make_shared<TAction>();
  action->msName = name;
  action->mCat = cat;
  action->mMarker = ActionMarkers::Make(mScreen);
  action->mTarget = target;
  if (position) action->mPosition = *position;
  action->mCallback = MakeWalk(walkTarget, ActionHandler(name));
  mActionQueue->push_back(action);
  LayoutActionMarkers(mActionQueue);
}

std::shared_ptr<Kit::TGraphNode> THotelImpl::ActionTarget(const std::string& name) const {
  if (name.size() == 9 && name.compare(0, 4, "Room") == 0 && name.compare(6, 3, "Def") == 0) {
    const std::string digits = name.substr(4, 2);
    if (!std::isdigit(static_cast<unsigned char>(digits[0])) ||
        !std::isdigit(static_cast<unsigned char>(digits[1])))
      return nullptr;
    const auto room = mRooms.find(std::stoi(digits));
    if (room == mRooms.end() || !room->second) return nullptr;
    return FindDef(name);
  }
  // The actions against what a press took name the node to walk to; a
  // cat and a guest to catch are followed where they go.
  if (name.compare(0, 9, "LuggageAt") == 0) return FindNode(name.substr(9));
  if (name.compare(0, 10, "IntruderAt") == 0) {
    if (std::dynamic_pointer_cast<THotelCatIntruder>(GetPressedIntruder()))
      return GetPressedIntruder()->GetTargetNode();
    return FindNode(name.substr(10));
  }
  if (name.compare(0, 10, "CustomerAt") == 0)
    return GetPressedCatchGuest() ? GetPressedCatchGuest()->GetNextNode() : nullptr;
  if (name.compare(0, 6, "TrapAt") == 0) return FindNode(name.substr(6));
  static const char* const kFixtures[] = {"LaundryDef", "TrashDef",   "PotionDef",
                                          "DrinkDef",   "FoodDef",    "BookDef",
                                          "GiftDef",    "PerfumeDef", "CharmDef"};
  for (const char* fixture : kFixtures) {
    if (name == fixture) return FindDef(name);
  }
  return nullptr;
}
