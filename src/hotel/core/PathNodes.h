#pragma once

#include <memory>
#include <string>

class IGame;
namespace Kit {
struct TGraphNode;
}

// The node of the game scene's path graph whose id (what the hotel calls a
// node's definition name) is exactly the text, whatever its groups; empty
// when the scene has none.
std::shared_ptr<Kit::TGraphNode> FindPathNode(const std::shared_ptr<IGame>& game,
                                              const std::string& id);
