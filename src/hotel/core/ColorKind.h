#pragma once

#include "app/core/Color.h"

#include <cstdint>
#include <string>

// Guests and rooms carry a colour kind; a guest put into a room of its own
// colour earns a bonus. Kind 0 is white, and so is every kind outside 1..5.
std::int32_t ParseColorKind(const std::string& name);
Kit::Color ColorKindToColor(std::int32_t kind);
