/*
 * Checks the two steps from a colour's name to its tint, name to number and number to colour, each
 * against its own table.
 */
#include "hotel/core/ColorKind.h"

#include <gtest/gtest.h>

// Case counts: "Red" gives 0, not 1, so the result alone can't tell an unknown name from "white".
TEST(ColorKindTest, NamesAreMatchedExactlyAndEveryOtherNameIsWhite) {
  const struct {
    const char* name;
    int kind;
  } cases[] = {{"white", 0}, {"red", 1}, {"green", 2}, {"blue", 3}, {"yellow", 4},
               {"cyan", 5},  {"Red", 0}, {"CYAN", 0},  {"", 0},     {"purple", 0}};
  for (const auto& c : cases) EXPECT_EQ(ParseColorKind(c.name), c.kind) << c.name;
}

TEST(ColorKindTest, EachKindHasItsTintAndKindsOutsideTheTableAreWhite) {
  // 5 is the last kind with its own tint; 6 and -1 probe just past either end.
  const struct {
    int kind;
    Kit::Color tint;
  } cases[] = {{0, Kit::Color(255, 255, 255, 255)}, {1, Kit::Color(220, 15, 0, 255)},
               {2, Kit::Color(25, 180, 0, 255)},    {3, Kit::Color(0, 50, 190, 255)},
               {4, Kit::Color(255, 200, 0, 255)},   {5, Kit::Color(0, 218, 255, 255)},
               {6, Kit::Color(255, 255, 255, 255)}, {7, Kit::Color(255, 255, 255, 255)},
               {-1, Kit::Color(255, 255, 255, 255)}};
  for (const auto& c : cases) EXPECT_EQ(ColorKindToColor(c.kind), c.tint) << c.kind;
}
