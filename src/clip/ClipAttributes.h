#pragma once

#include <cstdint>
#include <string>

#include "app/core/KitVector2.h"

namespace Kit {

class Image;
class TTransform;
class XMLElement;

// Screen and content alignments as the attribute readers store them.
enum EAlign : int { ALIGN_CENTER = 0, ALIGN_LEFT_TOP = 1, ALIGN_RIGHT_BOTTOM = 2 };

// The attributes every clip-making element reads.
struct ClipAttributes {
  float mScale = 1.0f;
  float mScaleX = 1.0f;
  float mScaleY = 1.0f;
  float mRotate = 0.0f;
  float mTransX = 0.0f;
  float mTransY = 0.0f;
  bool mbFlipH = false;
  bool mbFlipV = false;
  bool mbDrawCenter = false;
  bool mbVisible = true;
  std::int32_t mCenterColor = static_cast<std::int32_t>(0xff000000u);
  std::int32_t mColor = -1;
  bool mbDrawAbsolute = false;
  bool mbAbsoluteSize = false;
  std::uint32_t mGroup = 0xffffffffu;
  int mScreenAlign = ALIGN_LEFT_TOP;
  int mScreenVAlign = ALIGN_LEFT_TOP;
  std::string mId;
  std::string mName;
};

// The clip set, then what elements that show an image read.
struct ImageAttributes : ClipAttributes {
  int mAlign = ALIGN_CENTER;
  int mVAlign = ALIGN_CENTER;
  bool mbCell = false;
  bool mbRow = false;
  bool mbPaused = false;
  bool mbReversedAnim = false;
  bool mbFiltering = true;
  bool mbUseAlpha = true;
  bool mbAdditive = false;
  // "color" read again: whether it was given and converted, and its value
  // (0xffffffff when not).
  bool mbHasColor = false;
  std::int32_t mImageColor = -1;
  int miStartFrame = 0;
  float mfUPan = 0.0f;
  float mfVPan = 0.0f;
  float mHeight = 0.0f;
  float mWidth = 0.0f;
  std::string mPath;
};

void ReadClipAttributes(const XMLElement& element, ClipAttributes& out);
void ReadImageAttributes(const XMLElement& element, ImageAttributes& out);
// "bAdditive", then "Additive" with that value as its default.
bool ReadAdditiveAttributes(const XMLElement& element);

// Flips, scale, rotation, then the position plus the screen offset.
void ApplyClipPlacement(TTransform& transform, const ClipAttributes& attributes);
// Half or all of the application's screen size for centre and right/bottom.
KitVector2 GetScreenAlignOffset(const ClipAttributes& attributes);
// Moves a content of size w by h by half its size per "align"/"valign",
// times the element's scale.
KitVector2 GetContentAlignOffset(const ImageAttributes& attributes, float w, float h);
// The same for one cel of the image.
KitVector2 GetContentAlignOffset(const ImageAttributes& attributes, Image& image);

}  // namespace Kit
