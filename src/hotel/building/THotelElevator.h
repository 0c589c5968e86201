#pragma once

#include "hotel/building/TElevator.h"

// The hotel's elevator: one animated hotel door ("Door") per floor.
class THotelElevator : public TElevator {
 public:
  static std::shared_ptr<THotelElevator> Create(const std::string& name,
                                                const std::shared_ptr<IGame>& game);

  std::shared_ptr<TDoorBase> CreateLeftDoor(const std::shared_ptr<Kit::ClipBase>& floor) override;
  std::shared_ptr<TDoorBase> CreateRightDoor(const std::shared_ptr<Kit::ClipBase>&) override {
    return nullptr;
  }
};
