/*
 * Turns the attributes of one XML element into a plain struct of typed values, and turns those
 * values into placement offsets. Each reader hands its struct to the reader of the parent set
 * first, so one object is filled layer by layer and a name such as "color" or "width" may be read
 * again into a field of its own with another default. String reads pass no default and path points
 * are appended, so callers should hand in a freshly constructed struct. The placement functions at
 * the end work on a struct that a reader has already filled. Nothing is kept between calls; the
 * screen size is asked for each time.
 */
#include "clip/ClipAttributes.h"

#include <algorithm>
#include <cstring>

#include "Renderer/Image.h"
#include "app/core/ILogicalScreen.h"
#include "app/core/System.h"
#include "app/core/XMLElement.h"
#include "clip/SceneReaders.h"
#include "clip/transform/TTransform.h"

namespace Kit {

namespace {

// The exact word for centre, the exact word for the far side, else the
// near side (left, top).
int ReadScreenAlign(const XMLElement& element, const char* name, const char* farWord) {
  // The comparison is exact, case included, so "Center" or a misspelt word falls through to the
  // near side just as a missing attribute does.
  std::string text;
  ReadStringAttribute(element, name, text);
  if (text == "center") return ALIGN_CENTER;
  if (text == farWord) return ALIGN_RIGHT_BOTTOM;
  return ALIGN_LEFT_TOP;
}

// The exact near word, the exact far word, else centre.
int ReadContentAlign(const XMLElement& element, const char* name, const char* nearWord,
                     const char* farWord) {
  // The fallback differs from that of the screen alignment: a missing or unknown word means centre
  // here, so an element without "align" keeps its content unshifted.
  std::string text;
  ReadStringAttribute(element, name, text);
  if (text == nearWord) return ALIGN_LEFT_TOP;
  if (text == farWord) return ALIGN_RIGHT_BOTTOM;
  return ALIGN_CENTER;
}

// The indices i below count for which the element has an attribute named
// "PX" and i in decimal, ascending. Walking the attributes rather than every
// index up to the count keeps a huge count from stalling the load.
std::vector<int> PointIndices(const XMLElement& element, int count) {
  // With a count of 20, "PX7" and "px7" give 7, while "PX07", "PX20" and "PXa" are passed over. A
  // count of zero or less gives an empty list.
  std::vector<int> indices;
  for (const auto& [name, text] : element.GetAttributes()) {
    // The length covers the two letters and one to ten digits. Ten digits are enough for the
    // largest int, and even 9999999999 fits the long long below, so the sum cannot overflow.
    const std::size_t length = std::strlen(name);
    if (length < 3 || length > 12 || XMLElement::NameLess::Lower(name[0]) != 'p' ||
        XMLElement::NameLess::Lower(name[1]) != 'x') {
      continue;
    }
    long long index = 0;
    bool digits = true;
    for (std::size_t i = 2; i < length && digits; ++i) {
      digits = name[i] >= '0' && name[i] <= '9';
      // For a character that is no digit this adds a meaningless amount, but the loop then ends
      // and the name is dropped by the test below.
      index = index * 10 + (name[i] - '0');
    }
    // Only the spelling "%d" gives: no sign, no leading zero.
    if (!digits || (name[2] == '0' && length > 3) || index >= count) continue;
    // The index is below count, which is an int, so the cast loses nothing.
    indices.push_back(static_cast<int>(index));
  }
  // Puts the points in numeric order whatever order the attributes come in; sorted as text, "PX10"
  // would stand before "PX2".
  std::sort(indices.begin(), indices.end());
  return indices;
}

// The sign of the shift by half the content's size: left or top moves it towards larger
// coordinates, right or bottom towards smaller ones, and centre leaves it where it is.
float AlignFactor(int align) {
  if (align == ALIGN_LEFT_TOP) return 1.0f;
  if (align == ALIGN_RIGHT_BOTTOM) return -1.0f;
  return 0.0f;
}

// The share of the screen's width or height at which the clip's origin is placed, before its own
// translation is added.
float ScreenFactor(int align) {
  if (align == ALIGN_CENTER) return 0.5f;
  if (align == ALIGN_RIGHT_BOTTOM) return 1.0f;
  return 0.0f;
}

}  // namespace

void ReadClipAttributes(const XMLElement& element, ClipAttributes& out) {
  // Has to come before the two axis scales, which take it as their default. The axis values
  // replace it and are not multiplied by it: scale 2 with scaleX 3 gives 3 across and 2 down.
  ReadFloatAttribute(element, "scale", out.mScale, 1.0f);
  ReadFloatAttribute(element, "scaleX", out.mScaleX, out.mScale);
  ReadFloatAttribute(element, "scaleY", out.mScaleY, out.mScale);
  ReadFloatAttribute(element, "rotate", out.mRotate, 0.0f);
  ReadFloatAttribute(element, "transx", out.mTransX, 0.0f);
  ReadFloatAttribute(element, "transy", out.mTransY, 0.0f);
  ReadBoolAttribute(element, "bFlipH", out.mbFlipH, false);
  ReadBoolAttribute(element, "bFlipV", out.mbFlipV, false);
  ReadBoolAttribute(element, "bDrawCenter", out.mbDrawCenter, false);
  ReadBoolAttribute(element, "visible", out.mbVisible, true);
  // The constant does not fit a signed 32-bit integer as a positive number; the cast keeps its bit
  // pattern, opaque black when read as 0xAARRGGBB. The -1 used for colours is likewise 0xffffffff,
  // opaque white.
  ReadIntAttribute(element, "CenterColor", out.mCenterColor,
                   static_cast<std::int32_t>(0xff000000u));
  ReadIntAttribute(element, "color", out.mColor, -1);
  ReadBoolAttribute(element, "drawAbsolute", out.mbDrawAbsolute, false);
  ReadBoolAttribute(element, "absoluteSize", out.mbAbsoluteSize, false);
  ReadBitMaskAttribute(element, "group", out.mGroup, 0xffffffffu);
  out.mScreenAlign = ReadScreenAlign(element, "ScreenAlign", "right");
  out.mScreenVAlign = ReadScreenAlign(element, "ScreenVAlign", "bottom");
  ReadStringAttribute(element, "id", out.mId);
  ReadStringAttribute(element, "name", out.mName);
}

// "Additive" wins when both are given: bAdditive true with Additive false yields false, and
// bAdditive alone decides when "Additive" is absent.
bool ReadAdditiveAttributes(const XMLElement& element) {
  bool additive = false;
  ReadBoolAttribute(element, "bAdditive", additive, false);
  ReadBoolAttribute(element, "Additive", additive, additive);
  return additive;
}

void ReadImageAttributes(const XMLElement& element, ImageAttributes& out) {
  ReadClipAttributes(element, out);
  out.mAlign = ReadContentAlign(element, "align", "left", "right");
  out.mVAlign = ReadContentAlign(element, "valign", "top", "bottom");
  ReadBoolAttribute(element, "cell", out.mbCell, false);
  ReadBoolAttribute(element, "row", out.mbRow, false);
  ReadBoolAttribute(element, "Paused", out.mbPaused, false);
  ReadBoolAttribute(element, "ReversedAnim", out.mbReversedAnim, false);
  ReadBoolAttribute(element, "Filtering", out.mbFiltering, true);
  ReadBoolAttribute(element, "UseAlpha", out.mbUseAlpha, true);
  out.mbAdditive = ReadAdditiveAttributes(element);
  // The clip set has already read this attribute into mColor. The second read keeps the result as
  // well, which tells an explicit white from no colour at all.
  out.mbHasColor = ReadIntAttribute(element, "color", out.mImageColor, -1);
  // Makes the value independent of whatever an unsuccessful read left in it.
  if (!out.mbHasColor) out.mImageColor = -1;
  ReadIntAttribute(element, "iStartFrame", out.miStartFrame, 0);
  ReadFloatAttribute(element, "fUPan", out.mfUPan, 0.0f);
  ReadFloatAttribute(element, "fVPan", out.mfVPan, 0.0f);
  ReadFloatAttribute(element, "height", out.mHeight, 0.0f);
  ReadFloatAttribute(element, "width", out.mWidth, 0.0f);
  ReadStringAttribute(element, "Path", out.mPath);
}

void ReadFrameAttributes(const XMLElement& element, FrameAttributes& out) {
  ReadImageAttributes(element, out);
  // The image set holds the same two attributes with a default of 0. Without a width, mWidth is
  // therefore 0 while mFrameWidth is 1, so the two fields are not interchangeable.
  ReadFloatAttribute(element, "width", out.mFrameWidth, 1.0f);
  ReadFloatAttribute(element, "height", out.mFrameHeight, 1.0f);
}

void ReadBorderFrameAttributes(const XMLElement& element, BorderFrameAttributes& out) {
  ReadFrameAttributes(element, out);
  ReadStringAttribute(element, "borderIm", out.mBorderIm);
  ReadStringAttribute(element, "cornerIm", out.mCornerIm);
}

void ReadTextAttributes(const XMLElement& element, TextAttributes& out) {
  ReadImageAttributes(element, out);
  ReadStringAttribute(element, "sText", out.msText);
  // No default is passed; when the attribute is absent the font stays the one the struct was
  // constructed with.
  ReadStringAttribute(element, "sFont", out.msFont);
  ReadIntAttribute(element, "WordWrap", out.mWordWrap, 0);
}

void ReadParticleAttributes(const XMLElement& element, ParticleAttributes& out) {
  ReadImageAttributes(element, out);
  ReadBoolAttribute(element, "bInfinite", out.mbInfinite, false);
  ReadBoolAttribute(element, "bMoveParticles", out.mbMoveParticles, true);
  ReadBoolAttribute(element, "optional", out.mbOptional, false);
  ReadFloatAttribute(element, "delay", out.mDelay, 0.0f);
}

void ReadPathAttributes(const XMLElement& element, PathAttributes& out) {
  ReadImageAttributes(element, out);
  ReadIntAttribute(element, "PointsCount", out.mPointsCount, 20);
  ReadFloatAttribute(element, "fTime", out.mfTime, 1.0f);
  // The count only bounds the indices and does not promise that many points. Its default of 20
  // applies here too, so without "PointsCount" a "PX20" is ignored.
  for (const int i : PointIndices(element, out.mPointsCount)) {
    const std::string x = "PX" + std::to_string(i);
    const std::string y = "PY" + std::to_string(i);
    KitVector2 point;
    // Both halves must be read or the point is dropped, and later points close the gap: with
    // indices 0, 2 and 3 complete, index 2 lands at mPoints[1]. A position in the list is
    // therefore not the attribute's index.
    if (ReadFloatAttribute(element, x.c_str(), point.x, 0.0f) &&
        ReadFloatAttribute(element, y.c_str(), point.y, 0.0f)) {
      out.mPoints.push_back(point);
    }
  }
}

void ReadInfFaderAttributes(const XMLElement& element, InfFaderAttributes& out) {
  ReadImageAttributes(element, out);
  ReadFloatAttribute(element, "fFadeInTime", out.mfFadeInTime, 1.0f);
  ReadFloatAttribute(element, "fFadeOutTime", out.mfFadeOutTime, 1.0f);
  ReadFloatAttribute(element, "fWaitTimeLow", out.mfWaitTimeLow, 0.0f);
  ReadFloatAttribute(element, "fWaitTimeHigh", out.mfWaitTimeHigh, 0.0f);
  ReadFloatAttribute(element, "fMaxFade", out.mfMaxFade, 1.0f);
  ReadFloatAttribute(element, "fMinFade", out.mfMinFade, 0.0f);
  ReadFloatAttribute(element, "fBeginTime", out.mfBeginTime, 0.0f);
  ReadIntAttribute(element, "Cycles", out.mCycles, 0);
  ReadBoolAttribute(element, "bFadeInFirst", out.mbFadeInFirst, true);
  ReadBoolAttribute(element, "Looping", out.mbLooping, true);
  out.mbFaderAdditive = ReadAdditiveAttributes(element);
  ReadIntAttribute(element, "color", out.mFaderColor, -1);
  float wait = 0.0f;
  // A single wait time overrides the range: low 1 and high 3 with fWaitTime 2 end as 2 and 2. An
  // explicit 0 counts as not given and leaves the range alone, so this has to follow the reads of
  // both bounds.
  if (ReadFloatAttribute(element, "fWaitTime", wait, 0.0f) && wait != 0.0f) {
    out.mfWaitTimeLow = wait;
    out.mfWaitTimeHigh = wait;
  }
}

void ReadSinFaderAttributes(const XMLElement& element, SinFaderAttributes& out) {
  ReadImageAttributes(element, out);
  ReadFloatAttribute(element, "fMaxFade", out.mfMaxFade, 1.0f);
  ReadFloatAttribute(element, "fMinFade", out.mfMinFade, 0.0f);
  out.mbFaderAdditive = ReadAdditiveAttributes(element);
  ReadIntAttribute(element, "color", out.mFaderColor, -1);
  // A fresh object supplies the defaults because they differ by wave: A is 1 for the first wave
  // and 0 for the others, and C is 1, 2, 0 and 0.
  const SinFaderAttributes defaults;
  for (int i = 0; i < 4; ++i) {
    const std::string index = std::to_string(i);
    SinFaderAttributes::sWave& wave = out.mWaves[i];
    // The names run from "A0", "B0", "C0" to "A3", "B3", "C3"; each value falls back by itself, so
    // an element may change just one number of a wave.
    ReadFloatAttribute(element, ("A" + index).c_str(), wave.mA, defaults.mWaves[i].mA);
    ReadFloatAttribute(element, ("B" + index).c_str(), wave.mB, defaults.mWaves[i].mB);
    ReadFloatAttribute(element, ("C" + index).c_str(), wave.mC, defaults.mWaves[i].mC);
  }
}

void ReadWaverAttributes(const XMLElement& element, WaverAttributes& out) {
  ReadClipAttributes(element, out);
  ReadFloatAttribute(element, "fWaveSpeedX", out.mfWaveSpeedX, 0.0f);
  ReadFloatAttribute(element, "fWaveSpeedY", out.mfWaveSpeedY, 0.0f);
  ReadFloatAttribute(element, "fWaveScaleX", out.mfWaveScaleX, 0.0f);
  ReadFloatAttribute(element, "fWaveScaleY", out.mfWaveScaleY, 0.0f);
  ReadFloatAttribute(element, "fXDampingScaleFact", out.mfXDampingScaleFact, 0.0f);
  ReadFloatAttribute(element, "fYDampingScaleFact", out.mfYDampingScaleFact, 0.0f);
  ReadFloatAttribute(element, "fRotDampingScaleFact", out.mfRotDampingScaleFact, 0.0f);
  ReadFloatAttribute(element, "fRotateSpeed", out.mfRotateSpeed, 0.0f);
  ReadFloatAttribute(element, "fRotateScale", out.mfRotateScale, 0.0f);
  ReadBoolAttribute(element, "bEnabled", out.mbEnabled, true);
}

void ReadScalerAttributes(const XMLElement& element, ScalerAttributes& out) {
  ReadClipAttributes(element, out);
  ReadFloatAttribute(element, "fScaleSpeedX", out.mfScaleSpeedX, 0.0f);
  ReadFloatAttribute(element, "fScaleSpeedY", out.mfScaleSpeedY, 0.0f);
  // Separate from the clip's own "scaleX" and "scaleY", which the parent set has read and which
  // ApplyClipPlacement uses.
  ReadFloatAttribute(element, "fScaleX", out.mfScaleX, 1.0f);
  ReadFloatAttribute(element, "fScaleY", out.mfScaleY, 1.0f);
  ReadFloatAttribute(element, "fXDampingScaleFact", out.mfXDampingScaleFact, 0.0f);
  ReadFloatAttribute(element, "fYDampingScaleFact", out.mfYDampingScaleFact, 0.0f);
  ReadBoolAttribute(element, "bEnabled", out.mbEnabled, true);
}

void ReadRotatorAttributes(const XMLElement& element, RotatorAttributes& out) {
  ReadClipAttributes(element, out);
  ReadFloatAttribute(element, "fRotationDampingFact", out.mfRotationDampingFact, 0.0f);
  ReadFloatAttribute(element, "fRotationSpeed", out.mfRotationSpeed, 0.0f);
  ReadFloatAttribute(element, "fRotationMinSpeed", out.mfRotationMinSpeed, 0.0f);
  ReadBoolAttribute(element, "bEnabled", out.mbEnabled, true);
}

void ReadItemAttributes(const XMLElement& element, ItemAttributes& out) {
  ReadClipAttributes(element, out);
  ReadBoolAttribute(element, "bEnabled", out.mbEnabled, true);
  ReadBoolAttribute(element, "bNoMaskCollision", out.mbNoMaskCollision, false);
  ReadStringAttribute(element, "def", out.mDef);
  ReadStringAttribute(element, "type", out.mType);
}

void ReadHoItemAttributes(const XMLElement& element, HoItemAttributes& out) {
  ReadImageAttributes(element, out);
  ReadStringAttribute(element, "PickUpSnd", out.mPickUpSnd);
  ReadStringAttribute(element, "HoList", out.mHoList);
  ReadStringAttribute(element, "UnhiddenImg", out.mUnhiddenImg);
  ReadStringAttribute(element, "InvNameID", out.mInvNameID);
  ReadStringAttribute(element, "HintID", out.mHintID);
  // The default is false here, whereas ReadItemAttributes takes a missing "bEnabled" as true.
  ReadBoolAttribute(element, "bEnabled", out.mbEnabled, false);
}

KitVector2 GetScreenAlignOffset(const ClipAttributes& attributes) {
  ILogicalScreen* const screen = GetLogicalScreen();
  // Without an application the logical screen keeps its size at creation.
  const float width = screen ? static_cast<float>(screen->GetWidth()) : 1024.0f;
  const float height = screen ? static_cast<float>(screen->GetHeight()) : 768.0f;
  // On a 1024 by 768 screen, centre and bottom give (512, 768); left and top give (0, 0).
  return {width * ScreenFactor(attributes.mScreenAlign),
          height * ScreenFactor(attributes.mScreenVAlign)};
}

void ApplyClipPlacement(TTransform& transform, const ClipAttributes& attributes) {
  // The flip is a factor of its own ahead of the scale, so bFlipH with scaleX 2 amounts to -2
  // across.
  transform.MultiplyScale({attributes.mbFlipH ? -1.0f : 1.0f, attributes.mbFlipV ? -1.0f : 1.0f});
  transform.MultiplyScale({attributes.mScaleX, attributes.mScaleY});
  transform.RotateDegrees(attributes.mRotate);
  const KitVector2 screen = GetScreenAlignOffset(attributes);
  // The translation counts from the aligned point of the screen: transx -20 with a right alignment
  // on a 1024 wide screen moves by 1004.
  transform.Move({attributes.mTransX + screen.x, attributes.mTransY + screen.y});
}

KitVector2 GetContentAlignOffset(const ImageAttributes& attributes, float w, float h) {
  // Content 100 wide at scaleX 2 shifts by 2 * 0.5 * 100 = 100 when aligned left and by -100 when
  // aligned right. The flips and the rotation take no part in this offset.
  return {attributes.mScaleX * 0.5f * (AlignFactor(attributes.mAlign) * w),
          attributes.mScaleY * 0.5f * (AlignFactor(attributes.mVAlign) * h)};
}

KitVector2 GetContentAlignOffset(const ImageAttributes& attributes, Image& image) {
  return GetContentAlignOffset(attributes, image.GetCelWidth(), image.GetCelHeight());
}

}  // namespace Kit
