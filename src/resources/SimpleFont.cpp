/*
 * Measures and draws strings with a bitmap font. Metrics are kept in glyph image pixels and
 * multiplied by the correction scale when asked for. Drawing goes one of two ways, whole device
 * pixels for a plain shift or transformed quads for the rest, and either way the quads are
 * collected and sent in one call. Both ways share a glyph lookup that may add entries to the
 * character map and lengthen the text, so drawing can change what later measuring finds.
 */
#include "resources/SimpleFont.h"

#include <cwctype>

#include "Renderer/Image.h"
#include "Renderer/RenderTypes.h"
#include "Renderer/Renderer.h"
#include "app/core/ILogicalScreen.h"
#include "app/core/KitMatrix3.h"
#include "app/core/System.h"
#include "graphics/Graphics.h"

namespace Kit {

namespace {

// What a character the font lacks turns into when the font has "_": a row
// wide enough to be noticed in a screen of text.
const std::wstring kMissingCharMark(18, L'_');

// Alpha below this draws nothing at all.
constexpr int kMinVisibleAlpha = 3;

// Both drawing paths set these states afresh, so values left in g by earlier drawing don't carry
// over. The old values aren't put back.
void PrepareGraphics(Graphics* g, const Color& color, bool linearFilter) {
  g->SetColor(color);
  g->SetDrawMode(0);
  g->SetImageColorFlag(true);
  g->SetBlending(true);
  g->SetLinearFilter(linearFilter);
  g->SetPixelSnap(false);
  g->SetTextureWrapMode(1);
}

}  // namespace

float SimpleFont::GetAscent() { return static_cast<float>(mAscent) * mCorScaleY; }

float SimpleFont::GetAscentPadding() { return static_cast<float>(mAscentPadding) * mCorScaleY; }

float SimpleFont::GetDescent() { return GetHeight() - GetAscent(); }

float SimpleFont::GetHeight() { return static_cast<float>(mFontHeight) * mCorScaleY; }

float SimpleFont::GetLineSpacingOffset() {
  return static_cast<float>(mLineSpacingOffset) * mCorScaleY;
}

float SimpleFont::GetLineSpacing() { return GetHeight() + GetLineSpacingOffset(); }

// With mUpper, L'a' (0x61) gives 0x41, so both cases share one glyph. Where wchar_t has 32 bits,
// higher codes lose their top bits: 0x10041 also gives 0x41.
std::uint16_t SimpleFont::KeyOf(wchar_t c) const {
  if (mUpper) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return static_cast<std::uint16_t>(c & 0xFFFF);
}

const CharData* SimpleFont::FindGlyph(wchar_t c) const {
  const auto found = mCharMap.find(KeyOf(c));
  return found == mCharMap.end() ? nullptr : found->second.get();
}

float SimpleFont::StringWidth(const std::wstring& text) {
  float width = 0.0f;
  wchar_t previous = 0;
  for (const wchar_t c : text) {
    // CharWidthKern looks a character up as given, so the upper-casing has to happen here, or
    // lower-case text in an upper-cased font could measure zero.
    const wchar_t shown = static_cast<wchar_t>(KeyOf(c));
    width += CharWidthKern(shown, previous);
    previous = shown;
  }
  return width;
}

float SimpleFont::CharWidth(wchar_t c) { return CharWidthKern(c, 0); }

float SimpleFont::CharWidthKern(wchar_t c, wchar_t) {
  const auto found = mCharMap.find(static_cast<std::uint16_t>(c & 0xFFFF));
  if (found == mCharMap.end()) return 0.0f;
  return static_cast<float>(found->second->mWidth) * mCorScaleX;
}

bool SimpleFont::HasChar(wchar_t c) {
  return mCharMap.count(static_cast<std::uint16_t>(c & 0xFFFF)) != 0;
}

float SimpleFont::GetCharOffsetX(wchar_t c) {
  const CharData* const glyph = FindGlyph(c);
  return glyph ? static_cast<float>(glyph->mOffsetX) * mCorScaleX : 0.0f;
}

float SimpleFont::GetCharOffsetY(wchar_t c) {
  const CharData* const glyph = FindGlyph(c);
  return glyph ? static_cast<float>(glyph->mOffsetY) * mCorScaleY : 0.0f;
}

// The map must not be empty, and the caller must read the text's length again after each call. For
// "a?b" without a "?" glyph, i = 1 turns the text into "a", 18 underscores and "b", and the glyph
// returned is for the first underscore.
const CharData* SimpleFont::GlyphForDrawing(std::wstring& text, std::size_t i) {
  const std::uint16_t key = KeyOf(text[i]);
  if (const auto found = mCharMap.find(key); found != mCharMap.end()) return found->second.get();
  if (const auto underscore = mCharMap.find(static_cast<std::uint16_t>(L'_'));
      underscore != mCharMap.end()) {
    const std::shared_ptr<CharData> glyph = underscore->second;
    // The character is now known, so its next occurrence, even in the same string, draws one "_"
    // and not another row.
    mCharMap[key] = glyph;
    text.replace(i, 1, kMissingCharMark);
    return glyph.get();
  }
  // The right side is evaluated first in C++17, so begin() is taken before the new, still empty
  // entry exists and could itself be the lowest.
  mCharMap[key] = mCharMap.begin()->second;
  return nullptr;
}

void SimpleFont::DrawString(Graphics* g, float x, float y, KitTransform2D transform,
                            std::wstring& text, Color color) {
  // GlyphForDrawing relies on the empty-map test here, as it takes the first entry for granted.
  if (g == nullptr || color.mAlpha < kMinVisibleAlpha || mCharMap.empty() || text.empty() ||
      !mGlyphImage)
    return;
  // The missing-character rule rewrites what is drawn, never the caller's
  // own text.
  std::wstring shown = text;

  const std::shared_ptr<Renderer> renderer = System::GetRenderer();
  ILogicalScreen* const screen = GetLogicalScreen();
  const bool fullscreenWithoutBackBuffer =
      screen && !screen->UsesBackBuffer() && renderer && renderer->IsFullscreen();
  // The pixel path can express only a shift, passed on as m20 and m21. A rotated or scaled text or
  // a filtering font needs the matrix path.
  if (!mFiltering && transform.IsTranslationOnly() && !fullscreenWithoutBackBuffer) {
    DrawStringPixels(g, x + transform.m20, y + transform.m21, shown, color);
    return;
  }

  KitMatrix3 m;
  transform.CopyToMatrix3(m);
  PrepareGraphics(g, color, mFiltering);
  // Source rectangles become fractions of the image: with a width of 256, mRectX 64 gives 0.25.
  const float iw = 1.0f / mGlyphImage->GetWidth();
  const float ih = 1.0f / mGlyphImage->GetHeight();
  const std::uint32_t argb = color.ToInt();
  const float top = y - static_cast<float>(mAscent) * mCorScaleY;
  float pen = x;

  std::vector<ImageInstance> instances;
  instances.reserve(shown.size());
  // The size is read on each pass because the text may grow. Zero codes are skipped before the
  // lookup, which would treat them as lacking characters.
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] == 0) continue;
    const CharData* const glyph = GlyphForDrawing(shown, i);
    if (glyph == nullptr) continue;
    const float w = static_cast<float>(glyph->mRectW) * mCorScaleX;
    const float h = static_cast<float>(glyph->mRectH) * mCorScaleY;
    // Quads are placed by their centre: pen 100, offset 2 and width 10 at scale 1 give 107.
    const float centreX = static_cast<float>(glyph->mOffsetX) * mCorScaleX + pen + w * 0.5f;
    const float centreY = static_cast<float>(glyph->mOffsetY) * mCorScaleY + top + h * 0.5f;
    ImageInstance& instance = instances.emplace_back();
    instance.transform = KitMatrix3::Translation(centreX, centreY).Multiply(m);
    instance.width = w;
    instance.height = h;
    instance.srcX = static_cast<float>(glyph->mRectX) * iw;
    instance.srcY = static_cast<float>(glyph->mRectY) * ih;
    instance.srcW = static_cast<float>(glyph->mRectW) * iw;
    instance.srcH = static_cast<float>(glyph->mRectH) * ih;
    instance.color = argb;
    pen += static_cast<float>(glyph->mWidth) * mCorScaleX;
  }
  if (!instances.empty()) {
    g->DrawImageInstances(mGlyphImage.get(), instances.data(), static_cast<int>(instances.size()));
  }
}

