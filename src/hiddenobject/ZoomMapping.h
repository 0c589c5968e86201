#pragma once

#include "app/core/KitVector2.h"

namespace Kit {

class TTransform;

// The zoom manager's mappings between window coordinates (the visible
// picture's 1024 by 768 canvas) and game coordinates, as the items use
// them. Without a zoom manager both spaces are the same.
void ClipPositionToGame(TTransform& transform);
void ClipToScreen(TTransform& transform);
KitVector2 WindowToGame(float x, float y);

}  // namespace Kit
