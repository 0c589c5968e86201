/*
 * Moves a character along graph nodes and through elevator shafts. MoveTo picks a start node and
 * fills mPath from the scene's graph; Update then walks the segment from mPath[0] to mPath[1],
 * dropping the front node as each segment ends, and calls Arrive when one node is left. A shaft
 * node ahead hands control to the elevator: CallElevator waits for it, and the two elevator
 * callbacks board the cabin and step out again. Those callbacks carry the value of miRide from
 * when they were made, so that raising miRide cuts off a wait or ride given up.
 */
#include "hotel/characters/TCharacter.h"

#include "hotel/building/TElevator.h"
#include "hotel/characters/ShaftNode.h"
#include "hotel/core/GameAccess.h"
#include "hotel/core/IGame.h"
#include "hotel/core/config/ConfigText.h"

#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/TGraph.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr float kMinimumSpeed = 1.0f;

Kit::KitVector2 PositionOf(const TCharacter::NodePtr& node) { return {node->mX, node->mY}; }

float Distance(const Kit::KitVector2& a, const Kit::KitVector2& b) {
  const double dx = static_cast<double>(b.x) - a.x;
  const double dy = static_cast<double>(b.y) - a.y;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

Kit::KitVector2 Normalised(Kit::KitVector2 v) {
  // Two nodes at the same spot give a zero vector, which has no direction; it is returned
  // unchanged.
  if (v.x != 0.0f || v.y != 0.0f) v.Normalize();
  return v;
}

bool ElevatorHasFloor(const TElevator& elevator, const std::int32_t floor) {
  const auto& floors = elevator.GetFloors();
  return std::any_of(floors.begin(), floors.end(),
                     [floor](const TElevator::TFloor& f) { return f.number == floor; });
}

}  // namespace

// Walk does not advance mCurrentNode, so during a walk the node ahead has to be read from the
// path.
TCharacter::NodePtr TCharacter::GetNextNode() const {
  if (mbMoving && mPath.size() >= 2) return mPath[1];
  return mCurrentNode;
}

void TCharacter::Stop() {
  // Callbacks the elevator still holds for the old ride no longer match and do nothing to the
  // character.
  ++miRide;
  mWaitNode.reset();
  mPath.clear();
  mbMoving = false;
  mOnArrive = nullptr;
  mCurrentNode.reset();
  // The slot must be given back here: the destination callback of a ride the character no longer
  // owns returns before its own release.
  if (mbInElevator) {
    if (const std::shared_ptr<TElevator> elevator = mElevator.lock())
      elevator->ReleaseSlot(miElevatorSlot, true);
  }
  mbInElevator = false;
  mElevator.reset();
  mbWaitingForElevator = false;
}

void TCharacter::PlaceAt(const float x, const float y) {
  Stop();
  if (mClip) mClip->SetPosition(x, y);
}

void TCharacter::PlaceAtNode(const NodePtr& node) {
  Stop();
  // Has to follow Stop, which clears mCurrentNode. PlaceAt sets none, so after it Update leaves
  // the clip where it was put.
  mCurrentNode = node;
  if (mClip && node) mClip->SetPosition(node->mX, node->mY);
}

// The path and the arrival callback are kept; Update merely takes a step of zero while mbPaused is
// set.
void TCharacter::Pause() {
  mbPaused = true;
  SetAction(ECharacterAction::Idle, ECharacterAction::None);
}

// Redirecting a walk drops its arrival callback uncalled. The old path is replaced only once a new
// route is found, and without a route onArrive is not called.
void TCharacter::MoveTo(const NodePtr& node, std::function<void()> onArrive) {
  if (mbMoving) {
    mOnArrive = nullptr;
    if (node && mbInElevator && !mPath.empty()) {
      // The ride goes on to its floor; the new walk starts where the
      // rider steps out.
      mCurrentNode = mPath.front();
    } else if (node && mbWaitingForElevator && mWaitNode) {
      // The wait is given up where the character stands.
      mCurrentNode = mWaitNode;
      mWaitNode.reset();
      mbWaitingForElevator = false;
      ++miRide;
    } else {
      mCurrentNode = GetNextNode();
    }
  }
  if (!node) {
    // As a target without a route: the walk in progress goes on.
    ReportPathFault(mCurrentNode, "was sent to a path node the level does not have");
    return;
  }
  // The ride already ends at the target. With the path cut to that one node, the first Update
  // after stepping out goes straight to Arrive.
  if (mCurrentNode == node && mbInElevator) {
    mPath.assign(1, node);
    mOnArrive = std::move(onArrive);
    return;
  }
  if (mCurrentNode == node) {
    if (onArrive) onArrive();
    return;
  }
  const std::shared_ptr<Kit::Scene> scene = mClip ? mClip->GetScene() : nullptr;
  if (!scene || scene->mGraphs.empty() || !mCurrentNode) return;
  // The group mask of the game's scene takes precedence over that of the clip's own scene.
  const std::shared_ptr<Kit::Scene> gameScene = GetGameScene(GetGame());
  const std::uint32_t mask =
      static_cast<std::uint32_t>(gameScene ? gameScene->mGroupMask : scene->mGroupMask);
  std::vector<NodePtr> found;
  scene->mGraphs.front().FindPath(found, mCurrentNode, node, mask);
  if (found.empty()) return;
  mPath.assign(found.begin(), found.end());
  mOnArrive = std::move(onArrive);
  mbMoving = true;
  mbPaused = false;
}

