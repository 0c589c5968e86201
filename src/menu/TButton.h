#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Kit {
class ClipBase;
}

class TButtonEx;

// A clip-bound menu button, built from a button variable of a menu file:
// the widget that takes the mouse, the clip that places and animates it,
// its label, pictures, colours, sounds, navigation and slider range. The
// screen owns the record; the record owns the widget.
struct TButton {
  // Shows or hides the button clip and the widget.
  void SetVisible(bool visible);
  bool IsVisible() const;
  bool IsWidgetEnabled() const;
  // Enabling and disabling swap the pictures and the label colour; the
  // widget manager is not told.
  void SetEnabled(bool enabled);

  // Both the rest and the checked picture name images that exist.
  bool HasCheckImages() const;
  void Check();
  void Uncheck();
  void ToggleChecked();
  const std::string& GetDisabledImageName() const;

  // The clip's position along the slider is the slider's state.
  void SetSliderValue(float value);
  float GetSliderValue() const;

  // The label keeps its centre when its text changes size.
  void SetTextKey(const std::string& textId);
  void SetText(const std::wstring& text);
  std::string GetTextKey() const;
  std::wstring GetText() const;
  const std::string& GetStateName() const { return mState; }

  std::shared_ptr<Kit::ClipBase> GetClip() const { return mClip.lock(); }

  std::int32_t mId = 0;
  std::string mName;
  std::weak_ptr<TButton> mSelf;
  std::shared_ptr<TButtonEx> mWidget;
  std::weak_ptr<Kit::ClipBase> mClip;
  std::string mClickSound;
  std::string mEnterSound;
  std::string mLeaveSound;
  float mLabelOffsetX = 0.0f;
  float mLabelOffsetY = 0.0f;
  std::string mNext;
  std::string mDialog;
  float mPressX = 0.0f;
  float mPressY = 0.0f;
  std::uint32_t mColor = 0;
  std::uint32_t mOverColor = 0;
  std::uint32_t mPushColor = 0;
  std::uint32_t mOutlineColor = 0;
  float mOutline = 0.0f;
  std::uint32_t mDisabledColor = 0;
  std::string mDisabledImage;
  std::string mCheckDisabledImage;
  std::string mUncheckDisabledImage;
  std::string mNormalImage;
  std::string mCheckImage;
  bool mChecked = false;
  std::int32_t mSlideMode = 0;
  float mSlideMin = 0.0f;
  float mSlideMax = 0.0f;
  float mValueMin = 0.0f;
  float mValueMax = 0.0f;
  std::string mState;
  bool mBackground = false;
  bool mHasOver = false;
  bool mHasPush = false;

 private:
  std::shared_ptr<Kit::ClipBase> GetLabelClip() const;
  // The picture the check state shows, given the widget's enabled state.
  const std::string& CheckPicture(bool checked) const;
  void ApplyCheck(bool checked);
  // Sets the label through setText, keeping the label block's centre.
  void ReplaceLabel(const std::function<void(const std::shared_ptr<Kit::ClipBase>&)>& setText);
};

// A clip and each of its ancestors are visible.
bool IsClipVisibleInTree(const std::shared_ptr<Kit::ClipBase>& clip);
