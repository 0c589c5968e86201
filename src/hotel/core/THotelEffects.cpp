// Small services of the shift that its objects call: clips flown across the
// screen, the stars of a served room, and the list of requests that concern
// the neighbours of a guest's floor.
#include "hotel/core/THotelImpl.h"

#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/TCommandManager.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/characters/THotelCustomer.h"
#include "menu/TGameBase.h"

#include <cstdint>
#include <vector>

namespace {

// Makes the names of flying effects unique across every shift of the run.
std::uint32_t gMovableEffects = 0;

// Where a room's collected stars fly: the points of the head-up display.
constexpr float kStarTargetX = 730.0f;
constexpr float kStarTargetY = 718.0f;
// The gap between the starts of two stars, in the unit of the command delays: three stars set off
// at 0, 0.25 and 0.5.
constexpr float kStarInterval = 0.25f;
// Longer than the gap between stars, so flights overlap: the first star lands at 1.0, just as a
// fifth would set off.
constexpr float kStarFlight = 1.0f;

}  // namespace

// Each call moves the clip by the share dt / mDuration of the whole way: with a duration of 1 and
// a delta of 300, a dt of 0.1 moves it 30. Nothing here stops at the target, so the command that
// calls it has to run for that same duration.
void THotelImpl::TClipMove::Step(const float dt) {
  // A duration of zero would divide by zero; such a move leaves the clip at its starting point.
  if (!mClip || mDuration <= 0.0f) return;
  mClip->Move(Kit::KitVector2(mDeltaX * dt / mDuration, mDeltaY * dt / mDuration));
}

void THotelImpl::MoveClip(const std::shared_ptr<Kit::ClipBase>& clip, const Kit::KitVector2& from,
                          const Kit::KitVector2& to, const float duration) {
  if (!clip || !mCommandManager) return;
  clip->SetPosition(from.x, from.y);
  auto move = std::make_shared<TClipMove>();
  move->mClip = clip;
  move->mTargetX = to.x;
  move->mTargetY = to.y;
  move->mDuration = duration;
  // Read back after SetPosition, because the delta runs from where the clip now stands in world
  // coordinates; read earlier, it would be measured from the clip's old place.
  const Kit::KitVector2 at = clip->GetWorldPosition();
  move->mDeltaX = to.x - at.x;
  move->mDeltaY = to.y - at.y;
  // The lambda shares ownership of the move, and through it of the clip, so both last as long as
  // the command does.
  mCommandManager->AddUpdateCommand([move](const float dt) { move->Step(dt); }, duration, 0.0f);
}

// Clones a library clip and leaves the rest to timed commands: at start it is shown, fires its
// particles and begins its flight, and at start + duration it is hidden and emptied. A start of
// 0.25 with a duration of 1 ends at 1.25.
void THotelImpl::PlayMovableEffect(const std::string& name, const float start, const float duration,
                                   const float fromX, const float fromY, const float toX,
                                   const float toY) {
  const std::shared_ptr<Kit::Scene> scene = mScreen.Scene();
  const std::shared_ptr<Kit::ClipBase> clipTemplate =
      scene ? scene->GetClip("_library." + name) : nullptr;
  const std::shared_ptr<Kit::ClipBase> container = mScreen.RootChild("MovableEffects");
  // Checked before cloning, so that no copy is added without the commands that later hide and
  // empty it.
  if (!clipTemplate || !container || !mCommandManager) return;
  const std::shared_ptr<Kit::ClipBase> copy = container->AddChildClone(clipTemplate);
  if (!copy) return;
  copy->SetName("MovableEffect" + std::to_string(gMovableEffects));
  ++gMovableEffects;

  // The shift owns the command manager, so a strong reference held by a command would form a cycle
  // and keep the shift alive.
  const std::weak_ptr<THotel> weak = mSelf;
  const auto shift = [weak]() { return std::static_pointer_cast<THotelImpl>(weak.lock()); };
  mCommandManager->AddCommand([copy] { copy->SetVisible(true); }, 0.0f, start);
  mCommandManager->AddCommand(
      [shift, copy] {
        const auto hotel = shift();
        const std::shared_ptr<TGameBase> owner = hotel ? hotel->GetOwner() : nullptr;
        if (owner) owner->FireParticles(copy->GetFullPath());
      },
      0.0f, start);
  // MoveClip places the clip and registers its motion at once, so the call itself is delayed until
  // start.
  mCommandManager->AddCommand(
      [shift, copy, fromX, fromY, toX, toY, duration] {
        if (const auto hotel = shift())
          hotel->MoveClip(copy, Kit::KitVector2(fromX, fromY), Kit::KitVector2(toX, toY), duration);
      },
      0.0f, start);
  mCommandManager->AddCommand([copy] { copy->SetVisible(false); }, 0.0f, start + duration);
  // The emptied copy stays in the container.
  mCommandManager->AddCommand([copy] { copy->RemoveAll(); }, 0.0f, start + duration);
}

// Each star's own world position is the start of its flight, and its index sets the delay. A room
// that gives up no stars starts nothing.
void THotelImpl::CollectStarEffect(const std::shared_ptr<THotelRoom>& room) {
  if (!room) return;
  const std::vector<std::shared_ptr<Kit::ClipBase>> stars = room->CollectStars();
  for (std::size_t i = 0; i < stars.size(); ++i) {
    const Kit::KitVector2 at = stars[i]->GetWorldPosition();
    PlayMovableEffect("CollectStarEffect", static_cast<float>(i) * kStarInterval, kStarFlight, at.x,
                      at.y, kStarTargetX, kStarTargetY);
  }
}

// Either function may be empty; calling an empty std::function would throw.
void THotelImpl::CallBoth(const std::function<void()>& first, const std::function<void()>& second) {
  if (first) first();
  if (second) second();
}

// Pairs are not checked for duplicates: one added twice is reported twice by
// NotifyFloorNeighbours, and a single RemoveFloorRequest takes out both.
void THotelImpl::AddFloorRequest(const std::shared_ptr<THotelCustomer>& guest,
                                 const std::shared_ptr<TRequest>& request) {
  mFloorRequests.emplace_back(guest, request);
}

void THotelImpl::RemoveFloorRequest(const std::shared_ptr<THotelCustomer>& guest,
                                    const std::shared_ptr<TRequest>& request) {
  mFloorRequests.remove_if(
      [&](const FloorRequest& entry) { return entry.first == guest && entry.second == request; });
}

// The news goes one way: this guest hears of the listed requests of others on its floor, and they
// hear nothing from here. With entries from two neighbours on its floor and one guest elsewhere,
// it gets two calls.
void THotelImpl::NotifyFloorNeighbours(const std::shared_ptr<THotelCustomer>& guest) {
  const std::shared_ptr<THotelRoom> room = guest ? guest->GetRoomShared() : nullptr;
  if (!room) return;
  const std::int32_t floor = room->GetFloorNumber();
  // The guest's answers may end requests and change the list.
  const std::list<FloorRequest> requests = mFloorRequests;
  for (const auto& [other, request] : requests) {
    const std::shared_ptr<THotelRoom> theirs = other ? other->GetRoomShared() : nullptr;
    if (other != guest && theirs && theirs->GetFloorNumber() == floor)
      guest->OnNeighbourRequest(request);
  }
}

std::vector<std::shared_ptr<THotelRoom>> THotelImpl::GetRoomsOnFloor(
    const std::int32_t floor) const {
  std::vector<std::shared_ptr<THotelRoom>> rooms;
  for (const auto& [number, room] : mRooms)
    if (room && room->GetFloorNumber() == floor) rooms.push_back(room);
  return rooms;
}
