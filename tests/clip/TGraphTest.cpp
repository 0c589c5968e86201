#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "clip/TGraph.h"

using Kit::TGraph;
using Kit::TGraphNode;

namespace {

struct Link {
  const char* to;
  float weight;
  std::uint32_t groups = 0xffffffffu;
};

TGraph::NodePtr Node(const char* name, float x, float y, std::vector<Link> links,
                     std::uint32_t groups = 0xffffffffu, const char* id = "") {
  auto node = std::make_shared<TGraphNode>();
  node->mName = name;
  node->mId = id;
  node->mX = x;
  node->mY = y;
  node->mGroups = groups;
  for (const Link& l : links) {
    auto link = std::make_shared<Kit::TGraphNeighbour>();
    link->mName = l.to;
    link->mWeight = l.weight;
    link->mGroups = l.groups;
    node->mNeighbours.push_back(link);
  }
  return node;
}

std::string Route(const std::vector<TGraph::NodePtr>& path) {
  std::string text;
  for (const auto& node : path) text += node ? node->mName : "?";
  return text;
}

// A square A(0,0) B(10,0) C(10,10) D(0,10), every side 10 long, with links
// A->B, A->D, B->C, D->C and C->E; E(20,10) is in group 2 only, and the
// link B->C is in group 2 only.
TGraph Square() {
  TGraph graph("square");
  graph.AddNode(Node("A", 0, 0, {{"B", 1}, {"D", 1}}, 0xffffffffu, "door"));
  graph.AddNode(Node("B", 10, 0, {{"C", 1, 0b10}}));
  graph.AddNode(Node("C", 10, 10, {{"E", 2}, {"Nowhere", 5}}));
  graph.AddNode(Node("D", 0, 10, {{"C", 1}}, 0xffffffffu, "door"));
  graph.AddNode(Node("E", 20, 10, {}, 0b10));
  graph.Finish();
  return graph;
}

}  // namespace

TEST(TGraph, NodesNeedAUniqueNameAndLinksCostWeightTimesDistance) {
  TGraph graph = Square();
  EXPECT_FALSE(graph.AddNode(Node("A", 5, 5, {})));
  EXPECT_FALSE(graph.AddNode(Node("", 5, 5, {})));
  EXPECT_FALSE(graph.AddNode(nullptr));
  EXPECT_EQ(graph.GetNodes().size(), 5u);
  EXPECT_EQ(graph.FindNode("A")->mX, 0.0f) << "the first of a name stays";
  EXPECT_EQ(graph.FindNode("C")->mNeighbours[0]->mWeight, 20.0f);
  EXPECT_EQ(graph.FindNode("C")->mNeighbours[1]->mWeight, 5.0f) << "unknown target";
  EXPECT_EQ(graph.FindNode("missing"), nullptr);
}

TEST(TGraph, RoutesWorkedOutByHand) {
  const TGraph graph = Square();
  const auto n = [&](const char* name) { return graph.FindNode(name); };
  struct Case {
    const char* from;
    const char* to;
    std::uint32_t mask;
    const char* route;
  };
  const Case cases[] = {
      // A->B->C and A->D->C both cost 20; B comes first in the file.
      {"A", "C", 0xffffffffu, "ABC"},
      // In group 1 the link B->C is closed, so the route goes round by D.
      {"A", "C", 0b01, "ADC"},
      // E is in group 2 only: with the mask of group 1 nothing qualifies.
      {"A", "E", 0b01, ""},
      {"A", "E", 0b10, "ABCE"},
      // Links are one-way.
      {"C", "A", 0xffffffffu, ""},
      {"A", "A", 0xffffffffu, ""},
  };
  for (const Case& c : cases) {
    std::vector<TGraph::NodePtr> path;
    graph.FindPath(path, n(c.from), n(c.to), c.mask);
    EXPECT_EQ(Route(path), c.route) << c.from << "->" << c.to << " mask " << c.mask;
  }
  std::vector<TGraph::NodePtr> path{n("E")};
  graph.FindPath(path, n("A"), n("B"), 0xffffffffu);
  EXPECT_EQ(Route(path), "EAB") << "appended after what the caller held";
  graph.FindPath(path, nullptr, n("B"), 0xffffffffu);
  EXPECT_EQ(Route(path), "EAB");
}

TEST(TGraph, FreeLinksLetFileOrderDecide) {
  TGraph graph;
  graph.AddNode(Node("S", 0, 0, {{"Far", 0}, {"Near", 0}}));
  graph.AddNode(Node("Far", 100, 0, {{"G", 0}}));
  graph.AddNode(Node("Near", 1, 0, {{"G", 0}}));
  graph.AddNode(Node("G", 2, 0, {}));
  graph.Finish();
  std::vector<TGraph::NodePtr> path;
  graph.FindPath(path, graph.FindNode("S"), graph.FindNode("G"), 0xffffffffu);
  EXPECT_EQ(Route(path), "SFarG");
}

TEST(TGraph, AGoalBehindANodeOutsideTheGroupsIsUnreachable) {
  TGraph graph;
  graph.AddNode(Node("S", 0, 0, {{"X", 1}}));
  graph.AddNode(Node("X", 1, 0, {{"G", 1}}, 0b10));
  graph.AddNode(Node("G", 2, 0, {}));
  graph.Finish();
  std::vector<TGraph::NodePtr> path;
  graph.FindPath(path, graph.FindNode("S"), graph.FindNode("G"), 0b01);
  EXPECT_TRUE(path.empty());
  graph.FindPath(path, graph.FindNode("S"), graph.FindNode("G"), 0b11);
  EXPECT_EQ(Route(path), "SXG");
}

TEST(TGraph, NodesCollectedByIdAndMask) {
  const TGraph graph = Square();
  std::vector<TGraph::NodePtr> found;
  graph.CollectNodesNamed(found, "door", 0xffffffffu);
  EXPECT_EQ(Route(found), "AD");
  graph.CollectNodesNamed(found, "", 0b10);
  EXPECT_EQ(Route(found), "ADBCE") << "appended; empty ids match empty ids";
  std::vector<TGraph::NodePtr> none;
  graph.CollectNodesNamed(none, "door", 0);
  EXPECT_TRUE(none.empty());
}

TEST(TGraph, ANegativeCostMadeInCodeEndsTheSearchWithoutAPath) {
  // The loader refuses negative weights. Made in code, B->A undercuts the
  // way A was reached, so the predecessors run A, B, A, ... and never reach
  // S: the walk back stops at the node count and appends nothing.
  TGraph graph("circle");
  graph.AddNode(Node("S", 0, 0, {{"A", 1}}));
  graph.AddNode(Node("A", 1, 0, {{"B", 1}, {"G", 10}}));
  graph.AddNode(Node("B", 2, 0, {{"A", -5}}));
  graph.AddNode(Node("G", 3, 0, {}));
  std::vector<TGraph::NodePtr> path{graph.FindNode("B")};
  graph.FindPath(path, graph.FindNode("S"), graph.FindNode("G"), 0xffffffffu);
  EXPECT_EQ(Route(path), "B");
}
