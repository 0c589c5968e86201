/*
 * Fills and copies runs of 32-bit pixels through the widest loop that the active SIMD path allows.
 * A vector loop reports how far it got, and the dispatcher gives what is left to the narrower SSE2
 * loop and then to a scalar one, so a run of any length is completed. The loads and stores are
 * unaligned forms, so a span may start at any pixel.
 */
#include "platform/d3d/PixelSpans.h"

#include "platform/d3d/SpanSampler.h"

#include <cstddef>
#include <cstring>

#include "platform/d3d/SimdSupport.h"

namespace Kit {
namespace {

// Each loop returns how many pixels it has done, from the first.
#if defined(KIT_WIDE_SIMD)
__attribute__((target("avx512f"))) int FillAvx512(uint32_t* dst, int n, uint32_t value) {
  const __m512i v = _mm512_set1_epi32(static_cast<int>(value));
  int i = 0;
  for (; i + 64 <= n; i += 64) {
    _mm512_storeu_si512(dst + i, v);
    _mm512_storeu_si512(dst + i + 16, v);
    _mm512_storeu_si512(dst + i + 32, v);
    _mm512_storeu_si512(dst + i + 48, v);
  }
  for (; i + 16 <= n; i += 16) _mm512_storeu_si512(dst + i, v);
  // Here 1 to 15 pixels remain. For n = 21, i is 16 and the mask is 0x1F, so five lanes are stored
  // and memory past dst + n is untouched.
  if (i < n) _mm512_mask_storeu_epi32(dst + i, static_cast<__mmask16>((1u << (n - i)) - 1), v);
  return n;
}

__attribute__((target("avx2"))) int FillAvx2(uint32_t* dst, int n, uint32_t value) {
  const __m256i v = _mm256_set1_epi32(static_cast<int>(value));
  int i = 0;
  for (; i + 32 <= n; i += 32) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), v);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 8), v);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 16), v);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 24), v);
  }
  for (; i + 8 <= n; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), v);
  // Up to seven pixels may be left for the caller to finish.
  return i;
}

__attribute__((target("avx512f"))) int CopyAvx512(uint32_t* dst, const uint32_t* src, int n,
                                                  uint32_t set) {
  const __m512i s = _mm512_set1_epi32(static_cast<int>(set));
  int i = 0;
  for (; i + 16 <= n; i += 16)
    _mm512_storeu_si512(dst + i, _mm512_or_si512(_mm512_loadu_si512(src + i), s));
  if (i < n) {
    const auto m = static_cast<__mmask16>((1u << (n - i)) - 1);
    // The load is masked as well as the store, so a span ending at the edge of its buffer is not
    // read past.
    _mm512_mask_storeu_epi32(dst + i, m, _mm512_or_si512(_mm512_maskz_loadu_epi32(m, src + i), s));
  }
  return n;
}

__attribute__((target("avx2"))) int CopyAvx2(uint32_t* dst, const uint32_t* src, int n,
                                             uint32_t set) {
  const __m256i s = _mm256_set1_epi32(static_cast<int>(set));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_or_si256(v, s));
  }
  return i;
}
#endif

#if defined(__SSE2__)
int FillSse2(uint32_t* dst, int n, uint32_t value) {
  const __m128i v = _mm_set1_epi32(static_cast<int>(value));
  int i = 0;
  for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), v);
  return i;
}

int CopySse2(uint32_t* dst, const uint32_t* src, int n, uint32_t set) {
  const __m128i s = _mm_set1_epi32(static_cast<int>(set));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(v, s));
  }
  return i;
}
#endif

}  // namespace

void FillPixels(uint32_t* dst, int n, uint32_t value) {
  const SimdPath path = ActiveSimdPath();
  int i = 0;
#if defined(KIT_WIDE_SIMD)
  // Paths are compared by order, a wider one including the narrower. With AVX2 and n = 45, the
  // first loop does 40 pixels, SSE2 four more and the scalar loop the last. After AVX-512 nothing
  // remains.
  if (path >= SimdPath::Avx512)
    i = FillAvx512(dst, n, value);
  else if (path >= SimdPath::Avx2)
    i = FillAvx2(dst, n, value);
#endif
#if defined(__SSE2__)
  if (path >= SimdPath::Sse2) i += FillSse2(dst + i, n - i, value);
#endif
  for (; i < n; ++i) dst[i] = value;
}

void CopyPixels(uint32_t* dst, const uint32_t* src, int n, uint32_t set) {
  // With no bits to set this is a plain copy. memcpy needs spans that do not overlap and an n that
  // is not negative, as the cast would make it huge.
  if (set == 0) {
    std::memcpy(dst, src, static_cast<size_t>(n) * 4);
    return;
  }
  const SimdPath path = ActiveSimdPath();
  int i = 0;
#if defined(KIT_WIDE_SIMD)
  if (path >= SimdPath::Avx512)
    i = CopyAvx512(dst, src, n, set);
  else if (path >= SimdPath::Avx2)
    i = CopyAvx2(dst, src, n, set);
#endif
#if defined(__SSE2__)
  // Both pointers move on by the pixels already done, keeping source and destination in step.
  if (path >= SimdPath::Sse2) i += CopySse2(dst + i, src + i, n - i, set);
#endif
  // Does the whole span when no vector path is compiled in or active.
  for (; i < n; ++i) dst[i] = src[i] | set;
}

}  // namespace Kit
