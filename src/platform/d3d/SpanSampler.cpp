#include "platform/d3d/SpanSampler.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

#include "platform/d3d/MagnifiedRows.h"
#include "platform/d3d/SimdSupport.h"

namespace Kit {
namespace {

// One type per address mode, so that the sampling loops are compiled once
// per pair of modes and carry no branch on them. Neighbours tells whether i
// and i + 1 address two neighbouring texels, the first at `at`.
struct ClampAddress {
  int64_t last;
  ptrdiff_t operator()(int64_t i) const {
    return static_cast<ptrdiff_t>(i < 0 ? 0 : (i > last ? last : i));
  }
  bool Neighbours(int64_t i, ptrdiff_t& at) const {
    at = static_cast<ptrdiff_t>(i);
    return static_cast<uint64_t>(i) < static_cast<uint64_t>(last);
  }
};

struct WrapPow2Address {
  int64_t mask;
  ptrdiff_t operator()(int64_t i) const { return static_cast<ptrdiff_t>(i & mask); }
  bool Neighbours(int64_t i, ptrdiff_t& at) const {
    at = (*this)(i);
    return at != mask;
  }
};

struct WrapAddress {
  int64_t size;
  ptrdiff_t operator()(int64_t i) const {
    const int64_t m = i % size;
    return static_cast<ptrdiff_t>(m < 0 ? m + size : m);
  }
  bool Neighbours(int64_t i, ptrdiff_t& at) const {
    at = (*this)(i);
    return at != size - 1;
  }
};

template <class F>
void WithAddress(int size, bool wrap, F&& f) {
  if (!wrap) return f(ClampAddress{size - 1});
  if ((size & (size - 1)) == 0) return f(WrapPow2Address{size - 1});
  f(WrapAddress{size});
}

// Coordinates are 16.16 fixed point in texels; bits 8..15 are the filter
// weight of the next texel.
struct Walk {
  int64_t x, y, dx, dy;
};

// A position in texels as 16.16 fixed point, rounded to the nearest 1/256
// of a texel, the precision of the filter weights: a coordinate that
// rounding in the attribute planes has put a hair off a texel's edge takes
// that texel whole, as the position meant.
// std::floor and std::llround (halves away from zero) without a library
// call: every span works out its walk, and the calls cost as much as a
// short span's pixels. x less its whole part is exact in a double.
inline int64_t FloorToInt(double x) {
  const auto i = static_cast<int64_t>(x);
  return static_cast<double>(i) > x ? i - 1 : i;
}

inline int64_t RoundToInt(double x) {
  const auto i = static_cast<int64_t>(x);
  const double rest = x - static_cast<double>(i);
  return rest >= 0.5 ? i + 1 : (rest <= -0.5 ? i - 1 : i);
}

inline int64_t SnapToWeight(double texels) { return FloorToInt(texels * 256.0 + 0.5) * 256; }

// A span that steps one whole texel a pixel along a row, with no filter
// weight (bilinear filtering then gives the texel itself): the texels are
// copied, a run at a time where they lie inside the row.
bool TexelAligned(const Walk& p, bool linear) {
  if (p.dx != 65536 || p.dy != 0) return false;
  return !linear || (((p.x >> 8) & 0xFF) == 0 && ((p.y >> 8) & 0xFF) == 0);
}

template <class AU, class AV>
void CopyTexels(const uint32_t* t, ptrdiff_t w, AU au, AV av, Walk p, int n, uint32_t* out) {
  const uint32_t* row = t + av(p.y >> 16) * w;
  int64_t column = p.x >> 16;
  for (int i = 0; i < n;) {
    if (column >= 0 && column < w) {
      const int run = static_cast<int>(std::min<int64_t>(n - i, w - column));
      std::memcpy(out + i, row + column, static_cast<size_t>(run) * 4);
      i += run;
      column += run;
    } else {
      out[i++] = row[au(column++)];
    }
  }
}

template <class AU, class AV>
void SamplePoint(const uint32_t* t, ptrdiff_t w, AU au, AV av, Walk p, int n, uint32_t* out) {
  if (p.dy == 0) {
    const uint32_t* row = t + av(p.y >> 16) * w;
    for (int i = 0; i < n; ++i, p.x += p.dx) out[i] = row[au(p.x >> 16)];
    return;
  }
  for (int i = 0; i < n; ++i, p.x += p.dx, p.y += p.dy)
    out[i] = t[av(p.y >> 16) * w + au(p.x >> 16)];
}

// Per channel, (a * (256 - f) + b * f) >> 8, two channels at a time.
inline uint32_t Lerp2x16(uint32_t a, uint32_t b, uint32_t f) {
  const uint32_t rb = ((((a & 0xFF00FF) * (256 - f)) + ((b & 0xFF00FF) * f)) >> 8) & 0xFF00FF;
  const uint32_t ag =
      ((((a >> 8) & 0xFF00FF) * (256 - f)) + (((b >> 8) & 0xFF00FF) * f)) & 0xFF00FF00;
  return rb | ag;
}

template <class AU, class AV>
void SampleLinearScalar(const uint32_t* t, ptrdiff_t w, AU au, AV av, Walk p, int n,
                        uint32_t* out) {
  for (int i = 0; i < n; ++i, p.x += p.dx, p.y += p.dy) {
    const ptrdiff_t x0 = au(p.x >> 16), x1 = au((p.x >> 16) + 1);
    const uint32_t* r0 = t + av(p.y >> 16) * w;
    const uint32_t* r1 = t + av((p.y >> 16) + 1) * w;
    const uint32_t fx = static_cast<uint32_t>(p.x >> 8) & 0xFF,
                   fy = static_cast<uint32_t>(p.y >> 8) & 0xFF;
    out[i] = Lerp2x16(Lerp2x16(r0[x0], r0[x1], fx), Lerp2x16(r1[x0], r1[x1], fx), fy);
  }
}

#if defined(__SSE2__)
// Per 16-bit lane, (a * (256 - f) + b * f) >> 8 for a, b and f in 0..255,
// written as ((a << 8) + (b - a) * f) >> 8: the sum never passes 65280, so
// the wrapping 16-bit arithmetic gives it exactly.
inline __m128i Lerp16(__m128i a, __m128i b, __m128i f) {
  return _mm_srli_epi16(
      _mm_add_epi16(_mm_slli_epi16(a, 8), _mm_mullo_epi16(_mm_sub_epi16(b, a), f)), 8);
}

// Two texels widened to 16 bits a channel: a in the low half, b in the high.
inline __m128i TexelPair(uint32_t a, uint32_t b) {
  const __m128i both = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(a)),
                                          _mm_cvtsi32_si128(static_cast<int>(b)));
  return _mm_unpacklo_epi8(both, _mm_setzero_si128());
}

