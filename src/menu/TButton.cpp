/*
 * Runs a menu button as two halves kept in step: the clip gives its place, visibility and label,
 * the widget its pictures and disabled flag. The clip is held weakly and looked up on each call,
 * so methods that need it do nothing or return a default once it is gone. Check state changes go
 * through ApplyCheck, which picks the pictures, and text changes through ReplaceLabel, which
 * measures the label before and after. The slider value is not stored but worked out from the
 * clip's position.
 */
#include "menu/TButton.h"

#include "menu/ClipUiHelpers.h"
#include "menu/TButtonEx.h"
#include "animation/TRenderableString.h"
#include "clip/ClipBase.h"
#include "resources/Font.h"
#include "resources/ResourceManager.h"
#include "app/core/System.h"

#include <algorithm>

using Kit::ClipBase;
using Kit::TRenderableString;

namespace {

std::shared_ptr<TRenderableString> TextOf(const std::shared_ptr<ClipBase>& clip) {
  return clip ? std::dynamic_pointer_cast<TRenderableString>(clip->GetContent()) : nullptr;
}

bool ImageExists(const std::string& id) {
  const std::shared_ptr<Kit::ResourceManager> resources = Kit::System::GetResourceManager();
  return !id.empty() && resources && resources->GetImagePtr(id) != nullptr;
}

// The top left corner of the text block when it is centred on the origin: a block 100 wide and 20
// high gives (-50, -10).
Kit::KitVector2 LabelCorner(const std::wstring& text, Kit::Font* font) {
  if (text.empty()) return {0.0f, 0.0f};
  const auto [w, h] = Kit::MeasureMultilineText(font, text);
  return {-w / 2.0f, -h / 2.0f};
}

}  // namespace

bool IsClipVisibleInTree(const std::shared_ptr<ClipBase>& clip) {
  for (std::shared_ptr<ClipBase> c = clip; c; c = c->GetParent()) {
    if (!c->IsVisible()) return false;
  }
  // Without a clip the loop never runs, and this makes the answer false.
  return clip != nullptr;
}

void TButton::SetVisible(const bool visible) {
  if (const auto clip = GetClip()) clip->Show(visible);
  if (mWidget) mWidget->SetVisible(visible);
}

// A button just shown with SetVisible still counts as hidden while an ancestor of its clip is
// hidden.
bool TButton::IsVisible() const { return IsClipVisibleInTree(GetClip()); }

bool TButton::IsWidgetEnabled() const { return mWidget && !mWidget->mDisabled; }

std::shared_ptr<ClipBase> TButton::GetLabelClip() const {
  const auto clip = GetClip();
  return clip ? clip->FindChild("Text") : nullptr;
}

void TButton::SetEnabled(const bool enabled) {
  if (!GetClip() || !mWidget) return;
  if (enabled == IsWidgetEnabled()) return;
  // The flag has to change before the pictures are chosen, because CheckPicture reads it through
  // IsWidgetEnabled.
  mWidget->mDisabled = !enabled;
  if (const auto label = TextOf(GetLabelClip())) {
    label->SetColor(Kit::Color(enabled ? mColor : mDisabledColor));
  }
  if (HasCheckImages()) {
    // Toggling there and back re-applies the current state's pictures.
    ApplyCheck(!mChecked);
    ApplyCheck(!mChecked);
  } else {
    mWidget->mNormalImage = enabled ? mNormalImage : GetDisabledImageName();
  }
}

bool TButton::HasCheckImages() const {
  return ImageExists(mNormalImage) && ImageExists(mCheckImage);
}

const std::string& TButton::GetDisabledImageName() const {
  // With check images present, mDisabledImage is not used; the check state picks one of two
  // disabled pictures.
  if (HasCheckImages()) return mChecked ? mCheckDisabledImage : mUncheckDisabledImage;
  return mDisabledImage;
}

const std::string& TButton::CheckPicture(const bool checked) const {
  if (!IsWidgetEnabled()) return GetDisabledImageName();
  return checked ? mCheckImage : mNormalImage;
}

void TButton::ApplyCheck(const bool checked) {
  // Without both check images a button cannot become checked, but one already marked as checked
  // can still be cleared.
  if (!HasCheckImages() && !mChecked) return;
  mChecked = checked;
  if (!mWidget) return;
  mWidget->mNormalImage = CheckPicture(checked);
  // A button without its own over or push picture follows the rest picture, so hovering or
  // pressing does not show the other check state.
  if (!mHasOver) mWidget->mOverImage = mWidget->mNormalImage;
  if (!mHasPush) mWidget->mDownImage = mWidget->mNormalImage;
}

