// How a button variable of a menu file becomes a clip-bound button.

#include "menu/TMenuBase.h"

#include "menu/ClipUiHelpers.h"
#include "menu/TButton.h"
#include "menu/TButtonControler.h"
#include "menu/TButtonEx.h"
#include "menu/TButtonStates.h"
#include "widgets/WidgetManager.h"
#include "animation/TRenderableString.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/sVar.h"
#include "resources/Font.h"
#include "resources/ResourceManager.h"
#include "Renderer/Image.h"
#include "app/core/ITextTable.h"
#include "app/core/StringHelpers.h"
#include "app/core/StringTokens.h"
#include "app/core/System.h"

#include <cfloat>
#include <cstdio>
#include <utility>

using Kit::ClipBase;
using Kit::TRenderableString;

namespace {

// The platform this program runs as, for the "restrict" key.
constexpr const char* kPlatformName = "pc";
// "x", "y", "min" and "max" hold this when not given.
constexpr float kNotGiven = FLT_MAX;

// The keys of one button variable, read once.
struct ButtonKeys {
  std::string normal, over, push, disabled, checkDisabled, uncheckDisabled, clip, font, text;
  std::string align, valign, enter, leave, click, next, dialog, check, slide, restrict;
  // A negative width or height means "not given" and is filled in by SizeWidget. Coordinates need
  // another marker, because negative positions are valid.
  float x = kNotGiven, y = kNotGiven, width = -1.0f, height = -1.0f;
  float shadowDistance = 1.75f, shadowAngle = -45.0f, outline = 0.0f;
  float min = kNotGiven, max = kNotGiven, minValue = 0.0f, maxValue = 1.0f;
  int color = 0, overColor = 0, pushColor = 0, outlineColor = -1, disabledColor = 0, shadow = 0;
  bool visible = true, checked = false, enable = true, disableHitMap = false, debug = false;
  bool background = false, filtering = true;
};

ButtonKeys ReadKeys(const Kit::sVar& v) {
  ButtonKeys k;
  v.GetString("normal", k.normal, "");
  v.GetString("over", k.over, "");
  v.GetString("push", k.push, "");
  v.GetString("disabled", k.disabled, "");
  v.GetString("check_disabled", k.checkDisabled, "");
  v.GetString("uncheck_disabled", k.uncheckDisabled, "");
  v.GetString("clip", k.clip, "");
  v.GetFloat("x", k.x, kNotGiven);
  v.GetFloat("y", k.y, kNotGiven);
  v.GetFloat("width", k.width, -1.0f);
  v.GetFloat("height", k.height, -1.0f);
  v.GetString("font", k.font, "FONT_DEFAULT");
  v.GetString("text", k.text, "");
  // Read before the other label colours, which fall back to it: with only "color" given, hovering
  // and pressing leave the label's colour unchanged.
  v.GetInt("color", k.color, static_cast<int>(0xff000000u));
  v.GetInt("over_color", k.overColor, k.color);
  v.GetInt("push_color", k.pushColor, k.color);
  v.GetInt("outline_color", k.outlineColor, -1);
  v.GetInt("disabled_color", k.disabledColor, k.color);
  v.GetInt("shadow", k.shadow, 0);
  v.GetFloat("shadow_distance", k.shadowDistance, 1.75f);
  v.GetFloat("shadow_angle", k.shadowAngle, -45.0f);
  v.GetFloat("outline", k.outline, 0.0f);
  v.GetBool("visible", k.visible, true);
  v.GetString("align", k.align, "");
  v.GetString("valign", k.valign, "");
  v.GetString("enter", k.enter, "");
  v.GetString("leave", k.leave, "");
  v.GetString("click", k.click, "");
  v.GetString("next", k.next, "");
  v.GetString("dialog", k.dialog, "");
  v.GetString("check", k.check, "");
  v.GetBool("checked", k.checked, false);
  v.GetString("slide", k.slide, "");
  v.GetFloat("min", k.min, kNotGiven);
  v.GetFloat("max", k.max, kNotGiven);
  v.GetFloat("min_value", k.minValue, 0.0f);
  v.GetFloat("max_value", k.maxValue, 1.0f);
  v.GetBool("enable", k.enable, true);
  v.GetBool("disable_hit_map", k.disableHitMap, false);
  v.GetBool("debug", k.debug, false);
  v.GetString("restrict", k.restrict, "");
  v.GetBool("background", k.background, false);
  v.GetBool("filtering", k.filtering, true);
  return k;
}

// A leading "!" is only removed: the platform's name excludes either way.
bool ExcludedHere(const std::string& restrict) {
  std::vector<std::string> entries;
  // Lower-cased first because the comparison below is exact: "Mac, PC" becomes "mac" and "pc" and
  // excludes the button, while "pcx" would not.
  Kit::SplitStringTrimmed(",", Kit::ToLowerCopy(restrict), entries);
  for (std::string entry : entries) {
    if (!entry.empty() && entry[0] == '!') entry.erase(0, 1);
    if (entry == kPlatformName) return true;
  }
  return false;
}

// Turns the "text" key into the label to show. "#Play" is literal and gives "Play"; "PLAY" without
// the mark is an id looked up in the text table. With no text, or no table for an id, the label is
// empty and the button gets no label clips.
std::wstring LabelText(const std::string& text, bool& literal) {
  literal = !text.empty() && text[0] == '#';
  if (literal) return Kit::StringToWString(text.substr(1));
  return text.empty() || !Kit::GetTextTable() ? std::wstring() : Kit::LookUpText(text);
}

// A given width or height is kept, and each missing one is filled in by itself: from the normal
// image if one is named, otherwise from the measured label, otherwise with 64. A width of 200 with
// an image of 120 by 40 gives a widget of 200 by 40.
void SizeWidget(TButtonEx& widget, const ButtonKeys& k, const std::wstring& label,
                Kit::ResourceManager* resources) {
  float width = k.width;
  float height = k.height;
  if (!k.normal.empty()) {
    widget.EnableHitMap(!k.disableHitMap);
    if (Kit::Image* image = resources ? resources->GetImagePtr(k.normal) : nullptr) {
      if (width < 0.0f) width = static_cast<float>(image->GetWidthInt());
      if (height < 0.0f) height = static_cast<float>(image->GetHeightInt());
    }
    // The widget falls back to its normal image here, but the record's mHasOver and mHasPush come
    // from the keys and still tell whether the menu file named these images.
    if (widget.mOverImage.empty()) widget.mOverImage = widget.mNormalImage;
    if (widget.mDownImage.empty()) widget.mDownImage = widget.mNormalImage;
  } else {
    widget.EnableHitMap(false);
    // Null both for a missing font and for one of another type; the button is then sized as if it
    // had no label.
    auto* const font = dynamic_cast<Kit::Font*>(widget.mFont);
    if (font != nullptr && !label.empty()) {
      const auto [w, h] = Kit::MeasureMultilineText(font, label);
      if (width < 0.0f) width = w;
      if (height < 0.0f) height = h;
    } else {
      if (width < 0.0f) width = 64.0f;
      if (height < 0.0f) height = 64.0f;
    }
  }
  widget.ResizeButton(0, 0, static_cast<int>(width), static_cast<int>(height));
}

std::shared_ptr<ClipBase> FindHolder(Kit::Scene& scene, const std::string& path,
                                     const TButton& record) {
  std::shared_ptr<ClipBase> holder;
  if (!path.empty()) {
    // Looked up under the root first, then through the scene. A path that neither knows is no
    // error: the button gets a holder of its own, just as with an empty path.
    holder = scene.mRoot->FindChild(path);
    if (!holder) holder = scene.GetClip(path);
  }
  if (holder) return holder;
  // A holder of its own, under a name no other child of the root has.
  char suffix[32];
  // Two records alive at the same time cannot share an address, which keeps the names of their
  // holders apart.
  std::snprintf(suffix, sizeof suffix, "%p", static_cast<const void*>(&record));
  return scene.mRoot->AddChild(std::shared_ptr<Kit::TClipContent>(), std::string("Dummy") + suffix);
}

std::shared_ptr<TRenderableString> MakeLabel(Kit::Font* font, const std::wstring& label,
                                             const std::string& textId, const bool literal,
                                             const std::uint32_t color) {
  auto content = std::make_shared<TRenderableString>("", font);
  // Literal text goes in as it is; otherwise the string is given the text id, not the text already
  // looked up for measuring.
  if (literal) {
    content->SetTextW(label);
  } else {
    content->SetText(textId);
  }
  content->SetColor(Kit::Color(color));
  return content;
}

void AddLabelClips(ClipBase& buttonClip, const TButton& record, const ButtonKeys& k,
                   Kit::Font* font, const std::wstring& label) {
  bool literal = false;
  // Called only for the literal flag; the text itself has come in as label.
  LabelText(k.text, literal);
  const auto [w, h] = Kit::MeasureMultilineText(font, label);
  // Centres the label on the record's offset, which is also where the controller clip sits. A text
  // 80 wide starts at -40 with no offset, and at 60 with an offset of 100.
  const float baseX = -w / 2.0f + record.mLabelOffsetX;
  const float baseY = -h / 2.0f + record.mLabelOffsetY;
  const auto place = [&](const std::uint32_t color, const std::string& name, float dx, float dy) {
    const auto clip = buttonClip.AddChild(MakeLabel(font, label, k.text, literal, color), name);
    if (clip) clip->SetPosition(baseX + dx, baseY + dy);
  };
  // An outline takes the place of a shadow, so a button with both keys shows only the outline. An
  // outline colour of 0 turns the outline off and lets the shadow through.
  if (k.outline > 0.0f && record.mOutlineColor != 0) {
    struct Direction {
      const char* name;
      float x, y;
    };
    static constexpr Direction kDirections[] = {
        {"ShadowLeft", -1, 0},     {"ShadowRight", 1, 0},       {"ShadowBottom", 0, 1},
        {"ShadowTop", 0, -1},      {"ShadowLeftTop", -1, -1},   {"ShadowLeftBottom", -1, 1},
        {"ShadowRightTop", 1, -1}, {"ShadowRightBottom", 1, 1},
    };
    // Eight copies of the label surround it, one per direction. An outline of 2 puts
    // "TextShadowLeft" at -2, 0 and "TextShadowLeftTop" at -2, -2 from the label's own place. The
    // corner copies move the full distance on both axes.
    for (const Direction& d : kDirections) {
      place(record.mOutlineColor, std::string("Text") + d.name, d.x * k.outline, d.y * k.outline);
    }
  } else if (k.shadow != 0 && k.shadowDistance > 0.0f) {
    // A unit vector turned by the angle, then scaled by the distance. With the defaults, -45
    // degrees and 1.75, the shadow lies about 1.75 * 0.707 = 1.24 away on each axis.
    const Kit::KitVector2 d =
        Kit::KitTransform2D::MakeRotationDeg(k.shadowAngle).TransformPoint({1.0f, 0.0f});
    place(static_cast<std::uint32_t>(k.shadow), "TextShadow", d.x * k.shadowDistance,
          d.y * k.shadowDistance);
  }
  // The name must stay "Text", because ColorLabel finds the label by it. It is added after the
  // copies that belong behind it.
  place(record.mColor, "Text", 0.0f, 0.0f);
}

void SetUpSlider(TButton& record, const ButtonKeys& k) {
  record.mSlideMode = k.slide == "horizontal" ? 1 : (k.slide == "vertical" ? 2 : 0);
  if (record.mSlideMode == 0) return;
  // A slider needs both ends of its track and a value range that is not reversed; otherwise mode 0
  // leaves it an ordinary button that ButtonMouseDrag ignores. Equal minimum and maximum values
  // are accepted.
  const bool valid = k.min != kNotGiven && k.max != kNotGiven && !(k.minValue > k.maxValue);
  if (!valid) {
    record.mSlideMode = 0;
    return;
  }
  record.mSlideMin = k.min;
  record.mSlideMax = k.max;
  record.mValueMin = k.minValue;
  record.mValueMax = k.maxValue;
}

}  // namespace

