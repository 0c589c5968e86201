#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Kit {
class Scene;
struct TGraphNode;
}  // namespace Kit

// The desks and the luggage store number their places by two digits at a
// fixed position of a node id; false (and number untouched) unless both
// characters there are digits.
bool ParseTwoDigits(const std::string& id, std::size_t at, int& number);

// The first node, over the scene's graphs in file order, with exactly that
// id and a group bit of the mask; empty when there is none.
std::shared_ptr<Kit::TGraphNode> FindNodeById(const Kit::Scene& scene, const std::string& id,
                                              std::uint32_t mask);
