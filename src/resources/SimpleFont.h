#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "resources/CharData.h"
#include "resources/Font.h"

namespace Kit {

class Image;
class UTFReader;

// A bitmap font read from a description text file: the characters, their
// rectangles in one glyph image, their offsets and advances, and the line
// metrics. Strings are drawn as quads cut from the glyph image. Measuring
// and drawing belong to one thread at a time: drawing a character the font
// lacks gives it a stand-in glyph for good.
class SimpleFont : public Font {
 public:
  bool Load(const std::string& id, const std::string& path) override;
  float GetAscent() override;
  float GetAscentPadding() override;
  float GetDescent() override;
  float GetHeight() override;
  float GetLineSpacingOffset() override;
  float GetLineSpacing() override;
  float StringWidth(const std::wstring& text) override;
  float CharWidth(wchar_t c) override;
  // Kerning is not used: the previous character does not count.
  float CharWidthKern(wchar_t c, wchar_t previous) override;
  // The caller's text is left as it is; a lacking character is drawn from
  // a copy.
  void DrawString(Graphics* g, float x, float y, KitTransform2D transform, std::wstring& text,
                  Color color) override;
  // The code as given, not upper-cased.
  bool HasChar(wchar_t c) override;

  // Set by the resource manager before the load.
  void SetCorrectionScale(float x, float y) {
    mCorScaleX = x;
    mCorScaleY = y;
  }
  void SetUpper(bool upper) { mUpper = upper; }
  void SetFiltering(bool filtering) { mFiltering = filtering; }
  void SetCorrectCharWidths(bool correct) { mCorrectCharWidths = correct; }

  float GetCharOffsetX(wchar_t c);
  float GetCharOffsetY(wchar_t c);

 private:
  using CharMap = std::map<std::uint16_t, std::shared_ptr<CharData>>;

  // The map key of c: upper-cased when the font is, cut to 16 bits.
  std::uint16_t KeyOf(wchar_t c) const;
  const CharData* FindGlyph(wchar_t c) const;
  // The glyph to draw at position i of text, or null when nothing is drawn
  // there. A lacking character gets the "_" glyph, and the position turns
  // into a row of underscores; without "_" it gets the lowest-coded glyph,
  // from the next time on.
  const CharData* GlyphForDrawing(std::wstring& text, std::size_t i);
  void DrawStringPixels(Graphics* g, float x, float y, std::wstring& text, Color color);

  // The description reader.
  bool ParseStatements();
  // done is set after the layer block, which ends the file.
  bool ParseStatement(const std::wstring& line, bool& done);
  bool ReadCharList();
  bool ReadWidthList();
  // Tuples of count numbers in parentheses; assign stores one into the
  // character at its position.
  bool ReadTupleList(int count, void (*assign)(CharData&, const int*));
  bool SkipKerningPairs();
  bool SkipKerningValues();
  bool ReadLayer();
  bool ReadLayerValue(std::wstring_view keyword, std::int32_t& value);
  bool NextChar(wchar_t& c);
  bool SkipUntil(wchar_t c);
  // The text before the first of stops, which is consumed into stop; false
  // when the file ends first.
  bool ReadUntil(std::wstring& text, wchar_t& stop, std::wstring_view stops);
  void SkipRestOfLine();

  std::string mDescriptionPath;
  std::string mImageName;
  CharMap mCharMap;
  std::vector<std::shared_ptr<CharData>> mCharList;
  std::int32_t mPointSize = 0;
  std::shared_ptr<Image> mGlyphImage;
  std::shared_ptr<UTFReader> mReader;
  float mCorScaleX = 1.0f;
  float mCorScaleY = 1.0f;
  bool mUpper = false;
  bool mFiltering = false;
  bool mCorrectCharWidths = false;
};

}  // namespace Kit
