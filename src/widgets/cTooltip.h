#pragma once

#include <cstdint>
#include <string>

namespace Kit {

class Font;
class Image;

// A hover-text popup that a button or a scene object owns: the looked-up
// text laid out in lines, an optional background image and a show clock in
// seconds. The owner advances the clock and draws the popup.
class cTooltip {
 public:
  // The font SetText measures with; without one SetText does nothing.
  static Font* sFont;
  // Added to a fixed width to give the wrap width.
  static float sMargin;

  // 0 means the text is measured.
  void SetFixedWidth(float width) { mFixedWidth = width; }
  void SetFadeTime(double seconds) { mFade = seconds; }
  // An empty id removes the background.
  void SetBackground(const std::string& imageId);
  void SetText(const std::string& textId);
  // The time runs out after both fades and the delay.
  void Show(double delay);
  // With fadeOut only the fade-out remains; without it the time is up.
  void Hide(bool fadeOut);
  void HideNow() { mElapsed = mEnd; }
  // True for a popup never shown, too.
  bool IsNotExpired() const { return !mVisible || mEnd > mElapsed; }

  bool IsVisible() const { return mVisible; }
  double GetElapsed() const { return mElapsed; }
  void SetElapsed(double seconds) { mElapsed = seconds; }
  double GetEnd() const { return mEnd; }
  double GetFadeTime() const { return mFade; }
  const std::string& GetTextId() const { return mTextId; }
  // Once measured, its lines are separated by zero characters.
  const std::wstring& GetText() const { return mText; }
  std::int32_t GetLineCount() const { return mLineCount; }
  float GetTextWidth() const { return mTextWidth; }
  float GetLineHeight() const { return mLineHeight; }
  float GetBoxWidth() const { return mBoxWidth; }
  float GetBoxHeight() const { return mBoxHeight; }
  float GetTextOffsetY() const { return mTextOffsetY; }
  float GetBackgroundWidth() const { return mBackgroundWidth; }
  float GetBackgroundHeight() const { return mBackgroundHeight; }
  float GetFixedWidth() const { return mFixedWidth; }
  Image* GetBackground() const { return mBackground; }

 private:
  // The widest line; splits the text into zero-separated lines.
  float MeasureLines();

  bool mVisible = false;
  double mElapsed = 0.0;
  double mEnd = 0.0;
  double mFade = 0.0;
  std::string mTextId;
  std::wstring mText;
  std::int32_t mLineCount = 0;
  float mTextWidth = 0.0f;
  float mLineHeight = 0.0f;
  float mBoxWidth = 0.0f;
  float mBoxHeight = 0.0f;
  float mTextOffsetY = 0.0f;
  float mBackgroundWidth = 0.0f;
  float mBackgroundHeight = 0.0f;
  float mFixedWidth = 0.0f;
  Image* mBackground = nullptr;
};

}  // namespace Kit
