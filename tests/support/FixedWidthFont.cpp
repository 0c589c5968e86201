/*
 * Measures text by adding up character widths without kerning, so "abc" at width 10 gives 30, and
 * stores drawn lines as copies.
 */
#include "support/FixedWidthFont.h"

namespace KitTest {

float FixedWidthFont::CharWidth(wchar_t c) {
  // Searched in the order filled: the first width given to a character wins.
  for (const Override& o : mOverrides) {
    if (o.c == c) return o.width;
  }
  return mCharWidth;
}

float FixedWidthFont::StringWidth(const std::wstring& text) {
  float width = 0.0f;
  for (const wchar_t c : text) width += CharWidth(c);
  return width;
}

void FixedWidthFont::DrawString(Kit::Graphics* g, float x, float y, Kit::KitTransform2D transform,
                                std::wstring& text, Kit::Color color) {
  DrawnLine line;
  line.text = text;
  line.x = x;
  line.y = y;
  line.transform = transform;
  line.color = color;
  line.graphics = g;
  mDrawn.push_back(line);
}

}  // namespace KitTest
