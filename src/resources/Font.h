#pragma once

#include <cstdint>
#include <string>

#include "app/core/Color.h"
#include "clip/transform/KitTransform2D.h"
#include "graphics/IFont.h"

namespace Kit {

// The font every text routine talks to: line metrics, string widths and
// drawing. The base answers from its own metrics and measures and draws
// nothing; SimpleFont is the font the game loads.
class Font : public IFont {
 public:
  ~Font() override = default;

  // Reads the font from the file at path; id is the font's resource id.
  virtual bool Load(const std::string& id, const std::string& path) = 0;
  float GetAscent() override;
  virtual float GetAscentPadding();
  virtual float GetDescent();
  virtual float GetHeight();
  virtual float GetLineSpacingOffset();
  float GetLineSpacing() override;
  float StringWidth(const std::wstring& text) override;
  float CharWidth(wchar_t c) override;
  // The width of c drawn after previous.
  virtual float CharWidthKern(wchar_t c, wchar_t previous);
  void DrawString(Graphics* g, float x, float y, KitTransform2D transform, std::wstring& text,
                  Color color) override;
  virtual bool HasChar(wchar_t c);

  // The resource id, set before the load, and the description file, set
  // after a successful one.
  void SetFontName(const std::string& name) { mFontName = name; }
  const std::string& GetFontName() const { return mFontName; }
  void SetFontPath(const std::string& path) { mFontPath = path; }
  const std::string& GetFontPath() const { return mFontPath; }

 protected:
  std::int32_t mAscent = 0;
  std::int32_t mAscentPadding = 0;
  std::int32_t mFontHeight = 0;
  std::int32_t mLineSpacingOffset = 0;
  std::string mFontPath;
  std::string mFontName;
};

}  // namespace Kit
