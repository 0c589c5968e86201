/*
 * These tests pin down how text is split into lines for a given width, using a fake font whose
 * glyph widths are known, so each expected line can be worked out by hand. They cover the ordinary
 * break rules, widths too small for a glyph, and the height and drawing functions built on the
 * same wrapping.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/Graphics.h"
#include "support/FixedWidthFont.h"

using Kit::SplitWordWrapped;
using KitTest::FixedWidthFont;

namespace {

struct WrapCase {
  const char* name;
  std::wstring text;
  float width;
  std::vector<std::wstring> lines;
};

}  // namespace

// Every character is 10 wide.
TEST(WordWrap, BreakRules) {
  // A line breaks as soon as its width reaches the limit, not only when it passes it. At 40, "ab
  // c" is exactly 40 and breaks at the space, and a long word yields pieces of three characters,
  // 30 wide.
  const WrapCase cases[] = {
      {"empty text gives no lines", L"", 100.0f, {}},
      {"fits on one line", L"ab cd", 100.0f, {L"ab cd"}},
      {"word, space and next letter reach the width", L"ab cd", 40.0f, {L"ab", L"cd"}},
      {"the space that reaches the width is dropped", L"abc d", 40.0f, {L"abc", L"d"}},
      {"the last space before the overflow wins", L"a b c def", 60.0f, {L"a b c", L"def"}},
      {"a long word breaks where it overflows", L"abcdefgh", 40.0f, {L"abc", L"def", L"gh"}},
      {"line feed always breaks", L"ab\ncd", 100.0f, {L"ab", L"cd"}},
      {"trailing line feed gives no empty line", L"ab\n", 100.0f, {L"ab"}},
      {"two line feeds give an empty line", L"a\n\nb", 100.0f, {L"a", L"", L"b"}},
      {"text after a break is measured again", L"aa bbbb cc", 50.0f, {L"aa", L"bbbb", L"cc"}},
  };
  FixedWidthFont font(10.0f);
  for (const WrapCase& c : cases) {
    EXPECT_EQ(SplitWordWrapped(font, c.text, c.width), c.lines) << c.name;
  }
}

// A glyph at least as wide as the wrap width used to make the split emit
// empty lines forever; it now gets a line of its own.
TEST(WordWrap, WideGlyphsAndNoWidthStillEnd) {
  FixedWidthFont font(10.0f);
  // Only W is 50 wide; the other characters keep 10.
  font.SetCharWidth(L'W', 50.0f);
  const WrapCase cases[] = {
      {"wide glyph alone", L"W", 40.0f, {L"W"}},
      {"wide glyph at the start", L"Wab", 40.0f, {L"W", L"ab"}},
      {"wide glyph inside a word", L"aWb", 40.0f, {L"a", L"W", L"b"}},
      {"wide glyph exactly the width", L"W", 50.0f, {L"W"}},
      {"zero width: one glyph a line", L"abc", 0.0f, {L"a", L"b", L"c"}},
      {"negative width", L"ab", -5.0f, {L"a", L"b"}},
  };
  for (const WrapCase& c : cases) {
    EXPECT_EQ(SplitWordWrapped(font, c.text, c.width), c.lines) << c.name;
  }
}

TEST(WordWrap, HeightAndWrappedWriting) {
  FixedWidthFont font(10.0f, 12.0f, 16.0f);
  // At 40 the text makes three lines, and the line step of 16 gives 3 * 16 = 48. The 12 passed to
  // the font does not enter into it.
  EXPECT_FLOAT_EQ(Kit::GetWordWrappedHeight(&font, L"ab cd ef", 40.0f), 48.0f);
  EXPECT_FLOAT_EQ(Kit::GetWordWrappedHeight(nullptr, L"ab cd", 40.0f), 0.0f);

  Kit::Graphics g;
  g.WriteWordWrapped(L"ab cd", 5.0f, 100.0f, 40.0f, -1, nullptr);  // no font: nothing
  g.SetFont(&font);
  g.WriteWordWrapped(L"ab cd ef", 5.0f, 100.0f, 40.0f, -1, nullptr);
  // Exactly three, so the write made before a font was set left nothing behind to be drawn later.
  ASSERT_EQ(font.Drawn().size(), 3u);
  const float ys[] = {100.0f, 116.0f, 132.0f};
  const wchar_t* texts[] = {L"ab", L"cd", L"ef"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(font.Drawn()[i].text, texts[i]);
    EXPECT_FLOAT_EQ(font.Drawn()[i].y, ys[i]);
    EXPECT_FLOAT_EQ(font.Drawn()[i].x, 5.0f);
  }
}
