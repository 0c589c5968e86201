#include "particles/ParticleAngles.h"

namespace HGE {

// Each angle is brought to a quarter turn about zero (the quarter turns
// taken off in three parts, the first exact for angles of tens of
// thousands of radians), then a polynomial gives each value, the quadrant
// choosing which answers which and its sign. One pass with no call and no
// branch, which the compiler runs several angles at a time.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("avx2", "default")))
#endif
void CosinesAndSines(const float* __restrict angles, float* __restrict cosines,
                     float* __restrict sines, int n) {
  constexpr float kTwoOverPi = 0.636619772f;
  constexpr float kHalfPi1 = 1.5703125f, kHalfPi2 = 4.837512969970703125e-4f,
                  kHalfPi3 = 7.549789954891886e-8f;
  for (int i = 0; i < n; ++i) {
    const float a = angles[i];
    const float q = __builtin_roundf(a * kTwoOverPi);
    const float r = ((a - q * kHalfPi1) - q * kHalfPi2) - q * kHalfPi3, r2 = r * r;
    const float sine = r + r * r2 * (-1.0f / 6 + r2 * (1.0f / 120 + r2 * (-1.0f / 5040)));
    const float cosine = 1.0f + r2 * (-0.5f + r2 * (1.0f / 24 + r2 * (-1.0f / 720 + r2 / 40320)));
    // The quarter turns past a whole number of turns, 0 to 3, kept a
    // float: any angle, even one that is not a number, goes through.
    const float quadrant = q - 4.0f * __builtin_floorf(q * 0.25f);
    const bool odd = quadrant == 1.0f || quadrant == 3.0f;
    const float c = odd ? sine : cosine;
    const float s = odd ? cosine : sine;
    cosines[i] = (quadrant == 1.0f || quadrant == 2.0f) ? -c : c;
    sines[i] = quadrant >= 2.0f ? -s : s;
  }
}

}  // namespace HGE