// The low 16 bits of a for the low four lanes and of b for the high four.
inline __m128i Lanes(int64_t a, int64_t b) {
  const auto lo = static_cast<short>(a), hi = static_cast<short>(b);
  return _mm_set_epi16(hi, hi, hi, hi, lo, lo, lo, lo);
}

// Two neighbouring texels of each of two rows, the rows' first texels in
// the low half of the result and their second texels in the high half.
inline void TexelNeighbours(const uint32_t* a, const uint32_t* b, __m128i& first, __m128i& second) {
  const __m128i both = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)),
                                          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b)));
  first = _mm_unpacklo_epi8(both, _mm_setzero_si128());
  second = _mm_unpackhi_epi8(both, _mm_setzero_si128());
}

// Bilinear filtering two pixels at a time: the texels of pixel A fill the
// low half of each register and those of pixel B the high half. Each row
// is filtered across first and the two results then down, rounding down at
// each step. The weight lanes carry the low 16 bits of the coordinates and
// move on with them, since only those bits make the weight.
template <bool kFixedRow, class AU, class AV>
void SampleLinearSse2(const uint32_t* t, ptrdiff_t w, AU au, AV av, Walk p, int n, uint32_t* out) {
  __m128i xf = Lanes(p.x, p.x + p.dx), yf = Lanes(p.y, p.y + p.dy);
  const __m128i xStep = Lanes(2 * p.dx, 2 * p.dx), yStep = Lanes(2 * p.dy, 2 * p.dy);
  const uint32_t* fixed0 = t + av(p.y >> 16) * w;
  const uint32_t* fixed1 = t + av((p.y >> 16) + 1) * w;
  for (int i = 0; i < n; i += 2) {
    const int64_t ia = p.x >> 16, ib = (p.x + p.dx) >> 16;
    const uint32_t *ra0 = fixed0, *ra1 = fixed1, *rb0 = fixed0, *rb1 = fixed1;
    if constexpr (!kFixedRow) {
      const int64_t ja = p.y >> 16, jb = (p.y + p.dy) >> 16;
      ra0 = t + av(ja) * w;
      ra1 = t + av(ja + 1) * w;
      rb0 = t + av(jb) * w;
      rb1 = t + av(jb + 1) * w;
    }
    __m128i top0, top1, bottom0, bottom1;
    ptrdiff_t a0, b0;
    if (au.Neighbours(ia, a0) && au.Neighbours(ib, b0)) {
      TexelNeighbours(ra0 + a0, rb0 + b0, top0, top1);
      TexelNeighbours(ra1 + a0, rb1 + b0, bottom0, bottom1);
    } else {
      a0 = au(ia);
      b0 = au(ib);
      const ptrdiff_t a1 = au(ia + 1), b1 = au(ib + 1);
      top0 = TexelPair(ra0[a0], rb0[b0]);
      top1 = TexelPair(ra0[a1], rb0[b1]);
      bottom0 = TexelPair(ra1[a0], rb1[b0]);
      bottom1 = TexelPair(ra1[a1], rb1[b1]);
    }
    const __m128i fx = _mm_srli_epi16(xf, 8);
    const __m128i across =
        Lerp16(Lerp16(top0, top1, fx), Lerp16(bottom0, bottom1, fx), _mm_srli_epi16(yf, 8));
    const __m128i c = _mm_packus_epi16(across, _mm_setzero_si128());
    if (i + 1 < n)
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), c);
    else
      out[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(c));
    p.x += 2 * p.dx;
    p.y += 2 * p.dy;
    xf = _mm_add_epi16(xf, xStep);
    yf = _mm_add_epi16(yf, yStep);
  }
}
#endif

