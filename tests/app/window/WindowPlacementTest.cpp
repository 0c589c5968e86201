#include <gtest/gtest.h>

#include "app/window/WindowPlacement.h"

namespace {

using Kit::WorkArea;

TEST(WindowPlacementTest, CentredAcrossAndAtTheGoldenCutOfTheFreeHeight) {
  struct Case {
    WorkArea area;
    int prefX, prefY;
    int x, y;
  };
  const Case cases[] = {
      {{0, 0, 1920, 1080}, -1, -1, 448, 119},       // (1080-768)*0.382 = 119.18
      {{0, 0, 1280, 1024}, -1, -1, 128, 97},        // (1024-768)*0.382 = 97.79
      {{0, 30, 1920, 1050}, -1, -1, 448, 30 + 96},  // panel on top: 252*0.382 = 96.26
      {{0, 0, 1025, 800}, -1, 500, 0, 12},          // only x is tested for -1
      {{0, 0, 1920, 1080}, 100, 200, 100, 200},     // a remembered position stays
      {{0, 0, 1920, 1080}, -50, -10, 4, 4},         // pulled in from the top left
      {{0, 0, 1920, 1080}, 1800, 900, 1920 - 4 - 1024, 1080 - 4 - 768},
      {{100, 50, 1920, 1080}, 0, 0, 104, 54},
      {{0, 0, 1920, 1080}, 892, 308, 892, 308},  // 4 px short of the right edge
      {{0, 0, 1920, 1080}, 893, 309, 892, 308},  // touching the 4-px margin
  };
  for (const Case& c : cases) {
    const Kit::WindowPosition p = Kit::PlaceWindow(c.area, 1024, 768, c.prefX, c.prefY);
    EXPECT_EQ(p.x, c.x) << c.prefX << "," << c.prefY << " in " << c.area.right << "x"
                        << c.area.bottom;
    EXPECT_EQ(p.y, c.y) << c.prefX << "," << c.prefY << " in " << c.area.right << "x"
                        << c.area.bottom;
  }
}

TEST(WindowPlacementTest, WindowCannotFitOnSmallDesktops) {
  struct Case {
    int screenW, screenH;
    WorkArea area;
    bool cannotFit;
  };
  const Case cases[] = {
      {1920, 1080, {0, 0, 1920, 1040}, false},
      {1024, 768, {0, 0, 1024, 768}, true},  // the game is as large as the screen
      {1280, 800, {0, 0, 1280, 768}, true},  // the window reaches the work area's bottom
      {1280, 1024, {0, 0, 1280, 1024}, false},
      {1025, 769, {0, 0, 1025, 769}, false},
      {1280, 720, {0, 0, 1280, 720}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Kit::WindowCannotFit(1024, 768, c.screenW, c.screenH, c.area, 1024, 768), c.cannotFit)
        << c.screenW << "x" << c.screenH;
  }
}

}  // namespace
