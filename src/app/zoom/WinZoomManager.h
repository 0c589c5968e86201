/*
 * Keeps one view of the game world consistent across window, unrotated, world and canvas
 * coordinates. Callers change the zoom, centre or window size and then call Refresh, which brings
 * the rectangles and transforms behind the getters up to date. ZoomTo only starts a pan, and
 * Update must be called with the elapsed seconds to carry it out. The mouse setters each take one
 * position and derive the other three from it.
 */
#pragma once

#include "app/core/IZoomManager.h"
#include "clip/transform/KitTransform2D.h"

namespace Kit {

// The zoom manager of this game: a 1024 by 768 logical screen shown in a
// window of any size, letterboxed or cropped to the window's shape, with
// zoom between an outer and an inner view rectangle and panning within the
// outer one.
class WinZoomManager : public IZoomManager {
 public:
  WinZoomManager();

  void ResetView() override;
  void Shutdown() override;
  ZoomGameSize GetGameSize() const override;
  ZoomView GetDefaultView() const override;

  void Init(int gameWidth, int gameHeight) override;
  void SetWindowSize(int width, int height, bool expand) override;
  void SetView(const ZoomView& view) override;
  void SetZoom(double zoom) override;
  KitVector2 SetCenter(float x, float y) override;
  void Refresh() override;
  void ZoomTo(float x, float y, float seconds) override;
  void Update(float seconds) override;

  double GetZoom() const override { return mZoom; }
  KitVector2 GetCenter() const override { return KitVector2(mCenterX, mCenterY); }
  TRect<double> GetSourceRect() const override { return mSourceRect; }
  // When nothing was cut the viewport is already the full destination.
  TRect<double> GetDestRect() const override { return mClipped ? mDestRect : mViewport; }
  TRect<double> GetRotatedDestRect() const override { return mRotatedDestRect; }
  const KitTransform2D* GetTransform() const override { return &mCanvasToWorld; }
  KitVector2 GetMousePos() const override { return mMouseWorld; }
  KitVector2 GetMouseCanvasPos() const override { return mMouseCanvas; }
  KitVector2 GetMouseWindowPos() const override { return mMouseWindow; }
  KitVector2 GetMouseUnrotatedPos() const override { return mMouseUnrotated; }

  KitVector2 WindowToUnrotated(float x, float y) const override;
  KitVector2 UnrotatedToWindow(float x, float y) const override;
  KitVector2 WindowToWorld(float x, float y) const override;
  KitVector2 WorldToCanvas(float x, float y) const override;
  KitVector2 WorldPointToCanvas(const KitVector2& point) const override;
  void ClipWorldToCanvas(TTransform& clip) const override;
  void ClipCanvasToWorld(TTransform& clip) const override;
  void SetMouseWindowPos(float x, float y) override;
  void SetMouseWorldPos(float x, float y) override;

  // The world-to-canvas transform, the inverse of GetTransform.
  const KitTransform2D& GetWorldToCanvas() const { return mWorldToCanvas; }
  const TRect<double>& GetViewRect() const { return mViewRect; }

 private:
  // A default-constructed value means that no pan is running; StepAnimation assigns one to finish.
  struct PanAnimation {
    bool mActive = false;
    float mStartX = 0.0f;
    float mStartY = 0.0f;
    float mTargetX = 0.0f;
    float mTargetY = 0.0f;
    float mStartZoom = 0.0f;
    float mTargetZoom = 0.0f;
    float mDuration = 0.0f;
    float mElapsed = 0.0f;
  };

  void SizeViewFromZoom();
  void ComputeViewport();
  void ClipToGameArea();
  void RotateDestination();
  void RebuildTransforms();
  void StepAnimation(float seconds);
  KitVector2 WorldToUnrotated(float x, float y) const;
  KitVector2 UnrotatedToCanvas(const KitVector2& u) const;

  // The sizes are -1 until Init and SetWindowSize have been called.
  int mGameWidth = -1;
  int mGameHeight = -1;
  int mWindowWidth = -1;
  int mWindowHeight = -1;
  // Starts true so that the first Refresh fits the view and computes the viewport.
  bool mDirty = true;
  // Limits for panning, in world units.
  float mBoundsLeft = 0.0f;
  float mBoundsTop = 0.0f;
  float mBoundsRight = 0.0f;
  float mBoundsBottom = 0.0f;
  float mCenterX = 0.0f;
  float mCenterY = 0.0f;
  double mZoom = 1.0;
  // The fitted views at zoom 0 and, on the next line, at zoom 1.
  TRect<double> mZoomOutRect;
  TRect<double> mZoomInRect;
  // The visible part of the world, which may reach past the game area when the view was widened.
  TRect<double> mViewRect;
  TRect<double> mSourceRect;
  // Where the whole view goes in the window, before anything outside the game area is cut off.
  TRect<double> mViewport;
  bool mClipped = false;
  TRect<double> mDestRect;
  TRect<double> mRotatedDestRect;
  KitVector2 mMouseUnrotated;
  KitVector2 mMouseWindow;
  KitVector2 mMouseWorld;
  KitVector2 mMouseCanvas;
  bool mTransformsEnabled = false;
  KitTransform2D mCanvasToWorld;
  KitTransform2D mWorldToCanvas;
  double mContentScale = 1.0;
  int mRotation = 0;
  bool mLocked = false;
  // The view as requested, before fitting, so that each new window size starts from it and not
  // from an already cropped result.
  ZoomView mView;
  bool mExpand = false;
  PanAnimation mAnimation;
};

}  // namespace Kit
