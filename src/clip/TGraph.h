#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Kit {

// One outgoing, one-way link of a graph node. Once the graph is finished
// mWeight holds the link's cost: the file's weight times the distance.
struct TGraphNeighbour {
  std::string mName;
  float mWeight = 0.0f;
  std::uint32_t mGroups = 0xffffffffu;
};

struct TGraphNode {
  std::string mName;
  std::string mId;
  float mX = 0.0f;
  float mY = 0.0f;
  std::uint32_t mGroups = 0xffffffffu;
  std::vector<std::shared_ptr<TGraphNeighbour>> mNeighbours;
};

// A walkable network of named, positioned nodes with weighted one-way
// links, as a scene file's "graph" element describes it.
class TGraph {
 public:
  using NodePtr = std::shared_ptr<TGraphNode>;

  explicit TGraph(std::string name = "") : mName(std::move(name)) {}

  // Refuses a null node, an empty name and a name already present.
  bool AddNode(const NodePtr& node);
  // Turns every link's weight into its cost: weight times the distance to
  // its target; a link to an unknown name keeps its weight.
  void Finish();
  NodePtr FindNode(const std::string& name) const;
  // Appends, in file order, the nodes of that id whose groups share a bit
  // with the mask.
  void CollectNodesNamed(std::vector<NodePtr>& out, const std::string& id,
                         std::uint32_t mask) const;
  // Appends the cheapest path from start to goal, both included, over the
  // nodes and links in the groups start, goal and the mask share; ties go
  // to the nodes earlier in the file. Appends nothing when there is none,
  // or when start is goal. The loader refuses negative weights; links made
  // in code with one may give no path, but the search always ends.
  void FindPath(std::vector<NodePtr>& path, const NodePtr& start, const NodePtr& goal,
                std::uint32_t mask) const;

  const std::string& GetName() const { return mName; }
  const std::vector<NodePtr>& GetNodes() const { return mNodes; }

 private:
  std::string mName;
  std::vector<NodePtr> mNodes;
  std::map<std::string, NodePtr> mNodesByName;
};

}  // namespace Kit
