#pragma once

#include "app/core/KitVector2.h"
#include "app/core/TRect.h"
#include "app/core/ZoomView.h"

namespace Kit {

struct KitTransform2D;
class TTransform;

// The mappings between window pixels, game (world) coordinates and canvas
// units (0..1024 by 0..768 across the visible game picture), and the source
// and destination rectangles the frame is presented with. Lower layers see
// only this interface; the application supplies the implementation.
class IZoomManager {
 public:
  virtual ~IZoomManager() = default;

  // SetView with the default view, then Refresh.
  virtual void ResetView() = 0;
  virtual void Shutdown() = 0;
  virtual ZoomGameSize GetGameSize() const = 0;
  virtual ZoomView GetDefaultView() const = 0;

  virtual void Init(int gameWidth, int gameHeight) = 0;
  virtual void SetWindowSize(int width, int height, bool expand) = 0;
  virtual void SetView(const ZoomView& view) = 0;
  virtual void SetZoom(double zoom) = 0;
  // Answers the centre it set, clamped to the bounds.
  virtual KitVector2 SetCenter(float x, float y) = 0;
  virtual void Refresh() = 0;
  // Pans to (x, y) over the given time, keeping the zoom factor.
  virtual void ZoomTo(float x, float y, float seconds) = 0;
  virtual void Update(float seconds) = 0;

  virtual double GetZoom() const = 0;
  virtual KitVector2 GetCenter() const = 0;
  virtual TRect<double> GetSourceRect() const = 0;
  virtual TRect<double> GetDestRect() const = 0;
  virtual TRect<double> GetRotatedDestRect() const = 0;
  virtual const KitTransform2D* GetTransform() const = 0;
  virtual KitVector2 GetMousePos() const = 0;
  virtual KitVector2 GetMouseCanvasPos() const = 0;
  virtual KitVector2 GetMouseWindowPos() const = 0;
  virtual KitVector2 GetMouseUnrotatedPos() const = 0;

  virtual KitVector2 WindowToUnrotated(float x, float y) const = 0;
  virtual KitVector2 UnrotatedToWindow(float x, float y) const = 0;
  virtual KitVector2 WindowToWorld(float x, float y) const = 0;
  virtual KitVector2 WorldToCanvas(float x, float y) const = 0;
  virtual KitVector2 WorldPointToCanvas(const KitVector2& point) const = 0;
  virtual void ClipWorldToCanvas(TTransform& clip) const = 0;
  virtual void ClipCanvasToWorld(TTransform& clip) const = 0;
  virtual void SetMouseWindowPos(float x, float y) = 0;
  virtual void SetMouseWorldPos(float x, float y) = 0;
};

}  // namespace Kit
