#pragma once

namespace Kit {

struct WorkArea {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct WindowPosition {
  int x = 0;
  int y = 0;
};

// Where the windowed game goes. Without a remembered position (preferredX
// is -1) it is centred across and placed at 0.382 of the free height; a
// remembered one is pulled in to keep 4 pixels from every edge.
WindowPosition PlaceWindow(const WorkArea& area, int width, int height, int preferredX,
                           int preferredY);

// True when a window of the game's size can't be shown whole: the game is
// at least as large as the screen, or the window reaches the work area's
// right or bottom edge.
bool WindowCannotFit(int gameWidth, int gameHeight, int screenWidth, int screenHeight,
                     const WorkArea& area, int windowWidth, int windowHeight);

}  // namespace Kit
