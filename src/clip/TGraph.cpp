#include "clip/TGraph.h"

#include <algorithm>
#include <cmath>

namespace Kit {

namespace {

// The distance of a node that no route has reached yet.
constexpr float kUnreached = 1e20f;

}  // namespace

bool TGraph::AddNode(const NodePtr& node) {
  if (!node || node->mName.empty() || mNodesByName.count(node->mName)) return false;
  mNodes.push_back(node);
  mNodesByName[node->mName] = node;
  return true;
}

void TGraph::Finish() {
  for (const NodePtr& node : mNodes) {
    for (const auto& link : node->mNeighbours) {
      const NodePtr target = FindNode(link->mName);
      if (!target) continue;
      const float dx = target->mX - node->mX;
      const float dy = target->mY - node->mY;
      link->mWeight *= std::sqrt(dx * dx + dy * dy);
    }
  }
}

TGraph::NodePtr TGraph::FindNode(const std::string& name) const {
  const auto found = mNodesByName.find(name);
  return found == mNodesByName.end() ? nullptr : found->second;
}

void TGraph::CollectNodesNamed(std::vector<NodePtr>& out, const std::string& id,
                               std::uint32_t mask) const {
  for (const NodePtr& node : mNodes) {
    if ((node->mGroups & mask) != 0 && node->mId == id) out.push_back(node);
  }
}

void TGraph::FindPath(std::vector<NodePtr>& path, const NodePtr& start, const NodePtr& goal,
                      std::uint32_t mask) const {
  if (!start || !goal || start == goal) return;
  const std::uint32_t groups = start->mGroups & goal->mGroups & mask;
  if (groups == 0) return;

  std::vector<TGraphNode*> open;
  std::map<const TGraphNode*, float> distance;
  std::map<const TGraphNode*, TGraphNode*> previous;
  for (const NodePtr& node : mNodes) {
    if ((node->mGroups & groups) == 0) continue;
    open.push_back(node.get());
    distance[node.get()] = kUnreached;
  }
  distance[start.get()] = 0.0f;

  while (!open.empty()) {
    auto picked = open.end();
    float best = kUnreached;
    for (auto it = open.begin(); it != open.end(); ++it) {
      if (distance[*it] < best) {
        best = distance[*it];
        picked = it;
      }
    }
    if (picked == open.end()) return;
    TGraphNode* node = *picked;
    if (node == goal.get()) break;
    open.erase(picked);
    for (const auto& link : node->mNeighbours) {
      const NodePtr target = FindNode(link->mName);
      if (!target || (link->mGroups & target->mGroups & groups) == 0) continue;
      const float candidate = link->mWeight + distance[node];
      // A target outside the query groups has no entry and is never taken.
      const auto known = distance.find(target.get());
      if (known == distance.end() || !(known->second > candidate)) continue;
      known->second = candidate;
      previous[target.get()] = node;
    }
  }

  // A path visits each node at most once. Predecessors that lead round in
  // a circle (a negative cost can make them) are no path, and the walk
  // back stops once it is longer than the graph.
  const std::size_t first = path.size();
  for (TGraphNode* node = goal.get(); node && node != start.get();) {
    if (path.size() - first >= mNodes.size()) {
      path.resize(first);
      return;
    }
    path.push_back(FindNode(node->mName));
    const auto before = previous.find(node);
    node = before == previous.end() ? nullptr : before->second;
  }
  path.push_back(start);
  std::reverse(path.begin() + static_cast<std::ptrdiff_t>(first), path.end());
}

}  // namespace Kit
