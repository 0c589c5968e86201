#pragma once

#include <string>
#include <vector>

#include "app/core/Color.h"
#include "clip/transform/KitTransform2D.h"
#include "graphics/IFont.h"

namespace KitTest {

// A font whose every character is the same width (a line feed included),
// with fixed ascent and line spacing. It records each line it is asked to
// draw instead of drawing it. Single characters can be given their own
// width, to build glyphs wider than a wrap width.
class FixedWidthFont : public Kit::IFont {
 public:
  struct DrawnLine {
    std::wstring text;
    float x = 0.0f;
    float y = 0.0f;
    Kit::KitTransform2D transform;
    Kit::Color color;
    Kit::Graphics* graphics = nullptr;
  };

  explicit FixedWidthFont(float charWidth = 10.0f, float ascent = 12.0f, float lineSpacing = 16.0f)
      : mCharWidth(charWidth), mAscent(ascent), mLineSpacing(lineSpacing) {}

  void SetCharWidth(wchar_t c, float width) { mOverrides.push_back({c, width}); }

  float GetAscent() override { return mAscent; }
  float GetLineSpacing() override { return mLineSpacing; }
  float StringWidth(const std::wstring& text) override;
  float CharWidth(wchar_t c) override;
  void DrawString(Kit::Graphics* g, float x, float y, Kit::KitTransform2D transform,
                  std::wstring& text, Kit::Color color) override;

  const std::vector<DrawnLine>& Drawn() const { return mDrawn; }
  void ClearDrawn() { mDrawn.clear(); }

 private:
  struct Override {
    wchar_t c;
    float width;
  };

  float mCharWidth;
  float mAscent;
  float mLineSpacing;
  std::vector<Override> mOverrides;
  std::vector<DrawnLine> mDrawn;
};

}  // namespace KitTest
