#pragma once

#include <cstdint>

namespace Kit {

// Copies a source block of sourceWidth by sourceHeight pixels into the
// destination at (x, y), upright or rotated 90 degrees clockwise (the atlas
// layout: image pixel (px, py) lands at (x + sourceHeight - 1 - py, y + px)).
// False, with nothing copied, when the block does not fit.
bool BlitPixels(uint32_t* destination, int destWidth, int destHeight, int destPitchBytes,
                const uint32_t* source, int sourceWidth, int sourceHeight, int x, int y,
                bool rotated);

}  // namespace Kit
