#pragma once

namespace Kit {

// Enters the library's class export keys ("BaseObject", "Item",
// "TakeUseGamesBase::cPickHint", "And", ...) in the serialization
// library's type registry.
void RegisterHiddenObjectExportKeys();

}  // namespace Kit
