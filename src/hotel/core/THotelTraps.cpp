// The shift's bookkeeping of the peddlers' traps. A trap blocks the rooms
// of its floor: those whose definition node's name begins with the same
// seven characters ("FloorNN") as the name of the node the trap lies on.
#include "hotel/core/THotelImpl.h"

#include "clip/ClipBase.h"
#include "clip/TGraph.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/characters/THotelTrap.h"

namespace {

constexpr std::size_t kFloorPrefix = 7;

}  // namespace

bool THotelImpl::TrapBlocksRoom(const std::shared_ptr<THotelTrap>& trap,
                                const std::shared_ptr<THotelRoom>& room) const {
  const std::shared_ptr<Kit::ClipBase> definition = room ? room->GetDefinitionClip() : nullptr;
  const std::shared_ptr<Kit::TGraphNode> node =
      definition ? FindDef(definition->GetName() + "Def") : nullptr;
  const std::shared_ptr<Kit::TGraphNode>& at = trap ? trap->GetNode() : nullptr;
  if (!node || !at) return false;
  return node->mName.compare(0, kFloorPrefix, at->mName, 0, kFloorPrefix) == 0;
}

void THotelImpl::OnHucksterEvent(const std::shared_ptr<THotelTrap>& trap) {
  if (!trap) return;
  mTraps.push_back(trap);
  trap->Arm(nullptr);
  const std::weak_ptr<THotel> weak = mSelf;
  const std::weak_ptr<THotelTrap> laid = trap;
  trap->AddCallback([weak, laid] {
    if (const auto hotel = std::static_pointer_cast<THotelImpl>(weak.lock()))
      hotel->OnTrapCleared(laid.lock());
  });
  NotifyTrapGuests(trap);
}

void THotelImpl::NotifyTrapGuests(const std::shared_ptr<THotelTrap>& trap) {
  if (!trap || trap->IsReleasing()) return;
  for (const std::shared_ptr<THotelCustomer>& guest : mCustomers) {
    if (TrapBlocksRoom(trap, guest->GetRoomShared())) guest->AddTrap(trap);
  }
  for (const auto& [number, room] : mRooms) {
    if (!room->GetCustomer() && TrapBlocksRoom(trap, room) && !room->IsTrapDenyShown())
      room->SetTrapDeny(true);
  }
}

void THotelImpl::RefreshTraps() {
  // A guest told of a trap may end its stay and change the list.
  const std::list<std::shared_ptr<THotelTrap>> traps = mTraps;
  for (const std::shared_ptr<THotelTrap>& trap : traps) NotifyTrapGuests(trap);
}

void THotelImpl::OnTrapCleared(const std::shared_ptr<THotelTrap>& trap) {
  if (!trap) return;
  const std::list<std::shared_ptr<THotelCustomer>> guests = mCustomers;
  for (const std::shared_ptr<THotelCustomer>& guest : guests) {
    if (TrapBlocksRoom(trap, guest->GetRoomShared())) guest->RemoveTrap(trap);
  }
  for (const auto& [number, room] : mRooms) {
    if (!room->GetCustomer() && TrapBlocksRoom(trap, room)) room->SetTrapDeny(false);
  }
  mErrands.SendServantHome();
}
