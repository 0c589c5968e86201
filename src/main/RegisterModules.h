#pragma once

namespace Kit {

// Registers every module's kinds, makers and creators, lowest layer first,
// so that a higher layer's registration replaces a lower one's of the same
// name: the particle maker, the animation layer's elements, the hidden-object library's elements
// and export keys, the named functions and the screens. The program calls it once, before the
// registry starts and before any manifest or scene is read.
void RegisterModules();

}  // namespace Kit
