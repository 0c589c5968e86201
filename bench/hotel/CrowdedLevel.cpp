/*
 * Changes a loaded scene in place: new nodes are chained onto the two desk queues of its building
 * graph, and the luggage child is taken off library clips. The queue edit stops at the first thing
 * it cannot find and gives the reason in why; the luggage edit passes over what is absent.
 */
#include "CrowdedLevel.h"

#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/TGraph.h"

#include <cstdio>
#include <memory>
#include <utility>

namespace KitBench {

bool GrowDeskQueues(Kit::Scene& scene, const int places, std::string& why) {
  Kit::TGraph* building = nullptr;
  for (Kit::TGraph& graph : scene.mGraphs)
    if (graph.GetName() == "Building") building = &graph;
  if (!building) {
    why = "no building graph";
    return false;
  }
  for (int desk = 0; desk < 2; ++desk) {
    const std::string prefix = "Floor00Desk" + std::to_string(desk) + "Place";
    Kit::TGraph::NodePtr last = building->FindNode(prefix + "2");
    if (!last) {
      why = "no " + prefix + "2";
      return false;
    }
    // With places 5, nodes 3 and 4 are added; with 3 or fewer the queue stays as it is.
    for (int place = 3; place < places; ++place) {
      auto node = std::make_shared<Kit::TGraphNode>();
      node->mName = prefix + std::to_string(place);
      char id[40];
      std::snprintf(id, sizeof id, "Reception%02dSlot%02d", desk, place);
      node->mId = id;
      node->mX = last->mX + 2.0f;
      node->mY = last->mY;
      // A link sits on the node it leaves and names only its target, so walking both ways takes
      // one on each side.
      for (const auto& [from, to] : {std::pair{last, node}, std::pair{node, last}}) {
        auto link = std::make_shared<Kit::TGraphNeighbour>();
        link->mName = to->mName;
        link->mWeight = 1.0f;
        from->mNeighbours.push_back(link);
      }
      building->AddNode(node);
      last = node;
    }
  }
  building->Finish();
  return true;
}

void LeaveLuggageAtHome(Kit::Scene& scene, const std::vector<std::string>& templates) {
  for (const std::string& kind : templates) {
    const Kit::ClipBase::Ptr pattern = scene.GetClip("_library." + kind);
    const Kit::ClipBase::Ptr luggage = pattern ? pattern->FindChild("Luggage") : nullptr;
    if (luggage) pattern->RemoveChild(luggage);
  }
}

}  // namespace KitBench
