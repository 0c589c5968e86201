/*
 * Reduces a screen point to a whole-pixel offset from a picture's centre and tests it against the
 * rectangle of one cel, so transparent pixels inside the rectangle count as hits.
 */
#include "hotel/building/ClipImageHitTest.h"

#include "animation/TImageExRenderable.h"
#include "clip/ClipBase.h"
#include "menu/ClipAnimationHelpers.h"

#include <cmath>

bool HitTestClipImage(const int x, const int y, const std::shared_ptr<Kit::ClipBase>& clip) {
  const std::shared_ptr<Kit::ClipBase> image = Kit::FindImageClip(clip, false);
  if (!image) return false;
  // Where the picture shows on the screen, whatever its parents.
  const Kit::KitVector2 at = image->GetWorldPosition();
  return IsPointInImage(x - static_cast<int>(std::trunc(at.x)),
                        y - static_cast<int>(std::trunc(at.y)), image);
}

bool IsPointInImage(const int dx, const int dy, const std::shared_ptr<Kit::ClipBase>& clip) {
  const auto image =
      clip ? std::dynamic_pointer_cast<Kit::TImageExRenderable>(clip->GetContent()) : nullptr;
  if (!image) return false;
  const int w = image->GetCelWidthPx();
  const int h = image->GetCelHeightPx();
  // Moves the origin from the centre to the left and top edges. A cel 5 wide shifts by 2 and
  // accepts dx from -2 to 2; one 4 wide accepts -2 to 1.
  const int ix = dx + static_cast<int>(std::trunc(static_cast<float>(w) * 0.5f));
  const int iy = dy + static_cast<int>(std::trunc(static_cast<float>(h) * 0.5f));
  return ix >= 0 && ix < w && iy >= 0 && iy < h;
}
