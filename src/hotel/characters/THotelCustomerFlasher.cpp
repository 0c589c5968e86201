// The flasher: an Invisible guest that, once in its stay, goes out to
// flash a guest of its floor who is waiting for a service, waits there
// until that guest's Flasher request is over, and walks home.
#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/building/TRequest.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/core/IGame.h"
#include "hotel/core/IShiftServices.h"
#include "hotel/core/config/THotelConfigs.h"

#include "clip/ClipBase.h"
#include "clip/TGraph.h"
#include "menu/ClipAnimationHelpers.h"
#include "menu/TGameBase.h"

#include <cstdlib>

namespace {

// The flashed guest's reaction starts at its next update.
constexpr float kFlasherRequestDelay = -1.0f;

// An empty name results when the room or its definition clip is null. Callers append a suffix to
// build a node id, so a room clip named "Room3" leads to "Room3FlasherDef" or "Room3Def".
std::string RoomName(const std::shared_ptr<THotelRoom>& room) {
  const std::shared_ptr<Kit::ClipBase> clip = room ? room->GetDefinitionClip() : nullptr;
  return clip ? clip->GetName() : std::string();
}

// Null for an unoccupied room as well as for a customer of another class, so callers need only one
// check.
std::shared_ptr<THotelCustomer> GuestOf(const std::shared_ptr<THotelRoom>& room) {
  return room ? std::dynamic_pointer_cast<THotelCustomer>(room->GetCustomer()) : nullptr;
}

}  // namespace

bool THotelCustomer::TryToFlash() {
  const std::shared_ptr<THotelRoom> room = GetRoomShared();
  const std::shared_ptr<IShiftServices> shift = GetShift();
  if (!room || !shift) return false;
  // One flasher of a floor at a time.
  for (const std::shared_ptr<THotelRoom>& each : shift->GetRoomsOnFloor(room->GetFloorNumber())) {
    const std::shared_ptr<THotelCustomer> other = GuestOf(each);
    if (other && other.get() != this && other->IsInvisible() &&
        other->GetState() == ECustomerState::Flasher)
      return false;
  }
  // The victim is looked up before anything changes: without one the guest keeps its current
  // request and the false return leaves the queue untouched.
  const std::shared_ptr<THotelCustomer> victim = FindFlasherTarget();
  if (!victim) return false;
  // The kind has to be read and queued while the request is still current, hence before the
  // cancel. At the front of the queue, it is the next one asked for once the guest is home.
  PushFrontRequest(CurrentRequestKind(), TunedOr(GetHotelConfig()).mfFlasherRequeueDelay);
  CancelCurrent(true, true);
  StartFlasher(victim);
  return true;
}

std::shared_ptr<THotelCustomer> THotelCustomer::FindFlasherTarget() const {
  const std::shared_ptr<THotelRoom> room = GetRoomShared();
  const std::shared_ptr<IShiftServices> shift = GetShift();
  if (!room || !shift) return nullptr;
  for (const std::shared_ptr<THotelRoom>& each : shift->GetRoomsOnFloor(room->GetFloorNumber())) {
    const std::shared_ptr<THotelCustomer> guest = GuestOf(each);
    // The first match in the shift's room order wins, with no draw. CanBeDisturbed also rules out
    // a guest already busy with a flasher, so nobody is flashed twice at once.
    if (guest && guest.get() != this && !guest->IsInvisible() &&
        guest->GetState() == ECustomerState::Request && guest->CanBeDisturbed())
      return guest;
  }
  return nullptr;
}

void THotelCustomer::StartFlasher(const std::shared_ptr<THotelCustomer>& target) {
  mbFlasherStarted = true;
  LeaveRoom(nullptr);
  // Set before the walk begins, so TryToFlash of another Invisible guest on this floor already
  // sees a flasher and gives up.
  SetState(ECustomerState::Flasher);
  const std::string name = RoomName(target ? target->GetRoomShared() : nullptr);
  std::vector<NodePtr> spots = FindNodesById(name + "FlasherDef");
  if (spots.empty()) spots = FindNodesById(name + "Def");
  // Without a place to flash from the flasher stays where it stands.
  if (spots.empty()) return;
  // The empty check above also keeps the modulo from dividing by zero. With 3 spots, a draw of 7
  // picks index 1.
  const NodePtr spot = spots[static_cast<std::size_t>(std::rand()) % spots.size()];
  // Both guests are held weakly because either may be gone before the walk ends: without the
  // flasher nothing happens, without the victim it turns back.
  const std::weak_ptr<THotelCustomer> weak = GetSharedThis();
  const std::weak_ptr<THotelCustomer> victim = target;
  MoveCharacterTo(GetSelf(), spot, [weak, victim] {
    if (const auto guest = weak.lock()) guest->OnFlasherArrived(victim);
  });
}

void THotelCustomer::OnFlasherArrived(const std::weak_ptr<THotelCustomer>& target) {
  const std::shared_ptr<THotelCustomer> victim = target.lock();
  // The victim may have been served or have left during the walk, so its state is checked again on
  // arrival.
  if (!victim || victim->GetState() != ECustomerState::Request) {
    ReturnToRoom();
    return;
  }
  victim->GiveFlasherRequest(GetSharedThis());
  SetAction(ECharacterAction::Special, ECharacterAction::None);
  const std::shared_ptr<THotelRoom> room = victim->GetRoomShared();
  FaceNode(room ? room->GetCustomerSlot() : nullptr);
  const std::shared_ptr<IGame> game = GetGame();
  if (const std::shared_ptr<TGameBase> screen = game ? game->GetOwner() : nullptr)
    screen->PlaySound("SOUND_GM_ACTION_FLASHER");
  const ClipPtr animation = GetAnimationClip();
  Kit::PauseClipAnimation(Kit::FindImageClip(animation, true));
  PlayAnimationThen(animation, nullptr);
}

void THotelCustomer::GiveFlasherRequest(const std::shared_ptr<THotelCustomer>& flasher) {
  if (meState != ECustomerState::Request) return;
  // The interrupted request returns to the queue with a delay of -1 + 0.01 = -0.99 s.
  InterruptWithRequest(ERequestKind::Flasher, kFlasherRequestDelay);
  mFlasher = flasher;
}

void THotelCustomer::ReturnToRoom() {
  const std::string id = RoomName(GetRoomShared()) + "Def";
  const std::vector<NodePtr> homes = FindNodesById(id);
  if (homes.empty()) {
    Trace("Missing room definition '%s'.", id.c_str());
    return;
  }
  // Replaces the Special action set on arrival before the guest walks.
  SetAction(ECharacterAction::Idle, ECharacterAction::None);
  const NodePtr home = homes[static_cast<std::size_t>(std::rand()) % homes.size()];
  const std::weak_ptr<THotelCustomer> weak = GetSharedThis();
  MoveCharacterTo(GetSelf(), home, [weak] {
    const auto guest = weak.lock();
    if (!guest) return;
    const std::weak_ptr<THotelCustomer> again = guest;
    // EnterRoom calls back at once, so the next request is drawn without waiting for the doors.
    guest->EnterRoom([again] {
      if (const auto back = again.lock()) back->ShowNextRequest();
    });
  });
}
