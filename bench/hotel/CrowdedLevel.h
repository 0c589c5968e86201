#pragma once
// Edits of the game's first hotel that let more guests into it at once
// than its reception holds: each desk's queue grown, and the guests'
// luggage left at home (the store's four slots would otherwise stop
// arrivals at four waiting guests).

#include <string>
#include <vector>

namespace Kit {
class Scene;
}  // namespace Kit

namespace KitBench {

// Places 3 .. places-1 appended to each of the two desks' queues, a step
// on from the queue's last place, as the level file lists its three.
bool GrowDeskQueues(Kit::Scene& scene, int places, std::string& why);

// The guest templates of the library (such as "Ghoul") bring no luggage.
void LeaveLuggageAtHome(Kit::Scene& scene, const std::vector<std::string>& templates);

}  // namespace KitBench
