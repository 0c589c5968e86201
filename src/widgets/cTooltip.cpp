/*
 * Measures a popup's text, sizes its box around it and sets the clock that decides when it
 * expires. SetText reads the background's size and the fixed width, so both must be set before it.
 * Show and Hide only write times; the elapsed time advances from outside.
 */
#include "widgets/cTooltip.h"

#include <algorithm>
#include <memory>

#include "resources/Font.h"
#include "resources/ResourceManager.h"
#include "graphics/Graphics.h"
#include "Renderer/Image.h"
#include "app/core/ITextTable.h"
#include "app/core/StringConversion.h"
#include "app/core/StringHelpers.h"
#include "app/core/System.h"

namespace Kit {

Font* cTooltip::sFont = nullptr;
float cTooltip::sMargin = 0.0f;

namespace {

constexpr float kUnboundedWrap = 99999.0f;

}  // namespace

void cTooltip::SetBackground(const std::string& imageId) {
  mBackground = nullptr;
  mBackgroundWidth = 0.0f;
  mBackgroundHeight = 0.0f;
  if (!imageId.empty() && System::GetResourceManager()) {
    mBackground = System::GetResourceManager()->GetImagePtr(imageId);
    if (mBackground) {
      mBackgroundWidth = mBackground->GetWidth();
      mBackgroundHeight = mBackground->GetHeight();
    }
  }
  mTextOffsetY = 0.0f;
}

void cTooltip::SetText(const std::string& textId) {
  Font* const font = sFont;
  if (!font) return;
  mTextId = textId;
  // An unknown id (or no text table) shows the id.
  mText = LookUpText(textId);
  UnescapeWString(mText);
  mLineHeight = font->GetLineSpacing();
  mLineCount = 1;

  float wrapWidth = kUnboundedWrap;
  std::wstring measured;
  if (mFixedWidth != 0.0f) {
    mTextWidth = mFixedWidth;
    // The margin loosens only the wrap limit; the text and box widths leave it out.
    wrapWidth = mFixedWidth + sMargin;
    measured = mText;
  } else {
    mTextWidth = MeasureLines();
    // The stored text now ends each line with a zero; the wrap has to see
    // those as line breaks, or a text of many lines measures as one.
    measured = mText;
    std::replace(measured.begin(), measured.end(), L'\0', L'\n');
  }
  mBoxHeight = GetWordWrappedHeight(font, measured, wrapWidth);
  mBoxWidth = mBackgroundWidth + mTextWidth;
  if (mBackgroundHeight > mBoxHeight) {
    // A text 20 high on a background 50 high starts 15 down, and the box grows to 50.
    mTextOffsetY = (mBackgroundHeight - mBoxHeight) * 0.5f;
    mBoxHeight = mBackgroundHeight;
  }
}

float cTooltip::MeasureLines() {
  float widest = 0.0f;
  float line = 0.0f;
  for (wchar_t& c : mText) {
    if (c == L'\n' || c == L'\0') {
      widest = std::max(widest, line);
      c = L'\0';
      // Counts on from the 1 that SetText stores first, so two breaks give three lines.
      ++mLineCount;
      line = 0.0f;
      continue;
    }
    line += sFont->CharWidth(c);
  }
  // The text after the last break has not been compared yet.
  return std::max(widest, line);
}

void cTooltip::Show(double delay) {
  mVisible = true;
  mEnd = 2.0 * mFade + delay;
  mElapsed = 0.0;
}

// With a fade of 0.5 and a delay of 2 the end is 3, and a fading hide jumps to 2.5.
void cTooltip::Hide(bool fadeOut) { mElapsed = fadeOut ? mEnd - mFade : mEnd; }

}  // namespace Kit