#if defined(KIT_WIDE_SIMD)
// The bilinear filter eight or sixteen pixels at a time, with the same
// arithmetic as the two-pixel loop above: the coordinates of the pixels sit
// in 32-bit lanes, the four texels of each are gathered, and the filter
// runs on 16-bit channels. Clamped and power-of-two wrapped addressing only
// (a texture of another size that wraps takes the narrower loop).
// The coordinates of a whole span, one texel further, must fit the lanes.
bool FitsLanes(const Walk& p, int n) {
  constexpr int64_t kLimit = int64_t{1} << 30;
  const int64_t xe = p.x + int64_t{n} * p.dx, ye = p.y + int64_t{n} * p.dy;
  const auto fits = [](int64_t v) { return v > -kLimit && v < kLimit; };
  return fits(p.x) && fits(xe) && fits(p.y) && fits(ye);
}

template <bool kWrap>
inline int AddressOne(int i, int size) {
  if constexpr (kWrap) return i & (size - 1);
  return i < 0 ? 0 : (i >= size ? size - 1 : i);
}

// Whether the texels of pixels whose coordinates run from first to last
// (16.16, either way) and their right neighbours lie within kLimit
// neighbouring texels of one row, the first at lo; span says how many.
template <bool kWrap, int kLimit>
inline bool Contiguous(int64_t first, int64_t last, int size, int& lo, int& span) {
  int64_t a = first >> 16, b = last >> 16;
  if (a > b) std::swap(a, b);
  ++b;
  if (b - a >= kLimit) return false;
  if constexpr (kWrap) {
    if ((a & ~int64_t{size - 1}) != (b & ~int64_t{size - 1})) return false;
  }
  lo = AddressOne<kWrap>(static_cast<int>(a), size);
  span = AddressOne<kWrap>(static_cast<int>(b), size) - lo + 1;
  return span <= kLimit;
}

// Minified, a span's two rows stream from memory faster than the
// processor's own prefetching brings them in: the lines of both rows that
// the loop reaches a few steps on are asked for as it takes `span` texels
// from each. A prefetch is a hint that never faults, so past a row's or the
// texture's end it is simply dropped; the address is formed as a number,
// not as a pointer outside the texture.
constexpr std::uintptr_t kPrefetchBytes = 4096;

inline void PrefetchAhead(const uint32_t* top, const uint32_t* bottom, int span) {
  for (int k = 0; k < span; k += 16) {
    const auto offset = kPrefetchBytes + static_cast<std::uintptr_t>(k) * 4;
    _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(top) + offset),
                 _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(bottom) + offset),
                 _MM_HINT_T0);
  }
}

template <bool kWrap>
__attribute__((target("avx2"))) inline __m256i Address8(__m256i i, __m256i last) {
  if constexpr (kWrap) return _mm256_and_si256(i, last);
  return _mm256_min_epi32(_mm256_max_epi32(i, _mm256_setzero_si256()), last);
}

// The same filter step as Lerp16, given twice the weight f2 = 2f: the
// result is a + floor((b - a) * f / 256), and the signed high half of
// ((b - a) << 7) * f2 is exactly that floor (|b - a| << 7 is at most 32640
// and f2 at most 510, so both fit a 16-bit lane).
__attribute__((target("avx2"))) inline __m256i Lerp16x16(__m256i a, __m256i b, __m256i f2) {
  return _mm256_add_epi16(a, _mm256_mulhi_epi16(_mm256_slli_epi16(_mm256_sub_epi16(b, a), 7), f2));
}

// Twice each pixel's filter weight (bits 8..15 of its 16.16 coordinate),
// for the two filter registers of its 16-bit channels: pixels 0, 1, 4 and
// 5 in lo, 2, 3, 6 and 7 in hi.
__attribute__((target("avx2"))) inline void Weights8(__m256i c, __m256i& lo, __m256i& hi) {
  __m256i f = _mm256_and_si256(_mm256_srli_epi32(c, 7), _mm256_set1_epi32(0x1FE));
  f = _mm256_or_si256(f, _mm256_slli_epi32(f, 16));
  lo = _mm256_unpacklo_epi32(f, f);
  hi = _mm256_unpackhi_epi32(f, f);
}

