#include "clip/ClipAttributes.h"

#include <cstring>

#include "Renderer/Image.h"
#include "app/core/IApplication.h"
#include "app/core/System.h"
#include "app/core/XMLElement.h"
#include "clip/SceneReaders.h"
#include "clip/transform/TTransform.h"

namespace Kit {

namespace {

// The exact word for centre, the exact word for the far side, else the
// near side (left, top).
int ReadScreenAlign(const XMLElement& element, const char* name, const char* farWord) {
  std::string text;
  ReadStringAttribute(element, name, text);
  if (text == "center") return ALIGN_CENTER;
  if (text == farWord) return ALIGN_RIGHT_BOTTOM;
  return ALIGN_LEFT_TOP;
}

// The exact near word, the exact far word, else centre.
int ReadContentAlign(const XMLElement& element, const char* name, const char* nearWord,
                     const char* farWord) {
  std::string text;
  ReadStringAttribute(element, name, text);
  if (text == nearWord) return ALIGN_LEFT_TOP;
  if (text == farWord) return ALIGN_RIGHT_BOTTOM;
  return ALIGN_CENTER;
}

float AlignFactor(int align) {
  if (align == ALIGN_LEFT_TOP) return 1.0f;
  if (align == ALIGN_RIGHT_BOTTOM) return -1.0f;
  return 0.0f;
}

float ScreenFactor(int align) {
  if (align == ALIGN_CENTER) return 0.5f;
  if (align == ALIGN_RIGHT_BOTTOM) return 1.0f;
  return 0.0f;
}

}  // namespace

void ReadClipAttributes(const XMLElement& element, ClipAttributes& out) {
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
  out.mbHasColor = ReadIntAttribute(element, "color", out.mImageColor, -1);
  if (!out.mbHasColor) out.mImageColor = -1;
  ReadIntAttribute(element, "iStartFrame", out.miStartFrame, 0);
  ReadFloatAttribute(element, "fUPan", out.mfUPan, 0.0f);
  ReadFloatAttribute(element, "fVPan", out.mfVPan, 0.0f);
  ReadFloatAttribute(element, "height", out.mHeight, 0.0f);
  ReadFloatAttribute(element, "width", out.mWidth, 0.0f);
  ReadStringAttribute(element, "Path", out.mPath);
}

KitVector2 GetScreenAlignOffset(const ClipAttributes& attributes) {
  const std::shared_ptr<IApplication> app = System::GetApplication();
  // Without an application the logical screen keeps its size at creation.
  const float width = app ? static_cast<float>(app->GetWidth()) : 1024.0f;
  const float height = app ? static_cast<float>(app->GetHeight()) : 768.0f;
  return {width * ScreenFactor(attributes.mScreenAlign),
          height * ScreenFactor(attributes.mScreenVAlign)};
}

void ApplyClipPlacement(TTransform& transform, const ClipAttributes& attributes) {
  transform.MultiplyScale({attributes.mbFlipH ? -1.0f : 1.0f, attributes.mbFlipV ? -1.0f : 1.0f});
  transform.MultiplyScale({attributes.mScaleX, attributes.mScaleY});
  transform.RotateDegrees(attributes.mRotate);
  const KitVector2 screen = GetScreenAlignOffset(attributes);
  transform.Move({attributes.mTransX + screen.x, attributes.mTransY + screen.y});
}

KitVector2 GetContentAlignOffset(const ImageAttributes& attributes, float w, float h) {
  return {attributes.mScaleX * 0.5f * (AlignFactor(attributes.mAlign) * w),
          attributes.mScaleY * 0.5f * (AlignFactor(attributes.mVAlign) * h)};
}

KitVector2 GetContentAlignOffset(const ImageAttributes& attributes, Image& image) {
  return GetContentAlignOffset(attributes, image.GetCelWidth(), image.GetCelHeight());
}

}  // namespace Kit
