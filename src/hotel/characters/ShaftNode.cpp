/*
 * Recognises elevator shaft nodes by their id and reads the elevator and floor numbers from fixed
 * positions in it.
 */
#include "hotel/characters/ShaftNode.h"

#include "clip/TGraph.h"

#include <cctype>
#include <string>

namespace {

constexpr char kShaftPrefix[] = "ElevatorShaft";
// The prefix is 13 characters long; two digits and five skipped characters put the floor at 13 + 2
// + 5 = 20.
constexpr std::size_t kElevatorAt = 13;
constexpr std::size_t kFloorAt = 20;

bool ReadTwoDigits(const std::string& text, const std::size_t at, std::int32_t& value) {
  if (text.size() < at + 2) return false;
  // isdigit needs a value in the unsigned char range, which a negative char is not.
  const unsigned char high = static_cast<unsigned char>(text[at]);
  const unsigned char low = static_cast<unsigned char>(text[at + 1]);
  if (!std::isdigit(high) || !std::isdigit(low)) return false;
  value = (high - '0') * 10 + (low - '0');
  return true;
}

}  // namespace

bool IsShaftNode(const std::shared_ptr<Kit::TGraphNode>& node) {
  return node && node->mId.rfind(kShaftPrefix, 0) == 0;
}

bool ReadShaftPlace(const std::shared_ptr<Kit::TGraphNode>& node, TShaftPlace& place) {
  if (!IsShaftNode(node)) return false;
  // Filled first, so the caller's place stays unchanged when the second number fails.
  TShaftPlace read;
  if (!ReadTwoDigits(node->mId, kElevatorAt, read.elevator)) return false;
  if (!ReadTwoDigits(node->mId, kFloorAt, read.floor)) return false;
  place = read;
  return true;
}
