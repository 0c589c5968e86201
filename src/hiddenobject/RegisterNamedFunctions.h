#pragma once

namespace Kit {

// Fills the registry of named functions with every member function a saved
// callback may name, framework and library alike, in their fixed order
// (the first registration of a member wins a lookup by callback). The
// hidden-object library is the lowest layer that sees every owner class.
// Entries live until exit; calling this again adds nothing.
void RegisterNamedFunctions();

}  // namespace Kit
