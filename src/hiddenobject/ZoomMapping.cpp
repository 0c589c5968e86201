/*
 * Hands positions to the system's zoom manager, looked up anew on each call, for conversion
 * between window and game coordinates; with no manager the transform stays as it came, so
 * WindowToGame returns its input.
 */
#include "hiddenobject/ZoomMapping.h"

#include "clip/transform/TTransform.h"
#include "app/core/IZoomManager.h"
#include "app/core/System.h"

namespace Kit {

void ClipPositionToGame(TTransform& transform) {
  if (const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager()) {
    zoom->ClipCanvasToWorld(transform);
  }
}

void ClipToScreen(TTransform& transform) {
  if (const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager()) {
    zoom->ClipWorldToCanvas(transform);
  }
}

KitVector2 WindowToGame(const float x, const float y) {
  TTransform point;
  point.SetPosition(x, y);
  ClipPositionToGame(point);
  return point.GetPosition();
}

}  // namespace Kit
