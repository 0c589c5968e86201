/*
 * Turns two cursor pictures drawn as text into the AND and XOR bit masks that a desktop cursor
 * takes. The compiler checks the size and letters of both pictures, so the conversion indexes them
 * without tests of its own. Each accessor converts its picture on the first call, keeps the result
 * in a function static and returns that same object from then on.
 */
#include "app/cursors/BuiltInCursors.h"

#include <string_view>

namespace Kit {

namespace {

using Art = std::array<std::string_view, BuiltInCursorMasks::kSize>;

// '.' transparent, '#' black, 'o' white.
constexpr Art kPointingHand = {
    "................................",  //
    "................................",  //
    "................................",  //
    "................................",  //
    "..........###...................",  //
    ".........#ooo#..................",  //
    ".........#ooo#..................",  //
    ".........#ooo#..................",  //
    ".........#ooo#..................",  //
    ".........#ooo#..................",  //
    ".........#ooo####...............",  //
    ".........#ooo#ooo###............",  //
    ".........#ooo#ooo#ooo##.........",  //
    ".........#ooo#ooo#ooo#o#........",  //
    "......##.#ooooooooooo#oo#.......",  //
    "......#o##oooooooooooooo#.......",  //
    "......#oo#oooooooooooooo#.......",  //
    ".......#oooooooooooooooo#.......",  //
    ".......#oooooooooooooooo#.......",  //
    "........#ooooooooooooooo#.......",  //
    "........#oooooooooooooo#........",  //
    ".........#ooooooooooooo#........",  //
    ".........#oooooooooooo#.........",  //
    "..........#ooooooooooo#.........",  //
    "..........#ooooooooooo#.........",  //
    "..........#############.........",  //
    "................................",  //
    "................................",  //
    "................................",  //
    "................................",  //
    "................................",  //
    "................................",  //
};

constexpr Art kOpenHand = {
    "................................",  //
    "................................",  //
    "................................",  //
    "..............##................",  //
    "..........##.#oo#.##............",  //
    ".........#oo##oo##oo#...........",  //
    ".........#oo##oo##oo#...........",  //
    ".........#oo##oo##oo#.##........",  //
    ".........#oo##oo##oo##oo#.......",  //
    ".........#oo##oo##oo##oo#.......",  //
    ".........#oo##oo##oo##oo#.......",  //
    ".........#oo##oo##oo##oo#.......",  //
    ".....##..#oooooooooooooo#.......",  //
    "....#oo#.#oooooooooooooo#.......",  //
    "....#ooo##oooooooooooooo#.......",  //
    ".....#ooo#oooooooooooooo#.......",  //
    "......#ooooooooooooooooo#.......",  //
    ".......#oooooooooooooooo#.......",  //
    "........#ooooooooooooooo#.......",  //
    "........#oooooooooooooo#........",  //
    ".........#ooooooooooooo#........",  //
    "..........#ooooooooooo#.........",  //
    "..........#ooooooooooo#.........",  //
    "..........#############.........",  //
    "................................",  //
    "................................",  //
    "................................",  //
    "................................",  //
    "................................",  //
    "................................",  //
    "................................",  //
    "................................",  //
};

// A row left out of the array is an empty view, so its size fails the test and the build stops at
// the static_assert.
constexpr bool IsWellFormed(const Art& art) {
  for (const std::string_view row : art) {
    if (row.size() != BuiltInCursorMasks::kSize) return false;
    for (const char c : row) {
      if (c != '.' && c != '#' && c != 'o') return false;
    }
  }
  return true;
}
static_assert(IsWellFormed(kPointingHand));
static_assert(IsWellFormed(kOpenHand));

// A character sets at most one of its two mask bits, so the pair with both set, which would invert
// the screen, does not occur.
BuiltInCursorMasks MasksOf(const Art& art, int hotX, int hotY) {
  BuiltInCursorMasks masks;
  masks.hotX = hotX;
  masks.hotY = hotY;
  for (int y = 0; y < BuiltInCursorMasks::kSize; ++y) {
    for (int x = 0; x < BuiltInCursorMasks::kSize; ++x) {
      const char c = art[y][x];
      // A row takes 32 / 8 = 4 bytes. For x = 10, y = 5 the byte is 5 * 4 + 10 / 8 = 21 and the
      // bit is 0x80 >> 2 = 0x20.
      const auto byte = static_cast<std::size_t>(y * BuiltInCursorMasks::kSize / 8 + x / 8);
      const auto bit = static_cast<std::uint8_t>(0x80u >> (x % 8));
      // An AND bit alone leaves the screen as it is, an XOR bit alone gives white, and '#' sets
      // neither, which gives black.
      if (c == '.') masks.andMask[byte] |= bit;
      if (c == 'o') masks.xorMask[byte] |= bit;
    }
  }
  return masks;
}

}  // namespace

const BuiltInCursorMasks& PointingHandCursor() {
  // Column 11 is the middle of the three outline pixels, 10 to 12, in row 4, the topmost drawn
  // row.
  static const BuiltInCursorMasks masks = MasksOf(kPointingHand, 11, 4);
  return masks;
}

const BuiltInCursorMasks& OpenHandCursor() {
  // Column 15 of row 10 is a white pixel of the second finger from the left; if the art moves,
  // these numbers must move too.
  static const BuiltInCursorMasks masks = MasksOf(kOpenHand, 15, 10);
  return masks;
}

}  // namespace Kit