void SimpleFont::DrawStringPixels(Graphics* g, float x, float y, std::wstring& text, Color color) {
  if (mCharMap.empty() || text.empty() || !mGlyphImage) return;
  PrepareGraphics(g, color, false);

  // Glyphs land on whole device pixels at the glyph image's own size, so
  // the virtual scale is taken out for the draw and the clip scaled to
  // match.
  const std::shared_ptr<Renderer> renderer = System::GetRenderer();
  KitVector2 scale{1.0f, 1.0f};
  TRect<float> oldClip;
  // With a virtual scale of 1.5, a clip 100 wide becomes 150 wide and still covers the same area.
  // Without a renderer the scale stays 1.
  if (renderer) {
    scale = renderer->GetVirtualScale();
    renderer->SetVirtualScale(1.0f, 1.0f);
    oldClip = renderer->GetClipRect();
    renderer->SetClipRect(oldClip.x * scale.x, oldClip.y * scale.y, oldClip.w * scale.x,
                          oldClip.h * scale.y);
  }
  const float tx = g->GetTranslationX();
  const float ty = g->GetTranslationY();
  // tx and ty go into px and py below, so a translation left in place would count twice.
  g->SetTranslation(0.0f, 0.0f);

  const float iw = 1.0f / mGlyphImage->GetWidth();
  const float ih = 1.0f / mGlyphImage->GetHeight();
  const std::uint32_t argb = color.ToInt();
  // Scaled first, then rounded once: (10 + 5.2) * 1.5 = 22.8 becomes 23. The pen then moves by
  // whole advances, which keeps the glyphs on pixels.
  int px = static_cast<int>((tx + x) * scale.x + 0.5f);
  const int py = static_cast<int>((ty + y) * scale.y + 0.5f);

  std::vector<ImageRect> rects;
  rects.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == 0) continue;
    const CharData* const glyph = GlyphForDrawing(text, i);
    if (glyph == nullptr) continue;
    ImageRect& rect = rects.emplace_back();
    rect.x = static_cast<float>(px + glyph->mOffsetX);
    rect.y = static_cast<float>(py + glyph->mOffsetY - mAscent);
    rect.width = static_cast<float>(glyph->mRectW);
    rect.height = static_cast<float>(glyph->mRectH);
    rect.srcX = static_cast<float>(glyph->mRectX) * iw;
    rect.srcY = static_cast<float>(glyph->mRectY) * ih;
    rect.srcW = static_cast<float>(glyph->mRectW) * iw;
    rect.srcH = static_cast<float>(glyph->mRectH) * ih;
    rect.color = argb;
    px += glyph->mWidth;
  }
  if (!rects.empty())
    g->DrawImageRects(mGlyphImage.get(), rects.data(), static_cast<int>(rects.size()));

  // An early return above this point would leave the pixel scale, clip and zero translation in
  // force for later drawing.
  if (renderer) {
    renderer->SetVirtualScale(scale.x, scale.y);
    renderer->SetClipRect(oldClip.x, oldClip.y, oldClip.w, oldClip.h);
  }
  g->SetTranslation(tx, ty);
}

}  // namespace Kit
