/*
 * Supplies the factory and the door hook of an elevator with one door per floor; the factory
 * passes the new elevator to Init as its own shared pointer.
 */
#include "hotel/building/THotelElevator.h"

#include "clip/ClipBase.h"
#include "hotel/building/THotelDoor.h"

std::shared_ptr<THotelElevator> THotelElevator::Create(const std::string& name,
                                                       const std::shared_ptr<IGame>& game) {
  auto elevator = std::make_shared<THotelElevator>();
  elevator->Init(elevator, name, game);
  return elevator;
}

std::shared_ptr<TDoorBase> THotelElevator::CreateLeftDoor(
    const std::shared_ptr<Kit::ClipBase>& floor) {
  // A floor without a "Door" clip gets no door.
  const std::shared_ptr<Kit::ClipBase> door = floor ? floor->FindChild("Door") : nullptr;
  if (!door) return nullptr;
  return THotelDoor::Create(door, mGame.lock(), TDoorBase::Closed);
}
