#pragma once
// The cosines and sines of the angles particles are drawn at, many at a
// time: each within a millionth of the exact values.

namespace HGE {

void CosinesAndSines(const float* __restrict angles, float* __restrict cosines,
                     float* __restrict sines, int n);

}  // namespace HGE
