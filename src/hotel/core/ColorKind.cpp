/*
 * Converts colour names to kinds and kinds to tints through one table, so the order of its rows
 * fixes the kind numbers.
 */
#include "hotel/core/ColorKind.h"

#include <array>

namespace {

struct TKind {
  const char* name;
  Kit::Color tint;
};

// Indexed by kind - 1; the names are matched exactly, case included.
const std::array<TKind, 5> kKinds = {{{"red", Kit::Color(220, 15, 0, 255)},
                                      {"green", Kit::Color(25, 180, 0, 255)},
                                      {"blue", Kit::Color(0, 50, 190, 255)},
                                      {"yellow", Kit::Color(255, 200, 0, 255)},
                                      {"cyan", Kit::Color(0, 218, 255, 255)}}};

}  // namespace

// An unknown name gives 0, which ColorKindToColor turns into white. "blue" is found at index 2 and
// gives kind 3, whose tint is read back from index 2.
std::int32_t ParseColorKind(const std::string& name) {
  for (std::size_t i = 0; i < kKinds.size(); ++i) {
    if (name == kKinds[i].name) return static_cast<std::int32_t>(i + 1);
  }
  return 0;
}

Kit::Color ColorKindToColor(const std::int32_t kind) {
  if (kind < 1 || kind > static_cast<std::int32_t>(kKinds.size()))
    return Kit::Color(255, 255, 255, 255);
  return kKinds[static_cast<std::size_t>(kind - 1)].tint;
}