// Up to 32 neighbouring texels of one row in four registers (only as many
// read as the span needs, none past the row's end, which lies `left`
// texels on), and the texel at each lane's index among them.
struct RowRun8 {
  __m256i r[4];
  int regs;
  __attribute__((target("avx2"))) RowRun8(const uint32_t* at, int left, int span) {
    regs = span <= 8 ? 1 : (span <= 16 ? 2 : 4);
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    for (int k = 0; k < 4; ++k) {
      if (k >= regs) {
        r[k] = _mm256_setzero_si256();
        continue;
      }
      const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(left - 8 * k), lane);
      r[k] = _mm256_maskload_epi32(reinterpret_cast<const int*>(at + 8 * k), mask);
    }
  }
  __attribute__((target("avx2"))) __m256i Lookup(__m256i index) const {
    const __m256i first = _mm256_permutevar8x32_epi32(r[0], index);
    if (regs == 1) return first;
    const __m256i bit3 =
        _mm256_cmpeq_epi32(_mm256_and_si256(index, _mm256_set1_epi32(8)), _mm256_set1_epi32(8));
    const __m256i low = _mm256_blendv_epi8(first, _mm256_permutevar8x32_epi32(r[1], index), bit3);
    if (regs == 2) return low;
    const __m256i high = _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(r[2], index),
                                            _mm256_permutevar8x32_epi32(r[3], index), bit3);
    return _mm256_blendv_epi8(low, high, _mm256_cmpgt_epi32(index, _mm256_set1_epi32(15)));
  }
};

// The texels at index and index + 1 of eight pixels whose two columns are
// neighbours in the texture: one 64-bit gather element a pixel instead of
// two 32-bit ones, then split into first and second texels.
__attribute__((target("avx2"))) inline void GatherPairs8(const int* base, __m256i index,
                                                         __m256i& first, __m256i& second) {
  const auto* pairs = reinterpret_cast<const long long*>(base);
  const __m256i lo = _mm256_i32gather_epi64(pairs, _mm256_castsi256_si128(index), 4);
  const __m256i hi = _mm256_i32gather_epi64(pairs, _mm256_extracti128_si256(index, 1), 4);
  // Shuffling keeps to 128-bit halves: it gives the texels of pixels 0, 1,
  // 4 and 5 in the low half and 2, 3, 6 and 7 in the high one, and the
  // permute puts the quarters back in line.
  const __m256 a = _mm256_castsi256_ps(lo), b = _mm256_castsi256_ps(hi);
  first = _mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(a, b, 0x88)), 0xD8);
  second = _mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(a, b, 0xDD)), 0xD8);
}

// Returns how many pixels it has done (a multiple of 8).
template <bool kWrapU, bool kWrapV>
__attribute__((target("avx2"))) int SampleLinearAvx2(const uint32_t* t, int w, int h, Walk p, int n,
                                                     uint32_t* out) {
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i x = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(p.x)),
                               _mm256_mullo_epi32(lane, _mm256_set1_epi32(static_cast<int>(p.dx))));
  __m256i y = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(p.y)),
                               _mm256_mullo_epi32(lane, _mm256_set1_epi32(static_cast<int>(p.dy))));
  const __m256i stepX = _mm256_set1_epi32(static_cast<int>(p.dx * 8));
  const __m256i stepY = _mm256_set1_epi32(static_cast<int>(p.dy * 8));
  const __m256i lastU = _mm256_set1_epi32(w - 1), lastV = _mm256_set1_epi32(h - 1);
  const __m256i width = _mm256_set1_epi32(w), one = _mm256_set1_epi32(1);
  const __m256i zero = _mm256_setzero_si256();
  // Along a row the vertical weights stay as they start.
  __m256i fyLo, fyHi;
  Weights8(y, fyLo, fyHi);
  const int* base = reinterpret_cast<const int*>(t);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i ix = _mm256_srai_epi32(x, 16), iy = _mm256_srai_epi32(y, 16);
    const __m256i c0 = Address8<kWrapU>(ix, lastU);
    const __m256i c1 = Address8<kWrapU>(_mm256_add_epi32(ix, one), lastU);
    __m256i t00, t01, t10, t11;
    int first = 0, span = 0;
    if (p.dy == 0 && Contiguous<kWrapU, 32>(p.x + i * p.dx, p.x + (i + 7) * p.dx, w, first, span)) {
      // One row pair, at most 32 neighbouring texels of it: read as runs
      // and looked up in registers instead of gathered.
      const int row = static_cast<int>(p.y >> 16);
      const uint32_t* topRow = t + AddressOne<kWrapV>(row, h) * w;
      const uint32_t* bottomRow = t + AddressOne<kWrapV>(row + 1, h) * w;
      if (span > 16) PrefetchAhead(topRow + first, bottomRow + first, span);
      const RowRun8 top(topRow + first, w - first, span);
      const RowRun8 bottom(bottomRow + first, w - first, span);
      const __m256i base0 = _mm256_set1_epi32(first);
      const __m256i l0 = _mm256_sub_epi32(c0, base0), l1 = _mm256_sub_epi32(c1, base0);
      t00 = top.Lookup(l0);
      t01 = top.Lookup(l1);
      t10 = bottom.Lookup(l0);
      t11 = bottom.Lookup(l1);
    } else {
      const __m256i r0 = _mm256_mullo_epi32(Address8<kWrapV>(iy, lastV), width);
      const __m256i r1 =
          _mm256_mullo_epi32(Address8<kWrapV>(_mm256_add_epi32(iy, one), lastV), width);
      if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_sub_epi32(c1, c0), one)) == -1) {
        GatherPairs8(base, _mm256_add_epi32(r0, c0), t00, t01);
        GatherPairs8(base, _mm256_add_epi32(r1, c0), t10, t11);
      } else {
        t00 = _mm256_i32gather_epi32(base, _mm256_add_epi32(r0, c0), 4);
        t01 = _mm256_i32gather_epi32(base, _mm256_add_epi32(r0, c1), 4);
        t10 = _mm256_i32gather_epi32(base, _mm256_add_epi32(r1, c0), 4);
        t11 = _mm256_i32gather_epi32(base, _mm256_add_epi32(r1, c1), 4);
      }
    }
    // Unpacking keeps to 128-bit halves: the low registers hold pixels 0, 1,
    // 4 and 5, the high ones 2, 3, 6 and 7, and packing puts them back.
    __m256i fxLo, fxHi;
    Weights8(x, fxLo, fxHi);
    if (p.dy != 0) Weights8(y, fyLo, fyHi);
    const __m256i lo = Lerp16x16(
        Lerp16x16(_mm256_unpacklo_epi8(t00, zero), _mm256_unpacklo_epi8(t01, zero), fxLo),
        Lerp16x16(_mm256_unpacklo_epi8(t10, zero), _mm256_unpacklo_epi8(t11, zero), fxLo), fyLo);
    const __m256i hi = Lerp16x16(
        Lerp16x16(_mm256_unpackhi_epi8(t00, zero), _mm256_unpackhi_epi8(t01, zero), fxHi),
        Lerp16x16(_mm256_unpackhi_epi8(t10, zero), _mm256_unpackhi_epi8(t11, zero), fxHi), fyHi);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(lo, hi));
    x = _mm256_add_epi32(x, stepX);
    y = _mm256_add_epi32(y, stepY);
  }
  return i;
}