void TCharacter::Update(const float dt) {
  // Action None switches off walking and the pinning to the node alike, which lets other code hold
  // a character still.
  if (miAction == ECharacterAction::None || !mCurrentNode || !mClip) return;
  if (!mbMoving) {
    mClip->SetPosition(mCurrentNode->mX, mCurrentNode->mY);
    return;
  }
  // The elevator's callbacks take the walk further from here; the path must not be walked
  // meanwhile.
  if (mbInElevator || mbWaitingForElevator) return;
  const float step = mbPaused ? 0.0f : dt;
  const float speed = std::max(GetSpeed(), kMinimumSpeed);
  if (step <= 0.0f) return;
  // The last segment has been walked. With the path {A, B}, reaching B leaves {B}, and the arrival
  // follows on the next update.
  if (mPath.size() == 1) {
    Arrive();
    return;
  }
  Walk(step, speed);
}

void TCharacter::Arrive() {
  SetAction(ECharacterAction::Idle, ECharacterAction::None);
  mCurrentNode = mPath.front();
  mPath.clear();
  mbMoving = false;
  if (!mOnArrive) return;
  // The callback is taken out of the member first, because it may call MoveTo, which stores a new
  // one.
  const std::function<void()> arrived = std::exchange(mOnArrive, nullptr);
  arrived();
}

void TCharacter::Walk(const float step, const float speed) {
  // Copies: the node-reached answer may change the path.
  const NodePtr from = mPath[0];
  const NodePtr to = mPath[1];
  const Kit::KitVector2 start = PositionOf(from);
  const float segment = Distance(start, PositionOf(to));
  // Progress is measured from the clip's position, not counted. With the clip 95 from the start of
  // a segment of 100, speed 50 and a step of 0.2, travelled is 105 and is cut to 100.
  float travelled = Distance(mClip->GetPosition(), start) + speed * step;
  const bool reached = travelled >= segment;
  // The rest of the frame's time is dropped: one segment per frame.
  if (reached) travelled = segment;

  if (reached && mOnNodeReached) {
    const NodePtr next = mPath.size() > 2 ? mPath[2] : nullptr;
    // A copy, since the callback may itself be replaced or cleared while it runs.
    const NodeReachedCallback ask = mOnNodeReached;
    if (!ask(GetSelf(), from, to, next)) {
      EndWalkAt(to);
      return;
    }
  }
  if (IsShaftNode(from)) return;
  // The elevator is called as soon as the segment towards the shaft begins, so the character waits
  // at the node before it.
  if (IsShaftNode(to)) {
    CallElevator(to);
    return;
  }
  const Kit::KitVector2 dir = Normalised(PositionOf(to) - start);
  SetActionAndDirection(ECharacterAction::Walk, DirectionFromVector(dir), ECharacterAction::None);
  const Kit::KitVector2 at = start + dir * travelled;
  mClip->SetPosition(at.x, at.y);
  if (reached && !mPath.empty()) mPath.pop_front();
}

// Ends the walk early when the node-reached callback answers false. The arrival callback still
// runs, and an action other than Walk or None, perhaps set by that callback, is kept.
void TCharacter::EndWalkAt(const NodePtr& node) {
  mClip->SetPosition(node->mX, node->mY);
  if (miAction == ECharacterAction::Walk || miAction == ECharacterAction::None)
    SetAction(ECharacterAction::Idle, ECharacterAction::None);
  mCurrentNode = node;
  mPath.clear();
  mbMoving = false;
  if (!mOnArrive) return;
  const std::function<void()> arrived = std::exchange(mOnArrive, nullptr);
  arrived();
}

void TCharacter::ReportPathFault(const NodePtr& node, const std::string& reason) const {
  const std::string who = mClip ? mClip->GetName() : std::string("<unnamed>");
  const std::string where = node ? " at " + node->mName : std::string();
  ReportConfigMessage("The character " + who + where + " " + reason);
}

// Unlike EndWalkAt this drops the arrival callback uncalled. It leaves mCurrentNode alone, so the
// caller sets the node to stand on first.
void TCharacter::RefuseWalk(const NodePtr& node, const std::string& reason) {
  ReportPathFault(node, reason + "; it stops there");
  mPath.clear();
  mbMoving = false;
  mOnArrive = nullptr;
  mbWaitingForElevator = false;
  SetAction(ECharacterAction::Idle, ECharacterAction::None);
}