// Builds the record, its widget and its clip, and ties them together. It returns null for a
// missing variable, a name already in use, a button ruled out by "restrict" or "debug", a screen
// without a scene root, or a holder that cannot take the button. A refused button is not listed
// and uses up no id, since both happen only at the end.
TMenuBase::ButtonPtr TMenuBase::CreateButton(const std::string& name, int, int,
                                             const std::shared_ptr<Kit::sVar>& var) {
  if (!var || FindButtonByName(name)) return nullptr;
  const ButtonKeys k = ReadKeys(*var);
  if (ExcludedHere(k.restrict) || k.debug) return nullptr;
  if (!mScene || !mScene->mRoot) return nullptr;
  bool literal = false;
  const std::wstring label = LabelText(k.text, literal);

  auto record = std::make_shared<TButton>();
  record->mId = mNextButtonId;
  record->mName = name;
  record->mSelf = record;
  record->mNext = k.next;
  record->mDialog = k.dialog;
  record->mNormalImage = k.normal;
  record->mDisabledImage = k.disabled.empty() ? k.normal : k.disabled;
  record->mCheckDisabledImage = k.checkDisabled.empty() ? record->mDisabledImage : k.checkDisabled;
  record->mUncheckDisabledImage =
      k.checkDisabled.empty() ? record->mDisabledImage : k.uncheckDisabled;
  record->mCheckImage = k.check;
  record->mChecked = k.checked;
  record->mColor = static_cast<std::uint32_t>(k.color);
  record->mOverColor = static_cast<std::uint32_t>(k.overColor);
  record->mPushColor = static_cast<std::uint32_t>(k.pushColor);
  record->mOutlineColor = static_cast<std::uint32_t>(k.outlineColor);
  record->mDisabledColor = static_cast<std::uint32_t>(k.disabledColor);
  record->mOutline = k.outline;
  record->mBackground = k.background;
  record->mHasOver = !k.over.empty();
  record->mHasPush = !k.push.empty();
  record->mClickSound = k.click;
  record->mEnterSound = k.enter;
  record->mLeaveSound = k.leave;

  // The screen is the widget's listener, and the id passed here is the one its events bring back
  // for FindButtonById.
  auto widget = std::make_shared<TButtonEx>(record->mId, this);
  record->mWidget = widget;
  widget->mNormalImage = k.normal;
  widget->mOverImage = k.over;
  widget->mDownImage = k.push;
  const std::shared_ptr<Kit::ResourceManager> resources = Kit::System::GetResourceManager();
  widget->SetFont(resources ? resources->FindFont(k.font) : nullptr);
  widget->mBtnNoDraw = true;
  widget->mLinearFilter = k.filtering;
  // Has to follow the images and the font, which it reads, and come before the half sizes below,
  // which need the final width and height.
  SizeWidget(*widget, k, label, resources.get());

  const float halfW = static_cast<float>(widget->mWidth) / 2.0f;
  const float halfH = static_cast<float>(widget->mHeight) / 2.0f;
  // Alignment moves the whole button against its clip's origin, not the text inside the button, as
  // label and controller share the offset. For a widget 200 wide, "left" gives 100, "right" gives
  // -100 and anything else 0.
  record->mLabelOffsetX = k.align == "left" ? halfW : (k.align == "right" ? -halfW : 0.0f);
  record->mLabelOffsetY = k.valign == "top" ? halfH : (k.valign == "bottom" ? -halfH : 0.0f);

  const std::shared_ptr<ClipBase> holder = FindHolder(*mScene, k.clip, *record);
  // A holder takes one button: a second variable naming the same clip is refused here.
  if (!holder || holder->FindChild("Button")) return nullptr;
  const std::shared_ptr<ClipBase> buttonClip =
      holder->AddChild(std::shared_ptr<Kit::TClipContent>(), "Button");
  if (!buttonClip) return nullptr;
  record->mClip = buttonClip;
  const Kit::KitVector2 at = buttonClip->GetPosition();
  // Each coordinate is settled by itself: one missing from the menu file keeps the value the new
  // clip already has.
  buttonClip->SetPosition(k.x != kNotGiven ? k.x : at.x, k.y != kNotGiven ? k.y : at.y);
  const std::shared_ptr<ClipBase> controller =
      buttonClip->AddChild(std::make_shared<TButtonControler>(widget), "Button");
  if (controller) controller->SetPosition(record->mLabelOffsetX, record->mLabelOffsetY);

  auto* const font = dynamic_cast<Kit::Font*>(widget->mFont);
  if (font != nullptr && !label.empty()) AddLabelClips(*buttonClip, *record, k, font, label);
  if (!k.check.empty()) record->HasCheckImages();
  SetUpSlider(*record, k);
  widget->SetHitMapImage(k.normal);
  record->SetVisible(k.visible);
  record->SetEnabled(k.enable);
  // While the screen is not attached there is no manager yet, and AddedToManager hands the widget
  // over later.
  if (mWidgetManager != nullptr) mWidgetManager->AddWidget(widget.get());

  mButtons.push_back(record);
  widget->mButton = record;
  ++mNextButtonId;
  // Started last, once the clip, the label and the widget are all in place.
  PlayButtonState(record, "Normal", {});
  return record;
}
