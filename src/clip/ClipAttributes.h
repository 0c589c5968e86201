#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// Rectangles: the size once more, 1 by 1 when not given.
struct FrameAttributes : ImageAttributes {
  float mFrameWidth = 1.0f;
  float mFrameHeight = 1.0f;
};

// Frames: image ids of the border and corner pieces.
struct BorderFrameAttributes : FrameAttributes {
  std::string mBorderIm;
  std::string mCornerIm;
};

struct TextAttributes : ImageAttributes {
  std::string msText;
  std::string msFont = "FONT_DEFAULT";
  int mWordWrap = 0;
};

struct ParticleAttributes : ImageAttributes {
  bool mbInfinite = false;
  bool mbMoveParticles = true;
  bool mbOptional = false;
  float mDelay = 0.0f;
};

// Paths: the points PXi/PYi for i below PointsCount whose both halves were
// given and converted.
struct PathAttributes : ImageAttributes {
  int mPointsCount = 20;
  float mfTime = 1.0f;
  std::vector<KitVector2> mPoints;
};

struct InfFaderAttributes : ImageAttributes {
  float mfFadeInTime = 1.0f;
  float mfFadeOutTime = 1.0f;
  float mfWaitTimeLow = 0.0f;
  float mfWaitTimeHigh = 0.0f;
  float mfMaxFade = 1.0f;
  float mfMinFade = 0.0f;
  float mfBeginTime = 0.0f;
  int mCycles = 0;
  bool mbFadeInFirst = true;
  bool mbLooping = true;
  bool mbFaderAdditive = false;
  std::int32_t mFaderColor = -1;
};

struct SinFaderAttributes : ImageAttributes {
  // One wave component: the "A", "B" and "C" values of its index.
  struct sWave {
    float mA, mB, mC;
  };
  float mfMaxFade = 1.0f;
  float mfMinFade = 0.0f;
  bool mbFaderAdditive = false;
  std::int32_t mFaderColor = -1;
  sWave mWaves[4] = {{1.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 2.0f}, {0, 0, 0}, {0, 0, 0}};
};

struct WaverAttributes : ClipAttributes {
  float mfWaveSpeedX = 0.0f;
  float mfWaveSpeedY = 0.0f;
  float mfWaveScaleX = 0.0f;
  float mfWaveScaleY = 0.0f;
  float mfXDampingScaleFact = 0.0f;
  float mfYDampingScaleFact = 0.0f;
  float mfRotDampingScaleFact = 0.0f;
  float mfRotateSpeed = 0.0f;
  float mfRotateScale = 0.0f;
  bool mbEnabled = true;
};

struct ScalerAttributes : ClipAttributes {
  float mfScaleSpeedX = 0.0f;
  float mfScaleSpeedY = 0.0f;
  float mfScaleX = 1.0f;
  float mfScaleY = 1.0f;
  float mfXDampingScaleFact = 0.0f;
  float mfYDampingScaleFact = 0.0f;
  bool mbEnabled = true;
};

struct RotatorAttributes : ClipAttributes {
  float mfRotationDampingFact = 0.0f;
  float mfRotationSpeed = 0.0f;
  float mfRotationMinSpeed = 0.0f;
  bool mbEnabled = true;
};

struct ItemAttributes : ClipAttributes {
  bool mbEnabled = true;
  bool mbNoMaskCollision = false;
  std::string mDef;
  std::string mType;
};

struct HoItemAttributes : ImageAttributes {
  std::string mPickUpSnd;
  std::string mHoList;
  std::string mUnhiddenImg;
  std::string mInvNameID;
  std::string mHintID;
  bool mbEnabled = false;
};

// Each reader reads its parent set first, then its own attributes; none
// fails. Absent or empty attributes give the defaults above.
void ReadClipAttributes(const XMLElement& element, ClipAttributes& out);
void ReadImageAttributes(const XMLElement& element, ImageAttributes& out);
void ReadFrameAttributes(const XMLElement& element, FrameAttributes& out);
void ReadBorderFrameAttributes(const XMLElement& element, BorderFrameAttributes& out);
void ReadTextAttributes(const XMLElement& element, TextAttributes& out);
void ReadParticleAttributes(const XMLElement& element, ParticleAttributes& out);
void ReadPathAttributes(const XMLElement& element, PathAttributes& out);
void ReadInfFaderAttributes(const XMLElement& element, InfFaderAttributes& out);
void ReadSinFaderAttributes(const XMLElement& element, SinFaderAttributes& out);
void ReadWaverAttributes(const XMLElement& element, WaverAttributes& out);
void ReadScalerAttributes(const XMLElement& element, ScalerAttributes& out);
void ReadRotatorAttributes(const XMLElement& element, RotatorAttributes& out);
void ReadItemAttributes(const XMLElement& element, ItemAttributes& out);
void ReadHoItemAttributes(const XMLElement& element, HoItemAttributes& out);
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
