/*
 * Lays out and draws a block of wrapped text around an anchor point. Setting a text stores it
 * unescaped and then runs Relayout, which measures the wrapped height and derives both anchors
 * from it, the box and the alignments. Draw trusts those cached values, so a change to the box
 * shows only after an alignment or layout call. The own and inherited colours are likewise
 * combined when set, and only the fader's alpha is read at draw time.
 */
#include "animation/TRenderableString.h"

#include <algorithm>

#include "animation/TFader.h"
#include "app/core/ILogicalScreen.h"
#include "app/core/ITextTable.h"
#include "app/core/StringConversion.h"
#include "app/core/StringHelpers.h"
#include "app/core/System.h"
#include "graphics/Graphics.h"
#include "resources/Font.h"

namespace Kit {
namespace {

// Texts wrap at the application's width; 800 without an application.
float DefaultWrapWidth() {
  ILogicalScreen* const screen = GetLogicalScreen();
  return screen ? static_cast<float>(screen->GetWidth()) : 800.0f;
}

// The table's text, else the id itself; an empty id finds nothing.
bool LookUpText(const std::string& id, std::wstring& out) {
  if (id.empty()) return false;
  out = Kit::LookUpText(id);
  return true;
}

}  // namespace

TRenderableString::TRenderableString() : mWrapWidth(DefaultWrapWidth()) {
  mAnchorX = mWrapWidth * 0.5f;
  Relayout();
}

TRenderableString::TRenderableString(const std::string& textId, Font* font)
    : mFont(font), mWrapWidth(DefaultWrapWidth()) {
  mAnchorX = mWrapWidth * 0.5f;
  // Returns before any layout, so anchor y stays at 0 as well.
  if (textId.empty()) return;
  mTextId = textId;
  std::wstring text;
  LookUpText(textId, text);
  StoreText(std::move(text));
  Relayout();
}

TClipContent* TRenderableString::Clone() {
  auto* copy = new TRenderableString(*this);
  // The member-wise copy shares the fader; cloning it lets the two texts fade independently.
  if (mAlphaSource) copy->mAlphaSource.reset(static_cast<TFader*>(mAlphaSource->Clone()));
  return copy;
}

void TRenderableString::StoreText(std::wstring text) {
  UnescapeWString(text);
  mText = std::move(text);
}

void TRenderableString::SetText(const std::string& textId) {
  mTextId = textId;
  std::wstring text;
  // With an empty id the old text stays, but the stored id is already cleared and the layout still
  // runs.
  if (LookUpText(textId, text)) StoreText(std::move(text));
  Relayout();
}

void TRenderableString::SetTextW(const std::wstring& text) {
  mTextId.clear();
  StoreText(text);
  Relayout();
}

float TRenderableString::WrappedHeight() const {
  return GetWordWrappedHeight(mFont, mText, mWrapWidth);
}

void TRenderableString::Relayout() {
  mTextHeight = WrappedHeight();
  // Lasts only if mVAlign is none of the three known modes; otherwise SetVAlign overwrites it.
  mAnchorY = mTextHeight * 0.5f;
  UpdateAnchorX();
  SetVAlign(mVAlign);
}

void TRenderableString::SetWrapWidth(float width) {
  mWrapWidth = width;
  Relayout();
  // Must follow Relayout, whose UpdateAnchorX would replace it for centre or right alignment.
  mAnchorX = width * 0.5f;
}

void TRenderableString::UpdateAnchorX() {
  switch (mHAlign) {
    case -1:
      mAnchorX = mWrapWidth * 0.5f;
      break;
    case 0:
      mAnchorX = mWidth * 0.5f;
      break;
    case 1:
      // Puts the right edge of the wrap area on the box's: box 200 and wrap 300 give 50, and Draw
      // adds 150 to start from 200.
      mAnchorX = mWidth - mWrapWidth * 0.5f;
      break;
    default:
      break;
  }
}

void TRenderableString::SetHAlign(int mode) {
  mHAlign = mode;
  UpdateAnchorX();
}

void TRenderableString::SetVAlign(int mode) {
  const float h = WrappedHeight();
  switch (mode) {
    case 0:
      mAnchorY = h < mHeight ? mHeight * 0.5f : 0.0f;
      break;
    case 1:
      mAnchorY = h * 0.5f;
      break;
    case 2:
      // Rests the block on the box's bottom: height 100 and text 40 give 80, so the text spans 60
      // to 100.
      mAnchorY = mHeight - h * 0.5f;
      break;
    default:
      break;
  }
  mVAlign = mode;
}

void TRenderableString::SetSize(float width, float height) {
  mWidth = width;
  mHeight = height;
}

void TRenderableString::SetColor(const Color& color) {
  mOwnColor = color;
  mColor = mOwnColor * mInheritedColor;
}

void TRenderableString::SetInheritedColor(const Color& color) {
  mInheritedColor = color;
  mColor = mOwnColor * mInheritedColor;
}

void TRenderableString::Draw(Graphics* g, const KitTransform2D& world) {
  if (!mFont || mText.empty()) return;
  Color color = mColor;
  if (mAlphaSource) {
    const int alpha = static_cast<int>(mAlphaSource->GetAlpha() * static_cast<float>(color.mAlpha));
    color.mAlpha = std::clamp(alpha, 0, 255);
  }
  g->SetColor(color);
  g->SetFont(mFont);
  const KitTransform2D t1 = KitTransform2D::MakeTranslation(mAnchorX, mAnchorY) * world;
  float dx = 0.0f;
  if (mHAlign == -1) dx = -mWrapWidth * 0.5f;
  if (mHAlign == 1) dx = mWrapWidth * 0.5f;
  // Anchor y is the block's vertical middle, so half the text height leads back to its top.
  const KitTransform2D t2 = KitTransform2D::MakeTranslation(dx, -mTextHeight * 0.5f) * t1;
  g->WriteWordWrapped(mText, 0.0f, mFont->GetAscent() - mFont->GetAscentPadding(), mWrapWidth,
                      mHAlign, &t2);
}

}  // namespace Kit
