#include "platform/d3d/SpanSampler.h"

#include <cmath>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
void SampleLinear(const uint32_t* t, ptrdiff_t w, AU au, AV av, Walk p, int n, uint32_t* out) {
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
#else
// Per channel, (a * (256 - f) + b * f) >> 8, two channels at a time.
inline uint32_t Lerp2x16(uint32_t a, uint32_t b, uint32_t f) {
  const uint32_t rb = ((((a & 0xFF00FF) * (256 - f)) + ((b & 0xFF00FF) * f)) >> 8) & 0xFF00FF;
  const uint32_t ag =
      ((((a >> 8) & 0xFF00FF) * (256 - f)) + (((b >> 8) & 0xFF00FF) * f)) & 0xFF00FF00;
  return rb | ag;
}

template <bool kFixedRow, class AU, class AV>
void SampleLinear(const uint32_t* t, ptrdiff_t w, AU au, AV av, Walk p, int n, uint32_t* out) {
  for (int i = 0; i < n; ++i, p.x += p.dx, p.y += p.dy) {
    const ptrdiff_t x0 = au(p.x >> 16), x1 = au((p.x >> 16) + 1);
    const uint32_t* r0 = t + av(p.y >> 16) * w;
    const uint32_t* r1 = t + av((p.y >> 16) + 1) * w;
    const uint32_t fx = static_cast<uint32_t>(p.x >> 8) & 0xFF,
                   fy = static_cast<uint32_t>(p.y >> 8) & 0xFF;
    out[i] = Lerp2x16(Lerp2x16(r0[x0], r0[x1], fx), Lerp2x16(r1[x0], r1[x1], fx), fy);
  }
}
#endif

}  // namespace

void SampleSpan(const RasterSampler& s, float u, float v, float du, float dv, int n,
                uint32_t* out) {
  const int w = s.width, h = s.height;
  // Bilinear filtering reads the texels whose centres surround the sample.
  const double bias = s.linear ? 0.5 : 0.0;
  Walk p;
  p.x = static_cast<int64_t>(std::floor((static_cast<double>(u) * w - bias) * 65536.0));
  p.y = static_cast<int64_t>(std::floor((static_cast<double>(v) * h - bias) * 65536.0));
  p.dx = static_cast<int64_t>(static_cast<double>(du) * w * 65536.0);
  p.dy = static_cast<int64_t>(static_cast<double>(dv) * h * 65536.0);
  const bool linear = s.linear;
  const uint32_t* t = s.texels;
  WithAddress(w, s.wrapU, [&](auto au) {
    WithAddress(h, s.wrapV, [&](auto av) {
      if (!linear)
        SamplePoint(t, w, au, av, p, n, out);
      else if (p.dy == 0)
        SampleLinear<true>(t, w, au, av, p, n, out);
      else
        SampleLinear<false>(t, w, au, av, p, n, out);
    });
  });
}

}  // namespace Kit