#define KIT_AVX512 __attribute__((target("avx512f,avx512bw")))
// GCC's own 512-bit headers trip its uninitialised-value warning.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

template <bool kWrap>
KIT_AVX512 inline __m512i Address16(__m512i i, __m512i last) {
  if constexpr (kWrap) return _mm512_and_si512(i, last);
  return _mm512_min_epi32(_mm512_max_epi32(i, _mm512_setzero_si512()), last);
}

KIT_AVX512 inline __m512i Lerp16x32(__m512i a, __m512i b, __m512i f2) {
  return _mm512_add_epi16(a, _mm512_mulhi_epi16(_mm512_slli_epi16(_mm512_sub_epi16(b, a), 7), f2));
}

KIT_AVX512 inline void Weights16(__m512i c, __m512i& lo, __m512i& hi) {
  __m512i f = _mm512_and_si512(_mm512_srli_epi32(c, 7), _mm512_set1_epi32(0x1FE));
  f = _mm512_or_si512(f, _mm512_slli_epi32(f, 16));
  lo = _mm512_unpacklo_epi32(f, f);
  hi = _mm512_unpackhi_epi32(f, f);
}

// Sixteen texels of a row from at, none at or past `left` texels on (read
// as zero).
KIT_AVX512 inline __m512i LoadRun16(const uint32_t* at, int left) {
  if (left >= 16) return _mm512_loadu_si512(at);
  const auto valid = static_cast<__mmask16>(left <= 0 ? 0 : (1u << left) - 1);
  return _mm512_maskz_loadu_epi32(valid, at);
}

// The four texels of each of sixteen pixels, gathered: columns c0 and c1
// of the rows that start at texel indices r0 and r1.
KIT_AVX512 inline void Gather16(const void* base, __m512i r0, __m512i r1, __m512i c0, __m512i c1,
                                __m512i& t00, __m512i& t01, __m512i& t10, __m512i& t11) {
  t00 = _mm512_i32gather_epi32(_mm512_add_epi32(r0, c0), base, 4);
  t01 = _mm512_i32gather_epi32(_mm512_add_epi32(r0, c1), base, 4);
  t10 = _mm512_i32gather_epi32(_mm512_add_epi32(r1, c0), base, 4);
  t11 = _mm512_i32gather_epi32(_mm512_add_epi32(r1, c1), base, 4);
}

// The same texels where each pixel's two columns are neighbours in the
// texture (c1 = c0 + 1 in every lane): each row's pair of a pixel is one
// 64-bit load, eight pixels a gather, which halves the elements gathered.
// The pairs are then split into first and second texels.
KIT_AVX512 inline void GatherPairs16(const void* base, __m512i r0, __m512i r1, __m512i c0,
                                     __m512i& t00, __m512i& t01, __m512i& t10, __m512i& t11) {
  const __m512i even = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
  const __m512i odd = _mm512_add_epi32(even, _mm512_set1_epi32(1));
  const __m512i top = _mm512_add_epi32(r0, c0), bottom = _mm512_add_epi32(r1, c0);
  const __m512i topLo = _mm512_i32gather_epi64(_mm512_castsi512_si256(top), base, 4);
  const __m512i topHi = _mm512_i32gather_epi64(_mm512_extracti64x4_epi64(top, 1), base, 4);
  const __m512i bottomLo = _mm512_i32gather_epi64(_mm512_castsi512_si256(bottom), base, 4);
  const __m512i bottomHi = _mm512_i32gather_epi64(_mm512_extracti64x4_epi64(bottom, 1), base, 4);
  t00 = _mm512_permutex2var_epi32(topLo, even, topHi);
  t01 = _mm512_permutex2var_epi32(topLo, odd, topHi);
  t10 = _mm512_permutex2var_epi32(bottomLo, even, bottomHi);
  t11 = _mm512_permutex2var_epi32(bottomLo, odd, bottomHi);
}

