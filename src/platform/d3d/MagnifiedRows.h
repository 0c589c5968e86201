#pragma once
// Bilinear filtering of spans along one row pair of an image drawn three
// or more times its size, sixteen pixels at a time on AVX-512: each texel
// is widened and differenced once for the several pixels that share it.
// The same arithmetic as the other sampling loops, so the same pixels.

#include <cstdint>

#include "platform/d3d/SimdSupport.h"

namespace Kit {

#if defined(KIT_WIDE_SIMD)
// Fills out[0..n): x and y are the first pixel's coordinates in texels as
// 16.16 fixed point (the texels' centres at whole numbers), dx the step
// per pixel, |dx| at most a third of a texel; the rows are fixed along
// the span.
// Wrapped addressing needs a power-of-two size; the processor must run
// AVX-512 (F and BW), and x and the span's last coordinate must lie within
// 2^14 texels of the texture.
void SampleMagnifiedRowAvx512(const uint32_t* texels, int width, int height, bool wrapU, bool wrapV,
                              int64_t x, int64_t y, int64_t dx, int n, uint32_t* out);
#endif

}  // namespace Kit
