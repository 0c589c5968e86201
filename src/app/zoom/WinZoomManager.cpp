/*
 * Turns a zoom and a centre into the rectangles and transforms that show part of the game world in
 * a window. Init and SetWindowSize must supply the sizes first, because fitting and scaling divide
 * by them. SetView then fits the outer and inner views to the window's shape, and SetZoom and
 * SetCenter choose a place between and within them. These setters leave the source and destination
 * rectangles stale until Refresh sizes the view, clips it, rotates it and rebuilds the transforms,
 * in that order. Point conversions read what the last Refresh left.
 */
#include "app/zoom/WinZoomManager.h"

#include "app/core/FloatHelpers.h"
#include "clip/transform/TTransform.h"

#include <algorithm>

namespace Kit {

namespace {

constexpr int kLogicalWidth = 1024;
constexpr int kLogicalHeight = 768;
constexpr double kTolerance = 0.001;

const TRect<double> kUnsetRect(0.0, 0.0, -1.0, -1.0);

// Cuts one axis of the view to the game area 0..limit: the part of the view
// past either end leaves the source span and, scaled by the view's zoom,
// the destination span. True when anything was cut.
bool ClipSpan(double viewStart, double viewSize, double limit, double scale, double& srcStart,
              double& srcSize, double& destStart, double& destSize) {
  bool clipped = false;
  const double end = viewStart + viewSize;
  // The tolerance keeps a rounding error at the edge from counting as a cut. With a view from
  // -128, 1280 wide, a limit of 1024 and a scale of 1.5, this end loses 128 units and 192 pixels.
  if (end > limit + kTolerance) {
    const double excess = end - limit;
    srcSize -= excess;
    destSize -= excess * scale;
    clipped = true;
  }
  if (viewStart < -kTolerance) {
    const double excess = -viewStart;
    // Continuing that example, the source becomes 0 to 1024, and the destination moves in by 192
    // pixels and ends 1536 wide out of 1920.
    srcStart = 0.0;
    srcSize -= excess;
    destStart += excess * scale;
    destSize -= excess * scale;
    clipped = true;
  }
  return clipped;
}

}  // namespace

WinZoomManager::WinZoomManager()
    : mZoomOutRect(kUnsetRect),
      mZoomInRect(kUnsetRect),
      mViewRect(kUnsetRect),
      mSourceRect(kUnsetRect),
      mViewport(kUnsetRect),
      mDestRect(kUnsetRect),
      mRotatedDestRect(kUnsetRect) {}

// Transforms stay identity until this has run once. The window size must already be set, since
// SetView divides by the height.
void WinZoomManager::ResetView() {
  mTransformsEnabled = true;
  mContentScale = 1.0;
  SetView(GetDefaultView());
  Refresh();
}

void WinZoomManager::Shutdown() {}

ZoomGameSize WinZoomManager::GetGameSize() const {
  return ZoomGameSize{kLogicalWidth, kLogicalHeight};
}

ZoomView WinZoomManager::GetDefaultView() const {
  const TRect<double> screen(0.0, 0.0, kLogicalWidth, kLogicalHeight);
  return ZoomView{screen, screen};
}

// The bounds set here last only until SetView replaces them with the view's outer rectangle, while
// the game size goes on being used for clipping and canvas scaling.
void WinZoomManager::Init(int gameWidth, int gameHeight) {
  mGameWidth = gameWidth;
  mGameHeight = gameHeight;
  mBoundsLeft = 0.0f;
  mBoundsTop = 0.0f;
  mBoundsRight = static_cast<float>(gameWidth);
  mBoundsBottom = static_cast<float>(gameHeight);
}

// Only records the size. Nothing is fitted to it until the next Refresh sees mDirty.
void WinZoomManager::SetWindowSize(int width, int height, bool expand) {
  mWindowWidth = width;
  mWindowHeight = height;
  mExpand = expand;
  mDirty = true;
}

void WinZoomManager::SetView(const ZoomView& view) {
  mView = view;
  // The lock has to go first, or SetZoom and SetCenter below would return without doing anything.
  mLocked = false;
  const float aspect =
      static_cast<float>(static_cast<double>(mWindowWidth) / static_cast<double>(mWindowHeight));
  TRect<double> outer = view.mOuter;
  TRect<double> inner;
  if (mExpand) {
    // Full screen: widen or heighten to the screen's shape; what lies beyond
    // the game area becomes bars through clipping.
    FitRectToAspect(outer, aspect, true);
    // With both ends equal, zooming in full screen leaves the size of the view unchanged.
    inner = outer;
  } else {
    // In a window: crop to the window's shape, to be panned within bounds.
    FitRectToAspect(outer, aspect, false);
    inner = view.mInner;
    FitRectToAspect(inner, aspect, false);
  }
  mZoomOutRect = outer;
  mViewRect = outer;
  mZoomInRect = inner;

  // The limits come from the view as requested, not as fitted. A view widened past them is
  // therefore centred by SetCenter instead of panned.
  const TRect<double>& bounds = view.mOuter;
  mBoundsLeft = static_cast<float>(bounds.x);
  mBoundsTop = static_cast<float>(bounds.y);
  mBoundsRight = static_cast<float>(bounds.x + bounds.w);
  mBoundsBottom = static_cast<float>(bounds.y + bounds.h);

  // Zoom 0 shows the outer view. It is set before the centre because SetCenter clamps by the
  // current size of the view.
  SetZoom(0.0);
  SetCenter(static_cast<float>(bounds.x + bounds.w * 0.5),
            static_cast<float>(bounds.y + bounds.h * 0.5));
}

void WinZoomManager::SizeViewFromZoom() {
  // Zoom blends linearly between the two sizes: with an outer width of 1024, an inner width of 512
  // and zoom 0.5, the view is 768 wide, and around centre 512 it starts at 128.
  mViewRect.w = mZoomOutRect.w + mZoom * (mZoomInRect.w - mZoomOutRect.w);
  mViewRect.h = mZoomOutRect.h + mZoom * (mZoomInRect.h - mZoomOutRect.h);
  mViewRect.x = mCenterX - mViewRect.w * 0.5;
  mViewRect.y = mCenterY - mViewRect.h * 0.5;
}

void WinZoomManager::SetZoom(double zoom) {
  if (mLocked) {
    return;
  }
  mZoom = std::clamp(zoom, 0.0, 1.0);
  SizeViewFromZoom();
  // A larger view leaves less room to pan, so the old centre is clamped again. The position in
  // mViewRect follows only when Refresh sizes the view once more.
  SetCenter(mCenterX, mCenterY);
}

// Keeps the view inside the bounds and returns the centre actually taken. With bounds 0 to 1024
// and a view 768 wide, x is held between 384 and 640; a view as wide as the bounds or wider sits
// at their middle.
KitVector2 WinZoomManager::SetCenter(float x, float y) {
  if (mLocked) {
    return GetCenter();
  }
  const float halfWidth = static_cast<float>(mViewRect.w * 0.5);
  if (mBoundsRight - mBoundsLeft > mViewRect.w) {
    x = std::min(std::max(x, mBoundsLeft + halfWidth), mBoundsRight - halfWidth);
  } else {
    x = (mBoundsLeft + mBoundsRight) * 0.5f;
  }
  const float halfHeight = static_cast<float>(mViewRect.h * 0.5);
  if (mBoundsBottom - mBoundsTop > mViewRect.h) {
    y = std::min(std::max(y, mBoundsTop + halfHeight), mBoundsBottom - halfHeight);
  } else {
    y = (mBoundsTop + mBoundsBottom) * 0.5f;
  }
  mCenterX = x;
  mCenterY = y;
  return GetCenter();
}

void WinZoomManager::Refresh() {
  const bool dirty = mDirty;
  if (dirty) {
    // A new window size fits the view again, which resets zoom and centre.
    SetView(mView);
  }
  SizeViewFromZoom();
  if (dirty) {
    // Runs after the view is sized, because it reads the new shape. A plain pan or zoom keeps the
    // earlier viewport.
    ComputeViewport();
  }
  mDirty = false;
  ClipToGameArea();
  RotateDestination();
  RebuildTransforms();
}

void WinZoomManager::ComputeViewport() {
  const double ww = mWindowWidth;
  const double wh = mWindowHeight;
  const double windowAspect = ww / wh;
  const double viewAspect = mViewRect.w / mViewRect.h;
  // Fits the view's shape into the window: a 4:3 view in a 1920 by 1080 window gets 1440 pixels
  // across, starting at 240. Shapes within the tolerance fill the window, which avoids hairline
  // bars.
  if (viewAspect + kTolerance < windowAspect) {
    mViewport = TRect<double>((ww - wh * viewAspect) / 2.0, 0.0, wh * viewAspect, wh);
  } else if (viewAspect - kTolerance > windowAspect) {
    mViewport = TRect<double>(0.0, (wh - ww / viewAspect) / 2.0, ww, ww / viewAspect);
  } else {
    mViewport = TRect<double>(0.0, 0.0, ww, wh);
  }
}

void WinZoomManager::ClipToGameArea() {
  // Both start again from the uncut rectangles, since ClipSpan subtracts in place and cuts would
  // otherwise add up from one Refresh to the next.
  mDestRect = mViewport;
  mSourceRect = mViewRect;

  const bool clippedX = ClipSpan(mViewRect.x, mViewRect.w, mGameWidth, mViewport.w / mViewRect.w,
                                 mSourceRect.x, mSourceRect.w, mDestRect.x, mDestRect.w);
  const bool clippedY = ClipSpan(mViewRect.y, mViewRect.h, mGameHeight, mViewport.h / mViewRect.h,
                                 mSourceRect.y, mSourceRect.h, mDestRect.y, mDestRect.h);
  mClipped = clippedX || clippedY;

  // Applied after clipping, which works in game units, and to the source alone.
  if (mContentScale != 1.0) {
    mSourceRect.x *= mContentScale;
    mSourceRect.y *= mContentScale;
    mSourceRect.w *= mContentScale;
    mSourceRect.h *= mContentScale;
  }
}

void WinZoomManager::RotateDestination() {
  const double ww = mWindowWidth;
  const double wh = mWindowHeight;
  const TRect<double>& d = mDestRect;
  switch (mRotation) {
    case 0:
      mRotatedDestRect = d;
      break;
    case 90:
      mRotatedDestRect = TRect<double>(wh - d.y - d.h, ww - d.x - d.w, d.h, d.w);
      break;
    case 180:
      mRotatedDestRect = TRect<double>(ww - d.x - d.w, wh - d.y - d.h, d.w, d.h);
      break;
    case 270:
      mRotatedDestRect = TRect<double>(d.y, d.x, d.h, d.w);
      break;
    // Any other angle leaves the previous rectangle in place.
    default:
      break;
  }
}

void WinZoomManager::RebuildTransforms() {
  mCanvasToWorld.SetIdentity();
  mWorldToCanvas.SetIdentity();
  if (!mTransformsEnabled) {
    return;
  }
  mCanvasToWorld.Scale(static_cast<float>(mViewRect.w / mGameWidth),
                       static_cast<float>(mViewRect.h / mGameHeight));
  mCanvasToWorld.Translate(static_cast<float>(mViewRect.x), static_cast<float>(mViewRect.y));
  // The inverse is derived from the finished transform, so the two must be rebuilt together.
  mWorldToCanvas = mCanvasToWorld;
  mWorldToCanvas.Invert();
}

// Start and target zoom are both the current one, so this only pans. Update does the moving, and a
// second call replaces a running pan, starting from wherever the centre is now.
void WinZoomManager::ZoomTo(float x, float y, float seconds) {
  mAnimation.mStartX = mCenterX;
  mAnimation.mStartY = mCenterY;
  mAnimation.mTargetX = x;
  mAnimation.mTargetY = y;
  mAnimation.mStartZoom = static_cast<float>(mZoom);
  mAnimation.mTargetZoom = static_cast<float>(mZoom);
  mAnimation.mDuration = seconds;
  mAnimation.mElapsed = 0.0f;
  mAnimation.mActive = true;
}

void WinZoomManager::Update(float seconds) {
  if (!mAnimation.mActive) {
    return;
  }
  // The animation moves the view even while it is locked.
  const bool locked = mLocked;
  mLocked = false;
  StepAnimation(seconds);
  // Put back last, because a Refresh during the step may go through SetView, which clears the
  // lock.
  mLocked = locked;
}

void WinZoomManager::StepAnimation(float seconds) {
  PanAnimation& a = mAnimation;
  a.mElapsed += seconds;
  // Testing for the end first also means that a duration of zero jumps to the target and never
  // reaches the division below.
  if (a.mDuration <= a.mElapsed) {
    // The copy keeps the target, which the reset on the next line wipes.
    const PanAnimation finished = a;
    a = PanAnimation();
    SetZoom(finished.mTargetZoom);
    SetCenter(finished.mTargetX, finished.mTargetY);
    Refresh();
    return;
  }
  // Half a second into a two-second pan gives 0.25, so going from 100 to 500 puts the centre at
  // 200, subject to the clamp in SetCenter.
  const float f = a.mElapsed / a.mDuration;
  SetZoom(a.mStartZoom + (a.mTargetZoom - a.mStartZoom) * f);
  SetCenter(a.mStartX + f * (a.mTargetX - a.mStartX), a.mStartY + f * (a.mTargetY - a.mStartY));
  Refresh();
}

// Exact inverse of UnrotatedToWindow for the four angles. At 90 with a width of 800, (10, 20)
// becomes (780, 10), and the other method turns that back into (10, 20).
KitVector2 WinZoomManager::WindowToUnrotated(float x, float y) const {
  const float ww = static_cast<float>(mWindowWidth);
  const float wh = static_cast<float>(mWindowHeight);
  switch (mRotation) {
    case 0:
      return KitVector2(x, y);
    case 90:
      return KitVector2(ww - y, x);
    case 180:
      return KitVector2(ww - x, wh - y);
    case 270:
      return KitVector2(y, wh - x);
    default:
      return KitVector2(0.0f, 0.0f);
  }
}

KitVector2 WinZoomManager::UnrotatedToWindow(float x, float y) const {
  const float ww = static_cast<float>(mWindowWidth);
  const float wh = static_cast<float>(mWindowHeight);
  switch (mRotation) {
    case 0:
      return KitVector2(x, y);
    case 90:
      return KitVector2(y, ww - x);
    case 180:
      return KitVector2(ww - x, wh - y);
    case 270:
      return KitVector2(wh - y, x);
    default:
      return KitVector2(0.0f, 0.0f);
  }
}

// Expects a point whose rotation is already undone, as SetMouseWindowPos passes it. It uses the
// uncut viewport and view, so a point on a bar lands outside the game area.
KitVector2 WinZoomManager::WindowToWorld(float x, float y) const {
  const float wx = static_cast<float>((x - mViewport.x) / mViewport.w * mViewRect.w) +
                   static_cast<float>(mViewRect.x);
  const float wy = static_cast<float>((y - mViewport.y) / mViewport.h * mViewRect.h) +
                   static_cast<float>(mViewRect.y);
  return KitVector2(wx, wy);
}

KitVector2 WinZoomManager::WorldToUnrotated(float x, float y) const {
  const float ux = static_cast<float>(
      (x - mViewRect.x) / static_cast<float>(mViewRect.w) * mViewport.w + mViewport.x);
  const float uy = static_cast<float>(
      (y - mViewRect.y) / static_cast<float>(mViewRect.h) * mViewport.h + mViewport.y);
  return KitVector2(ux, uy);
}

// Measures against the clipped destination, so canvas 0 is the left edge of the visible picture:
// with a destination 1536 wide from 192 and a game width of 1024, 960 becomes 512.
KitVector2 WinZoomManager::UnrotatedToCanvas(const KitVector2& u) const {
  return KitVector2(static_cast<float>((u.x - mDestRect.x) / mDestRect.w * mGameWidth),
                    static_cast<float>((u.y - mDestRect.y) / mDestRect.h * mGameHeight));
}

KitVector2 WinZoomManager::WorldToCanvas(float x, float y) const {
  return UnrotatedToCanvas(WorldToUnrotated(x, y));
}

KitVector2 WinZoomManager::WorldPointToCanvas(const KitVector2& point) const {
  return WorldToCanvas(point.x, point.y);
}

void WinZoomManager::ClipWorldToCanvas(TTransform& clip) const {
  const KitVector2 p = clip.GetPosition();
  clip.SetPositionPoint(WorldToCanvas(p.x, p.y));
}

void WinZoomManager::ClipCanvasToWorld(TTransform& clip) const {
  const KitVector2 p = clip.GetPosition();
  // Undoes UnrotatedToCanvas by hand, and WindowToWorld then does the rest. Only the clip's
  // position changes.
  const float wx = static_cast<float>(p.x / mGameWidth * mDestRect.w + mDestRect.x);
  const float wy = static_cast<float>(p.y / mGameHeight * mDestRect.h + mDestRect.y);
  clip.SetPositionPoint(WindowToWorld(wx, wy));
}

// The unrotated point comes first, as the world and canvas points derive from it. None of them is
// recomputed by Refresh, so they hold until the mouse position is set again.
void WinZoomManager::SetMouseWindowPos(float x, float y) {
  mMouseWindow = KitVector2(x, y);
  mMouseUnrotated = WindowToUnrotated(x, y);
  mMouseWorld = WindowToWorld(mMouseUnrotated.x, mMouseUnrotated.y);
  mMouseCanvas = UnrotatedToCanvas(mMouseUnrotated);
}

void WinZoomManager::SetMouseWorldPos(float x, float y) {
  mMouseWorld = KitVector2(x, y);
  mMouseUnrotated = WorldToUnrotated(x, y);
  mMouseWindow = UnrotatedToWindow(mMouseUnrotated.x, mMouseUnrotated.y);
  mMouseCanvas = UnrotatedToCanvas(mMouseUnrotated);
}

}  // namespace Kit