// Filters sixteen pixels from their four texels and stores those of mask
// at out.
KIT_AVX512 inline void Filter16(__m512i t00, __m512i t01, __m512i t10, __m512i t11, __m512i x,
                                __m512i fyLo, __m512i fyHi, __mmask16 mask, uint32_t* out) {
  const __m512i zero = _mm512_setzero_si512();
  __m512i fxLo, fxHi;
  Weights16(x, fxLo, fxHi);
  const __m512i lo = Lerp16x32(
      Lerp16x32(_mm512_unpacklo_epi8(t00, zero), _mm512_unpacklo_epi8(t01, zero), fxLo),
      Lerp16x32(_mm512_unpacklo_epi8(t10, zero), _mm512_unpacklo_epi8(t11, zero), fxLo), fyLo);
  const __m512i hi = Lerp16x32(
      Lerp16x32(_mm512_unpackhi_epi8(t00, zero), _mm512_unpackhi_epi8(t01, zero), fxHi),
      Lerp16x32(_mm512_unpackhi_epi8(t10, zero), _mm512_unpackhi_epi8(t11, zero), fxHi), fyHi);
  _mm512_mask_storeu_epi32(out, mask, _mm512_packus_epi16(lo, hi));
}

// The pixels of the step at i of a span of n: all sixteen, or those left.
inline __mmask16 StepMask(int i, int n) {
  return n - i >= 16 ? __mmask16{0xFFFF} : static_cast<__mmask16>((1u << (n - i)) - 1);
}

// The sixteen-pixel form of the loop above for a span along one row pair
// that steps at most kRegs / 2 texels a pixel: the sixteen pixels of a step
// read at most 16 * kRegs neighbouring texels of each row, which are loaded
// as runs into kRegs registers and permuted into place. A step whose texels
// wrap round the row's end is gathered. The last step stores only the
// pixels left: returns n.
template <bool kWrapU, bool kWrapV, int kRegs>
KIT_AVX512 int SampleRowAvx512(const uint32_t* t, int w, int h, Walk p, int n, uint32_t* out) {
  static_assert(kRegs == 2 || kRegs == 4);
  const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  __m512i x = _mm512_add_epi32(_mm512_set1_epi32(static_cast<int>(p.x)),
                               _mm512_mullo_epi32(lane, _mm512_set1_epi32(static_cast<int>(p.dx))));
  const __m512i stepX = _mm512_set1_epi32(static_cast<int>(p.dx * 16));
  const __m512i lastU = _mm512_set1_epi32(w - 1), one = _mm512_set1_epi32(1);
  __m512i fyLo, fyHi;
  Weights16(_mm512_set1_epi32(static_cast<int>(p.y)), fyLo, fyHi);
  const int row = static_cast<int>(p.y >> 16);
  const int topIndex = AddressOne<kWrapV>(row, h) * w;
  const int bottomIndex = AddressOne<kWrapV>(row + 1, h) * w;
  const uint32_t* const top = t + topIndex;
  const uint32_t* const bottom = t + bottomIndex;
  const int64_t lastStep = 15 * p.dx;
  const bool minified = p.dx > 65536 || p.dx < -65536;
  int64_t at = p.x;
  int i = 0;
  for (; i < n; i += 16, at += 16 * p.dx, x = _mm512_add_epi32(x, stepX)) {
    const __m512i ix = _mm512_srai_epi32(x, 16);
    const __m512i c0 = Address16<kWrapU>(ix, lastU);
    const __m512i c1 = Address16<kWrapU>(_mm512_add_epi32(ix, one), lastU);
    __m512i t00, t01, t10, t11;
    // The step's leftmost texel and the one right of its rightmost.
    const int64_t a = std::min(at, at + lastStep) >> 16,
                  b = (std::max(at, at + lastStep) >> 16) + 1;
    if (kWrapU && (a & ~int64_t{w - 1}) != (b & ~int64_t{w - 1})) {
      Gather16(t, _mm512_set1_epi32(topIndex), _mm512_set1_epi32(bottomIndex), c0, c1, t00, t01,
               t10, t11);
    } else {
      const int first = AddressOne<kWrapU>(static_cast<int>(a), w);
      const int left = w - first;
      if (minified) PrefetchAhead(top + first, bottom + first, 16 * kRegs);
      const __m512i base0 = _mm512_set1_epi32(first);
      const __m512i l0 = _mm512_sub_epi32(c0, base0), l1 = _mm512_sub_epi32(c1, base0);
      const __m512i top0 = LoadRun16(top + first, left);
      const __m512i top1 = LoadRun16(top + first + 16, left - 16);
      const __m512i bottom0 = LoadRun16(bottom + first, left);
      const __m512i bottom1 = LoadRun16(bottom + first + 16, left - 16);
      t00 = _mm512_permutex2var_epi32(top0, l0, top1);
      t01 = _mm512_permutex2var_epi32(top0, l1, top1);
      t10 = _mm512_permutex2var_epi32(bottom0, l0, bottom1);
      t11 = _mm512_permutex2var_epi32(bottom0, l1, bottom1);
      if constexpr (kRegs == 4) {
        const __m512i top2 = LoadRun16(top + first + 32, left - 32);
        const __m512i top3 = LoadRun16(top + first + 48, left - 48);
        const __m512i bottom2 = LoadRun16(bottom + first + 32, left - 32);
        const __m512i bottom3 = LoadRun16(bottom + first + 48, left - 48);
        const __m512i k32 = _mm512_set1_epi32(32);
        const __mmask16 far0 = _mm512_cmpge_epi32_mask(l0, k32);
        const __mmask16 far1 = _mm512_cmpge_epi32_mask(l1, k32);
        t00 = _mm512_mask_blend_epi32(far0, t00, _mm512_permutex2var_epi32(top2, l0, top3));
        t01 = _mm512_mask_blend_epi32(far1, t01, _mm512_permutex2var_epi32(top2, l1, top3));
        t10 = _mm512_mask_blend_epi32(far0, t10, _mm512_permutex2var_epi32(bottom2, l0, bottom3));
        t11 = _mm512_mask_blend_epi32(far1, t11, _mm512_permutex2var_epi32(bottom2, l1, bottom3));
      }
    }
    Filter16(t00, t01, t10, t11, x, fyLo, fyHi, StepMask(i, n), out + i);
  }
  return n;
}

