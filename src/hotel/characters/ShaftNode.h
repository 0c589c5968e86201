#pragma once

#include <cstdint>
#include <memory>

namespace Kit {
struct TGraphNode;
}

// A path node where characters ride an elevator: its id begins with
// "ElevatorShaft", then two digits of the elevator's number (its index in
// the game's elevators), five characters that are not read, and two digits
// of the floor ("ElevatorShaft00Floor02"). Only the id is read; the node's
// name serves traces.
bool IsShaftNode(const std::shared_ptr<Kit::TGraphNode>& node);

struct TShaftPlace {
  std::int32_t elevator = 0;
  std::int32_t floor = 0;
};
// False when the id is too short or either number is not two digits.
bool ReadShaftPlace(const std::shared_ptr<Kit::TGraphNode>& node, TShaftPlace& place);