void TButton::Check() { ApplyCheck(true); }

void TButton::Uncheck() { ApplyCheck(false); }

void TButton::ToggleChecked() {
  if (HasCheckImages()) ApplyCheck(!mChecked);
}

void TButton::SetSliderValue(float value) {
  const auto clip = GetClip();
  if (!clip || mSlideMode == 0) return;
  // std::clamp needs an upper bound no lower than the lower one; a reversed value range therefore
  // collapses to mValueMin.
  value = std::clamp(value, mValueMin, std::max(mValueMin, mValueMax));
  const float range = mValueMax - mValueMin;
  // Maps the value linearly onto the track: with values 0 to 1 and a track from 100 to 300, 0.25
  // lands at 150. An empty range would divide by zero, so it rests at mSlideMin.
  const float p =
      range > 0.0f ? mSlideMin + (value - mValueMin) / range * (mSlideMax - mSlideMin) : mSlideMin;
  if (mSlideMode == 1) {
    clip->SetPosition(p, 0.0f);
  } else {
    clip->SetPosition(0.0f, p);
  }
}

// The inverse of SetSliderValue: position 150 on a track from 100 to 300 with values 0 to 1 reads
// as 0.25. Without a clip the result is -1, whatever the value range.
float TButton::GetSliderValue() const {
  const auto clip = GetClip();
  if (!clip) return -1.0f;
  if (mSlideMode == 0) return mSlideMin;
  const Kit::KitVector2 position = clip->GetPosition();
  const float p = mSlideMode == 1 ? position.x : position.y;
  const float span = mSlideMax - mSlideMin;
  if (!(span > 0.0f)) return mValueMin;
  const float value = mValueMin + (p - mSlideMin) / span * (mValueMax - mValueMin);
  return std::clamp(value, mValueMin, std::max(mValueMin, mValueMax));
}

void TButton::ReplaceLabel(const std::function<void(const std::shared_ptr<ClipBase>&)>& setText) {
  const auto clip = GetClip();
  const auto label = GetLabelClip();
  if (!clip || !label) return;
  Kit::Font* const font = mWidget ? dynamic_cast<Kit::Font*>(mWidget->mFont) : nullptr;
  const auto text = TextOf(label);
  const Kit::KitVector2 before = LabelCorner(text ? text->GetText() : std::wstring(), font);
  setText(label);
  const std::wstring shown = text ? text->GetText() : std::wstring();
  if (shown.empty()) return;
  const Kit::KitVector2 after = LabelCorner(shown, font);
  // Moving by the difference of the two corners keeps the centre: a text growing from 100 to 140
  // wide shifts 20 to the left.
  const Kit::KitVector2 delta{after.x - before.x, after.y - before.y};
  // The label and its shadow and outline copies all start with "Text". The
  // offset is measured in the button clip's own units, so it moves them in
  // that clip's space: under a scaled or turned holder a world-space move
  // would put the label off centre.
  const std::vector<std::shared_ptr<ClipBase>> children = clip->GetChildren();
  for (const std::shared_ptr<ClipBase>& child : children) {
    // Starting the search at 0 makes rfind a test for the prefix, so "TextShadow" moves along with
    // "Text".
    if (child->GetName().rfind("Text", 0) != 0) continue;
    const Kit::KitVector2 at = child->GetPosition();
    child->SetPosition(at.x + delta.x, at.y + delta.y);
  }
}

void TButton::SetTextKey(const std::string& textId) {
  ReplaceLabel(
      [&](const std::shared_ptr<ClipBase>& label) { Kit::SetTextKeyWithShadows(textId, label); });
}

void TButton::SetText(const std::wstring& text) {
  ReplaceLabel(
      [&](const std::shared_ptr<ClipBase>& label) { Kit::SetTextWithShadows(text, label); });
}

std::string TButton::GetTextKey() const {
  const auto text = TextOf(GetLabelClip());
  return text ? text->GetTextId() : std::string();
}

std::wstring TButton::GetText() const {
  const auto text = TextOf(GetLabelClip());
  return text ? text->GetText() : std::wstring();
}
