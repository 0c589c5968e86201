/*
 * Builds a character's hit areas from clip pictures and tests points against them. SetHitClips
 * stores each area as an offset from the character clip, and HitTest adds the clip's present
 * position, so areas follow the character as it moves. DropPixelHitMaps switches the test from
 * pixel masks to plain rectangles, for which the stored sizes are enough.
 */
#include "hotel/characters/TCharacter.h"

#include "clip/ClipBase.h"
#include "menu/ClipAnimationHelpers.h"
#include "widgets/cImageHitMap.h"

#include <algorithm>
#include <limits>

bool TCharacter::SetHitClips(const std::vector<ClipPtr>& clips) {
  // Earlier areas go first, so they are lost even when the call returns false.
  ClearHitMaps();
  if (!mClip) return false;
  const Kit::KitVector2 origin = mClip->GetWorldPosition();
  float minX = std::numeric_limits<float>::max();
  float minY = std::numeric_limits<float>::max();
  float maxX = -std::numeric_limits<float>::max();
  float maxY = -std::numeric_limits<float>::max();
  for (const ClipPtr& clip : clips) {
    std::shared_ptr<Kit::cImageHitMap> mask = Kit::CreateHitMapFromClip(clip);
    // A clip without a mask is skipped and the others still count.
    if (!mask) continue;
    auto record = std::make_shared<THitMap>();
    const Kit::KitVector2 at = clip->GetWorldPosition();
    record->clip = clip;
    record->x = at.x - origin.x;
    record->y = at.y - origin.y;
    record->width = static_cast<std::int32_t>(mask->mWidth);
    record->height = static_cast<std::int32_t>(mask->mHeight);
    record->map = std::move(mask);
    minX = std::min(minX, -record->x);
    minY = std::min(minY, -record->y);
    maxX = std::max(maxX, -record->x + static_cast<float>(record->width));
    maxY = std::max(maxY, -record->y + static_cast<float>(record->height));
    mHitMaps.push_back(std::move(record));
  }
  if (mHitMaps.empty()) return false;
  mfHitWidth = maxX - minX;
  mfHitHeight = maxY - minY;
  return true;
}

void TCharacter::ClearHitMaps() {
  mHitMaps.clear();
  mfHitWidth = mfHitHeight = 0.0f;
}

void TCharacter::DropPixelHitMaps() {
  // The masks are already released once the flag is set. SetHitClips leaves the flag alone, so
  // areas built later are tested as rectangles too.
  if (mbRectangleHits) return;
  for (const std::shared_ptr<THitMap>& record : mHitMaps) record->map.reset();
  mbRectangleHits = true;
}

bool TCharacter::HitTest(const int x, const int y) const {
  if (!mClip) return false;
  const Kit::KitVector2 origin = mClip->GetWorldPosition();
  const int lx = x - static_cast<int>(origin.x);
  const int ly = y - static_cast<int>(origin.y);
  for (const std::shared_ptr<THitMap>& record : mHitMaps) {
    // An area's clip stands at the middle of the bottom edge of its picture.
    const int px = lx - static_cast<int>(record->x) + record->width / 2;
    const int py = ly - static_cast<int>(record->y) + record->height;
    // For a 40 by 60 picture at offset 0, a point 5 right of the character and 10 above it gives
    // px = 5 + 20 = 25 and py = -10 + 60 = 50, inside the rectangle. In mask mode the pixel there
    // decides, and an area without a mask is never hit.
    const bool hit = mbRectangleHits
                         ? px >= 0 && px < record->width && py >= 0 && py < record->height
                         : record->map && record->map->Contains(px, py);
    if (hit) return true;
  }
  return false;
}
