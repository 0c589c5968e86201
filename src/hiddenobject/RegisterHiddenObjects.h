#pragma once

namespace Kit {

// Everything the hidden-object library sets up at start-up, before any
// scene loads: its scene elements.
void RegisterHiddenObjects();

}  // namespace Kit
