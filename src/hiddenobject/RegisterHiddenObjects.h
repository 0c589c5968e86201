#pragma once

namespace Kit {

// Everything the hidden-object library sets up at start-up, before any
// scene loads: its scene elements and its class export keys. Its named
// functions are the records of HiddenObjectNamedFunctions.h, for the
// registry of named functions to take in.
void RegisterHiddenObjects();

}  // namespace Kit
