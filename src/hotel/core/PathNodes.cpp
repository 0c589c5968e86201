/*
 * Searches the scene's path graphs in their stored order and stops at the first one that holds the
 * id.
 */
#include "hotel/core/PathNodes.h"

#include "clip/Scene.h"
#include "hotel/core/GameAccess.h"

#include <vector>

std::shared_ptr<Kit::TGraphNode> FindPathNode(const std::shared_ptr<IGame>& game,
                                              const std::string& id) {
  const std::shared_ptr<Kit::Scene> scene = GetGameScene(game);
  if (!scene) return nullptr;
  for (const Kit::TGraph& graph : scene->mGraphs) {
    std::vector<Kit::TGraph::NodePtr> nodes;
    graph.CollectNodesNamed(nodes, id, 0xffffffffu);
    // When several nodes share the id, the first one collected wins.
    if (!nodes.empty()) return nodes.front();
  }
  return nullptr;
}
