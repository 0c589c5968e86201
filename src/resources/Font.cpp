/*
 * Base answers of a font: the metrics come from four stored integers, while measuring and drawing
 * do nothing until a derived font overrides them.
 */
#include "resources/Font.h"

namespace Kit {

float Font::GetAscent() { return static_cast<float>(mAscent); }

float Font::GetAscentPadding() { return static_cast<float>(mAscentPadding); }

// What the height leaves below the ascent: 20 with an ascent of 15 gives 5.
float Font::GetDescent() { return static_cast<float>(mFontHeight - mAscent); }

float Font::GetHeight() { return static_cast<float>(mFontHeight); }

float Font::GetLineSpacingOffset() { return static_cast<float>(mLineSpacingOffset); }

float Font::GetLineSpacing() { return static_cast<float>(mFontHeight + mLineSpacingOffset); }

float Font::StringWidth(const std::wstring&) { return 0.0f; }

// Goes through the virtual StringWidth, so overriding that covers single characters too.
float Font::CharWidth(wchar_t c) { return StringWidth(std::wstring(1, c)); }

float Font::CharWidthKern(wchar_t c, wchar_t) { return CharWidth(c); }

void Font::DrawString(Graphics*, float, float, KitTransform2D, std::wstring&, Color) {}

bool Font::HasChar(wchar_t) { return false; }

}  // namespace Kit