// The sixteen-pixel form of the loop above for any other span: every texel
// gathered; returns n, as above.
template <bool kWrapU, bool kWrapV>
KIT_AVX512 int SampleLinearAvx512(const uint32_t* t, int w, int h, Walk p, int n, uint32_t* out) {
  const int64_t reach = p.dx < 0 ? -p.dx : p.dx;
  // Magnified three times or more, many pixels share each texel: its
  // filter terms are worked out once.
  if (p.dy == 0 && reach <= 65536 / 3) {
    SampleMagnifiedRowAvx512(t, w, h, kWrapU, kWrapV, p.x, p.y, p.dx, n, out);
    return n;
  }
  if (p.dy == 0 && reach <= 2 * 65536)
    return SampleRowAvx512<kWrapU, kWrapV, 2>(t, w, h, p, n, out);
  if (p.dy == 0 && reach <= 4 * 65536)
    return SampleRowAvx512<kWrapU, kWrapV, 4>(t, w, h, p, n, out);
  const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  __m512i x = _mm512_add_epi32(_mm512_set1_epi32(static_cast<int>(p.x)),
                               _mm512_mullo_epi32(lane, _mm512_set1_epi32(static_cast<int>(p.dx))));
  __m512i y = _mm512_add_epi32(_mm512_set1_epi32(static_cast<int>(p.y)),
                               _mm512_mullo_epi32(lane, _mm512_set1_epi32(static_cast<int>(p.dy))));
  const __m512i stepX = _mm512_set1_epi32(static_cast<int>(p.dx * 16));
  const __m512i stepY = _mm512_set1_epi32(static_cast<int>(p.dy * 16));
  const __m512i lastU = _mm512_set1_epi32(w - 1), lastV = _mm512_set1_epi32(h - 1);
  const __m512i width = _mm512_set1_epi32(w), one = _mm512_set1_epi32(1);
  int i = 0;
  for (; i < n; i += 16) {
    const __m512i ix = _mm512_srai_epi32(x, 16), iy = _mm512_srai_epi32(y, 16);
    const __m512i c0 = Address16<kWrapU>(ix, lastU);
    const __m512i c1 = Address16<kWrapU>(_mm512_add_epi32(ix, one), lastU);
    const __m512i r0 = _mm512_mullo_epi32(Address16<kWrapV>(iy, lastV), width);
    const __m512i r1 =
        _mm512_mullo_epi32(Address16<kWrapV>(_mm512_add_epi32(iy, one), lastV), width);
    __m512i t00, t01, t10, t11;
    if (_mm512_cmpeq_epi32_mask(_mm512_sub_epi32(c1, c0), one) == 0xFFFF)
      GatherPairs16(t, r0, r1, c0, t00, t01, t10, t11);
    else
      Gather16(t, r0, r1, c0, c1, t00, t01, t10, t11);
    __m512i fyLo, fyHi;
    Weights16(y, fyLo, fyHi);
    Filter16(t00, t01, t10, t11, x, fyLo, fyHi, StepMask(i, n), out + i);
    x = _mm512_add_epi32(x, stepX);
    y = _mm512_add_epi32(y, stepY);
  }
  return n;
}

#pragma GCC diagnostic pop

