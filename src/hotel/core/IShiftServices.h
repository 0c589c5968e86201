#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class THotelCustomer;
class THotelRoom;
class THotelTrap;
class TRequest;
namespace Kit {
struct TGraphNode;
}  // namespace Kit

// What the hotel's guests, intruders, rooms and items ask of the shift they
// play in, beyond the game core's own operations (`IGame`). The shift
// implements it; building/ and characters/ reach it through
// `TCharacter::GetShift` and never see the shift's own type. A core that is
// no hotel shift (the boarding house, a test's core) does not offer it, and
// its objects then behave as in a hotel without rooms, traps or a stop
// request.
class IShiftServices {
 public:
  virtual ~IShiftServices() = default;

  // The player's stop request: the shift raises it when it clears the
  // player's queued actions; the player reads it at each path node and
  // lowers it once it stands.
  virtual bool IsStopRequested() const { return false; }
  virtual void SetStopRequested(bool) {}

  // A guest's end of stay: scored, counted and, for a lost guest, taken off
  // the hotel's health in the endless stage.
  virtual void OnCustomerServed(const std::shared_ptr<THotelCustomer>&) {}
  virtual void OnCustomerLost(const std::shared_ptr<THotelCustomer>&) {}

  // Requests that concern a guest's neighbours on the same floor: kept
  // while they run, and handed to a guest that settles on that floor.
  virtual void AddFloorRequest(const std::shared_ptr<THotelCustomer>&,
                               const std::shared_ptr<TRequest>&) {}
  virtual void RemoveFloorRequest(const std::shared_ptr<THotelCustomer>&,
                                  const std::shared_ptr<TRequest>&) {}
  virtual void NotifyFloorNeighbours(const std::shared_ptr<THotelCustomer>&) {}

  // The building's lookups: the guest room whose definition node
  // ("Room%02dDef") this is, empty for any other node; the rooms of a floor
  // in the shift's room order; the Frankenstein asking for a service whose
  // next node is this one (the guest that blocks a walker there).
  virtual std::shared_ptr<THotelRoom> FindRoomByDefName(const std::shared_ptr<Kit::TGraphNode>&) {
    return nullptr;
  }
  virtual std::vector<std::shared_ptr<THotelRoom>> GetRoomsOnFloor(std::int32_t) const {
    return {};
  }
  virtual std::shared_ptr<THotelCustomer> CollectRequestingCustomers(
      const std::shared_ptr<Kit::TGraphNode>&) {
    return nullptr;
  }

  // A peddler has laid a trap: the shift keeps it, arms it and ticks it.
  virtual void OnHucksterEvent(const std::shared_ptr<THotelTrap>&) {}
};
