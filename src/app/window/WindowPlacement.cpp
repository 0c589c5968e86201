/*
 * Works out where a window goes, or whether it fits at all, purely from the numbers passed in,
 * keeping no state between calls.
 */
#include "app/window/WindowPlacement.h"

#include <algorithm>

namespace Kit {

WindowPosition PlaceWindow(const WorkArea& area, int width, int height, int preferredX,
                           int preferredY) {
  if (preferredX == -1) {
    const int x = area.left + (area.right - area.left - width) / 2;
    const int y = area.top + static_cast<int>((area.bottom - area.top - height) * 0.382);
    return {x, y};
  }
  int x = std::max(preferredX, area.left + 4);
  int y = std::max(preferredY, area.top + 4);
  // The right and bottom limits are applied last, so a window too large for the area overhangs on
  // the left or top.
  if (x + width >= area.right - 4) x = area.right - 4 - width;
  if (y + height >= area.bottom - 4) y = area.bottom - 4 - height;
  return {x, y};
}

bool WindowCannotFit(int gameWidth, int gameHeight, int screenWidth, int screenHeight,
                     const WorkArea& area, int windowWidth, int windowHeight) {
  if (gameWidth >= screenWidth || gameHeight >= screenHeight) return true;
  return windowHeight >= area.bottom || windowWidth >= area.right;
}

}  // namespace Kit