// The pixels done by the widest loop that takes this texture, from the
// first; the narrower loops do the rest.
int SampleLinearWide(SimdPath path, const RasterSampler& s, Walk p, int n, uint32_t* out) {
  const bool pow2U = (s.width & (s.width - 1)) == 0, pow2V = (s.height & (s.height - 1)) == 0;
  // The sixteen-pixel loops work out whole steps, past the span's end too.
  const int lanes = path == SimdPath::Avx512 ? (n + 15) / 16 * 16 : n;
  if ((s.wrapU && !pow2U) || (s.wrapV && !pow2V) || !FitsLanes(p, lanes)) return 0;
  const auto run = [&](auto wrapU, auto wrapV) {
    constexpr bool kU = decltype(wrapU)::value, kV = decltype(wrapV)::value;
    if (path == SimdPath::Avx512)
      return SampleLinearAvx512<kU, kV>(s.texels, s.width, s.height, p, n, out);
    return SampleLinearAvx2<kU, kV>(s.texels, s.width, s.height, p, n, out);
  };
  using Yes = std::true_type;
  using No = std::false_type;
  if (s.wrapU) return s.wrapV ? run(Yes{}, Yes{}) : run(Yes{}, No{});
  return s.wrapV ? run(No{}, Yes{}) : run(No{}, No{});
}
#endif

SimdPath DetectWidestPath() {
#if defined(KIT_WIDE_SIMD)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw"))
    return SimdPath::Avx512;
  if (__builtin_cpu_supports("avx2")) return SimdPath::Avx2;
#endif
#if defined(__SSE2__)
  return SimdPath::Sse2;
#else
  return SimdPath::Scalar;
#endif
}

const SimdPath kWidestPath = DetectWidestPath();
std::atomic<int> gActivePath{static_cast<int>(kWidestPath)};

Walk MakeWalk(const RasterSampler& s, float u, float v, float du, float dv) {
  const int w = s.width, h = s.height;
  // Bilinear filtering reads the texels whose centres surround the sample.
  const double bias = s.linear ? 0.5 : 0.0;
  Walk p;
  p.x = SnapToWeight(static_cast<double>(u) * w - bias);
  p.y = SnapToWeight(static_cast<double>(v) * h - bias);
  p.dx = RoundToInt(static_cast<double>(du) * w * 65536.0);
  p.dy = RoundToInt(static_cast<double>(dv) * h * 65536.0);
  return p;
}

// The span's texels as one run of the texture's row, or null.
const uint32_t* RunOf(const RasterSampler& s, const Walk& p, int n) {
  if (!TexelAligned(p, s.linear)) return nullptr;
  const int64_t column = p.x >> 16, row = p.y >> 16;
  if (column < 0 || column + n > s.width || row < 0 || row >= s.height) return nullptr;
  return s.texels + row * s.width + column;
}

void SampleWalk(const RasterSampler& s, Walk p, int n, uint32_t* out) {
  const int w = s.width, h = s.height;
  const uint32_t* t = s.texels;
  const SimdPath path = ActiveSimdPath();
  // A texel-aligned span is a copy on every path; the wide filter loops
  // would work out the same texels the long way.
  if (s.linear && !TexelAligned(p, true)) {
#if defined(KIT_WIDE_SIMD)
    if (path >= SimdPath::Avx2) {
      const int done = SampleLinearWide(path, s, p, n, out);
      if (done == n) return;
      p.x += p.dx * done;
      p.y += p.dy * done;
      n -= done;
      out += done;
    }
#endif
  }
  WithAddress(w, s.wrapU, [&](auto au) {
    WithAddress(h, s.wrapV, [&](auto av) {
      if (TexelAligned(p, s.linear)) {
        CopyTexels(t, w, au, av, p, n, out);
        return;
      }
      if (!s.linear) {
        SamplePoint(t, w, au, av, p, n, out);
        return;
      }
#if defined(__SSE2__)
      if (path >= SimdPath::Sse2) {
        if (p.dy == 0)
          SampleLinearSse2<true>(t, w, au, av, p, n, out);
        else
          SampleLinearSse2<false>(t, w, au, av, p, n, out);
        return;
      }
#endif
      SampleLinearScalar(t, w, au, av, p, n, out);
    });
  });
}

}  // namespace

SimdPath WidestSimdPath() { return kWidestPath; }

SimdPath ActiveSimdPath() {
  return static_cast<SimdPath>(gActivePath.load(std::memory_order_relaxed));
}

void SetSimdPath(SimdPath path) {
  gActivePath.store(static_cast<int>(std::min(path, kWidestPath)), std::memory_order_relaxed);
}

const uint32_t* SampleSpanOrRun(const RasterSampler& s, float u, float v, float du, float dv, int n,
                                uint32_t* out) {
  const Walk p = MakeWalk(s, u, v, du, dv);
  if (const uint32_t* run = RunOf(s, p, n)) return run;
  SampleWalk(s, p, n, out);
  return out;
}

const uint32_t* TexelRun(const RasterSampler& s, float u, float v, float du, float dv, int n) {
  return RunOf(s, MakeWalk(s, u, v, du, dv), n);
}

void SampleSpan(const RasterSampler& s, float u, float v, float du, float dv, int n,
                uint32_t* out) {
  SampleWalk(s, MakeWalk(s, u, v, du, dv), n, out);
}

}  // namespace Kit
