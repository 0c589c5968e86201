#pragma once
// Texture sampling for one horizontal span of pixels: point or bilinear
// filtering with wrap or clamp addressing, affine across the span.

#include "platform/d3d/RasterQueue.h"

#include <cstdint>

namespace Kit {

// The instruction sets that the span loops (sampling here, blending in the
// raster queue) are written for. Every path gives the same pixels; the
// widest one the processor runs is chosen when the program starts.
enum class SimdPath : int { Scalar = 0, Sse2 = 1, Avx2 = 2, Avx512 = 3 };
SimdPath WidestSimdPath();
SimdPath ActiveSimdPath();
// Narrows the path in use (tests compare the paths, benchmarks measure
// them); a path wider than the processor runs is taken as the widest.
void SetSimdPath(SimdPath path);

// Fills out[0..n) with the texels of one span; u and v are normalised
// texture coordinates at the first pixel, du and dv their steps per pixel.
// The sampler must have texels.
void SampleSpan(const RasterSampler& sampler, float u, float v, float du, float dv, int n,
                uint32_t* out);

// As SampleSpan, except that texels taken unchanged from one run of a
// texture's row (whole texels stepped one a pixel, no filter weight, inside
// the row) are not copied: the run itself is returned. Otherwise out is
// filled and returned.
const uint32_t* SampleSpanOrRun(const RasterSampler& sampler, float u, float v, float du, float dv,
                                int n, uint32_t* out);
// That run of n texels, or null when the span is not one.
const uint32_t* TexelRun(const RasterSampler& sampler, float u, float v, float du, float dv, int n);

}  // namespace Kit
