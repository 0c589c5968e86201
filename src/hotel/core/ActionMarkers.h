#pragma once

#include "hotel/core/THotelImpl.h"

#include <memory>

class TShiftScreen;
namespace Kit {
class ClipBase;
}  // namespace Kit

// The numbered markers of a queue of actions: a copy of the level's
// "_library.RequestQueueTemplate" under the root's "RequestQueue" per
// action, grouped by the action's name beside its target, four shown per
// target with the fourth standing for the rest, ticked or crossed out by
// the action's cancelled flag.
namespace ActionMarkers {

// A new marker; empty when the level lacks the template or its parent.
std::shared_ptr<Kit::ClipBase> Make(const TShiftScreen& screen);
// Places, numbers and ticks every marker of the queue.
void Layout(const THotelImpl::ActionQueue& queue);
// The screen point (whole pixels) lies on the marker's background.
bool IsUnderPointer(const THotelImpl::TAction& action, float x, float y);

}  // namespace ActionMarkers