void TCharacter::CallElevator(const NodePtr& entry) {
  const NodePtr from = mPath.front();
  TShaftPlace place;
  if (!ReadShaftPlace(entry, place)) {
    mCurrentNode = from;
    RefuseWalk(
        from, "walks into the shaft node " + entry->mId + ", whose id names no elevator and floor");
    return;
  }
  const std::shared_ptr<IGame> game = GetGame();
  const std::shared_ptr<TElevator> elevator =
      game ? game->GetElevator(static_cast<std::uint32_t>(place.elevator)) : nullptr;
  // The run of shaft nodes collapses to its entry and its last node.
  std::deque<NodePtr> path = mPath;
  while (path.size() >= 2 && IsShaftNode(path[1])) path.pop_front();
  TShaftPlace destination;
  const bool readable = ReadShaftPlace(path.front(), destination);
  std::string fault;
  if (!elevator)
    fault =
        "names the elevator " + std::to_string(place.elevator) + ", which the level does not have";
  else if (!readable)
    fault = "leads to the shaft node " + path.front()->mId + ", whose id names no floor";
  else if (!ElevatorHasFloor(*elevator, place.floor) ||
           !ElevatorHasFloor(*elevator, destination.floor))
    fault = "names a floor the elevator " + elevator->GetName() + " does not have";
  if (!fault.empty()) {
    mCurrentNode = from;
    RefuseWalk(from, "walks into the shaft node " + entry->mId + " that " + fault);
    return;
  }
  mPath = std::move(path);
  SetAction(ECharacterAction::Idle, ECharacterAction::None);
  mbWaitingForElevator = true;
  // The path now begins inside the shaft, so the node the character stands on is kept apart;
  // MoveTo starts from it when the wait is given up.
  mWaitNode = from;
  elevator->CallToFloor(place.floor, EntryCallback(destination.floor));
}

std::function<void(const std::shared_ptr<TElevator>&, std::int32_t)> TCharacter::EntryCallback(
    const std::int32_t destinationFloor) const {
  // The weak pointer keeps a waiting callback from holding the character alive.
  const std::weak_ptr<TCharacter> weak = mSelf;
  const std::uint32_t ride = miRide;
  return [weak, ride, destinationFloor](const std::shared_ptr<TElevator>& elevator,
                                        const std::int32_t floor) {
    OnElevatorAtEntryCallback(weak, ride, elevator, floor, destinationFloor);
  };
}

void TCharacter::OnElevatorAtEntry(const std::shared_ptr<TElevator>& elevator,
                                   const std::int32_t floor, const std::int32_t destinationFloor) {
  if (!mbMoving || !elevator) return;
  const int slot = elevator->HasFreeSlots(1) ? elevator->TakeSlot(mClip, 1) : -1;
  if (slot < 0) {
    // A full cabin: wait for its next visit.
    elevator->CallToFloor(floor, EntryCallback(destinationFloor));
    return;
  }
  mElevator = elevator;
  mbWaitingForElevator = false;
  mWaitNode.reset();
  // A path that ends in the shaft keeps its last node to step out on.
  if (mPath.size() > 1) mPath.pop_front();
  // Kept for Stop, which may have to release the slot in mid-ride; the destination callback
  // captures its own copy.
  miElevatorSlot = slot;
  mbInElevator = true;
  SetAction(ECharacterAction::Idle, ECharacterAction::None);
  const std::weak_ptr<TCharacter> weak = mSelf;
  const std::uint32_t ride = miRide;
  elevator->RideToFloor(
      destinationFloor,
      [weak, ride, slot](const std::shared_ptr<TElevator>& cabin, const std::int32_t at) {
        OnElevatorAtDestinationCallback(weak, ride, cabin, at, slot);
      });
}

void TCharacter::OnElevatorAtDestination(const std::shared_ptr<TElevator>&, std::int32_t,
                                         std::int32_t) {
  if (!mbMoving) return;
  mElevator.reset();
  mbInElevator = false;
  if (mPath.empty()) return;
  mClip->SetPosition(mPath.front()->mX, mPath.front()->mY);
  if (mPath.size() >= 2) FaceAlongPath();
}

// Needs at least two nodes in the path.
void TCharacter::FaceAlongPath() {
  SetDirection(DirectionFromVector(Normalised(PositionOf(mPath[1]) - PositionOf(mPath[0]))));
}

void OnElevatorAtEntryCallback(const std::weak_ptr<TCharacter>& character, const std::uint32_t ride,
                               const std::shared_ptr<TElevator>& elevator, const std::int32_t floor,
                               const std::int32_t destinationFloor) {
  const std::shared_ptr<TCharacter> alive = character.lock();
  if (alive && alive->OwnsRide(ride)) alive->OnElevatorAtEntry(elevator, floor, destinationFloor);
}

void OnElevatorAtDestinationCallback(const std::weak_ptr<TCharacter>& character,
                                     const std::uint32_t ride,
                                     const std::shared_ptr<TElevator>& elevator,
                                     const std::int32_t floor, const std::int32_t slot) {
  const std::shared_ptr<TCharacter> alive = character.lock();
  // A living character that gave up the ride has released its slot in Stop. For a destroyed one
  // the code goes on, so that its slot is still freed.
  if (alive && !alive->OwnsRide(ride)) return;
  if (elevator) elevator->ReleaseSlot(slot, false);
  if (alive) alive->OnElevatorAtDestination(elevator, floor, slot);
}
