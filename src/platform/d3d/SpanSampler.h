#pragma once
// Texture sampling for one horizontal span of pixels: point or bilinear
// filtering with wrap or clamp addressing, affine across the span.

#include "platform/d3d/RasterQueue.h"

#include <cstdint>

namespace Kit {

// Fills out[0..n) with the texels of one span; u and v are normalised
// texture coordinates at the first pixel, du and dv their steps per pixel.
// The sampler must have texels.
void SampleSpan(const RasterSampler& sampler, float u, float v, float du, float dv, int n,
                uint32_t* out);

}  // namespace Kit
