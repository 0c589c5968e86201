#pragma once

#include <string>

namespace Kit {

class Color;
class Graphics;
struct KitTransform2D;

// What the draw context needs of a font: metrics, widths and the drawing of
// one line. Kit::Font implements it; the draw context never owns a font.
class IFont {
 public:
  virtual ~IFont() = default;

  virtual float GetAscent() = 0;
  virtual float GetLineSpacing() = 0;
  virtual float StringWidth(const std::wstring& text) = 0;
  virtual float CharWidth(wchar_t c) = 0;
  // Draws text with its baseline at y; may change the string (a font that
  // lacks a character substitutes one).
  virtual void DrawString(Graphics* g, float x, float y, KitTransform2D transform,
                          std::wstring& text, Color color) = 0;
};

}  // namespace Kit
