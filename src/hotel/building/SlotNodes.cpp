/*
 * Reads place numbers out of node ids and finds nodes by id in a scene's graphs.
 */
#include "hotel/building/SlotNodes.h"

#include "clip/Scene.h"
#include "clip/TGraph.h"

#include <vector>

namespace {

bool IsDigit(const char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool ParseTwoDigits(const std::string& id, const std::size_t at, int& number) {
  // The length is tested before the characters are read. With "Desk07" and position 4, 4 + 2 does
  // not exceed 6, and the result is 0 * 10 + 7 = 7.
  if (at + 2 > id.size() || !IsDigit(id[at]) || !IsDigit(id[at + 1])) return false;
  number = (id[at] - '0') * 10 + (id[at + 1] - '0');
  return true;
}

std::shared_ptr<Kit::TGraphNode> FindNodeById(const Kit::Scene& scene, const std::string& id,
                                              const std::uint32_t mask) {
  for (const Kit::TGraph& graph : scene.mGraphs) {
    std::vector<Kit::TGraph::NodePtr> nodes;
    graph.CollectNodesNamed(nodes, id, mask);
    if (!nodes.empty()) return nodes.front();
  }
  return nullptr;
}
