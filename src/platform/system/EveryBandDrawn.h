#pragma once
// For measuring what the software device's band history saves from
// outside: when KIT_DRAW_EVERY_BAND is "1", every band of every scene is
// drawn, as if no history were kept. The pictures are the same either way.

namespace Kit {

// Read once, the first time it is asked.
bool EveryBandDrawn();

}  // namespace Kit
