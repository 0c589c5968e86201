/*
 * Draws a queue of clears, rectangles, triangles, lines and points into a 32-bit pixel target on
 * the CPU, split into horizontal bands that several threads share. Execute marks the clear rows
 * that later drawing replaces, plans the bands and lets the workers draw them. Shapes are cut into
 * half-open row spans for ShadeSpan, which evaluates the attribute planes, takes source pixels
 * from GenerateSource and passes them to BlendSpan. ComputePlanes has to fill the planes and
 * flatColor of a rectangle or triangle before it is shaded. Vector code does what it can of a span
 * and scalar loops finish the rest.
 */
#include "platform/d3d/RasterQueue.h"

#include "platform/d3d/D3D9Types.h"
#include "platform/d3d/PixelSpans.h"
#include "platform/d3d/RowWorkers.h"
#include "platform/d3d/SpanSampler.h"

#include <algorithm>
#include <cmath>

#include "platform/d3d/SimdSupport.h"

namespace Kit {
namespace {

// The most pixels GenerateSource may be asked for at once, since its stack buffers and the
// caller's have this length. Longer spans are cut into pieces.
constexpr int kChunk = 256;
// The four colour indices must stay adjacent and in this order: DiffuseSpan loads them as one
// register from kB and packs them straight into a pixel, blue lowest.
constexpr int kU = 0, kV = 1, kB = 2, kG = 3, kR = 4, kA = 5;

// Divides by 255 with rounding, without a division, for the product of two bytes. For 255 * 128 =
// 32640, adding 128 gives 32768, its high byte is 128, and 32896 >> 8 is 128.
inline uint32_t Div255(uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }
inline uint32_t Channel(uint32_t c, int shift) { return (c >> shift) & 0xFF; }

inline int ToByte(float f) {
  // Adding a half before truncation rounds to nearest, so 127.6 becomes 128. The clamp is needed
  // because a plane evaluated at a pixel centre can fall slightly outside the range of the vertex
  // values.
  const int v = static_cast<int>(f + 0.5f);
  return v < 0 ? 0 : (v > 255 ? 255 : v);
}

inline uint32_t PackColor(const float* attr) {
  return static_cast<uint32_t>(ToByte(attr[kB])) | static_cast<uint32_t>(ToByte(attr[kG])) << 8 |
         static_cast<uint32_t>(ToByte(attr[kR])) << 16 |
         static_cast<uint32_t>(ToByte(attr[kA])) << 24;
}

void ModulateConstant(uint32_t* px, int n, uint32_t color) {
  // White changes nothing: Div255(x * 255) is x for every byte, so the pass over the pixels can be
  // skipped.
  if (color == 0xFFFFFFFFu) return;
  int i = 0;
#if defined(__SSE2__)
  // Without the SSE2 path this is 0, the vector loop does not run, and the scalar loop below takes
  // the whole span.
  const int vectorEnd = ActiveSimdPath() >= SimdPath::Sse2 ? n : 0;
  const __m128i zero = _mm_setzero_si128();
  const __m128i c = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(color)), zero);
  const __m128i k128 = _mm_set1_epi16(128);
  for (; i + 4 <= vectorEnd; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + i));
    // The 16-bit lanes just hold the unsigned result: 255 * 255 + 128 is 65153, and adding its
    // high byte, 254, gives 65407. The shifts must therefore be logical, not arithmetic.
    __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), c), k128);
    __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), c), k128);
    lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
    hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(px + i), _mm_packus_epi16(lo, hi));
  }
#endif
  // Takes the last one to three pixels after the vector loop, or the whole span when that did not
  // run, with the same rounding.
  for (; i < n; ++i) {
    const uint32_t s = px[i];
    uint32_t r = 0;
    for (int sh = 0; sh < 32; sh += 8) r |= Div255(Channel(s, sh) * Channel(color, sh)) << sh;
    px[i] = r;
  }
}

// The interpolated vertex colour of each pixel of a span, the attributes
// stepped pixel by pixel (so each pixel's value is the same on every path).
void DiffuseSpan(float* attr, const float* step, int n, uint32_t* out) {
#if defined(__SSE2__)
  if (ActiveSimdPath() >= SimdPath::Sse2) {
    // Blue, green, red and alpha lie side by side: one register steps them,
    // and saturating packs clamp them to bytes as ToByte does.
    __m128 colour = _mm_loadu_ps(attr + kB);
    const __m128 colourStep = _mm_loadu_ps(step + kB), half = _mm_set1_ps(0.5f);
    float u = attr[kU], v = attr[kV];
    for (int i = 0; i < n; ++i) {
      // Truncates after adding a half, as the cast in ToByte does, so both paths round alike.
      const __m128i whole = _mm_cvttps_epi32(_mm_add_ps(colour, half));
      const __m128i words = _mm_packs_epi32(whole, whole);
      out[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
      colour = _mm_add_ps(colour, colourStep);
      u += step[kU];
      v += step[kV];
    }
    // The stepped values go back to the caller because the next chunk of the same span continues
    // from them. The u and v values were advanced by repeated addition too, matching the scalar
    // loop.
    _mm_storeu_ps(attr + kB, colour);
    attr[kU] = u;
    attr[kV] = v;
    return;
  }
#endif
  for (int i = 0; i < n; ++i) {
    out[i] = PackColor(attr);
    for (int k = 0; k < kRasterAttributes; ++k) attr[k] += step[k];
  }
}

// out[i] = texels[i] * colours[i] per channel, as the modulate operation.
void ModulateSpan(const uint32_t* texels, const uint32_t* colours, int n, uint32_t* out) {
  int i = 0;
#if defined(__SSE2__)
  const int vectorEnd = ActiveSimdPath() >= SimdPath::Sse2 ? n : 0;
  const __m128i zero = _mm_setzero_si128(), k128 = _mm_set1_epi16(128);
  for (; i + 4 <= vectorEnd; i += 4) {
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + i));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colours + i));
    __m128i lo = _mm_add_epi16(
        _mm_mullo_epi16(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(c, zero)), k128);
    __m128i hi = _mm_add_epi16(
        _mm_mullo_epi16(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(c, zero)), k128);
    lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
    hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < n; ++i) {
    uint32_t r = 0;
    for (int sh = 0; sh < 32; sh += 8)
      r |= Div255(Channel(texels[i], sh) * Channel(colours[i], sh)) << sh;
    out[i] = r;
  }
}

// Chooses one operand of a stage from the low four bits of arg. Anything other than diffuse or
// texture yields the running result of the stages before.
uint32_t StageArg(uint32_t arg, uint32_t current, uint32_t diffuse, uint32_t texel) {
  switch (arg & 0xF) {
    case D3DTA_DIFFUSE:
      return diffuse;
    case D3DTA_TEXTURE:
      return texel;
    default:
      return current;
  }
}

// Works on one channel, so colour and alpha can use different operations. Sums stop at 255 and
// differences at 0: 200 + 100 gives 255, and 50 - 80 gives 0. An operation not listed passes the
// first argument through.
uint32_t StageOp(uint32_t op, uint32_t a, uint32_t b, int shift) {
  const uint32_t x = Channel(a, shift), y = Channel(b, shift);
  switch (op) {
    case D3DTOP_SELECTARG1:
      return x;
    case D3DTOP_SELECTARG2:
      return y;
    case D3DTOP_ADD:
      return std::min<uint32_t>(255, x + y);
    case D3DTOP_SUBTRACT:
      return x > y ? x - y : 0;
    case D3DTOP_MODULATE:
      return Div255(x * y);
    default:
      return x;
  }
}

bool IsTextureModulate(const RasterStage& s) {
  // Either argument order is accepted, as multiplication gives the same product both ways. In the
  // first stage the current value is still the diffuse colour, so a match there means texel times
  // vertex colour, which the faster routes rely on.
  const bool colour = s.colorOp == D3DTOP_MODULATE &&
                      ((s.colorArg1 == D3DTA_TEXTURE && s.colorArg2 == D3DTA_CURRENT) ||
                       (s.colorArg1 == D3DTA_CURRENT && s.colorArg2 == D3DTA_TEXTURE));
  const bool alpha = s.alphaOp == D3DTOP_MODULATE &&
                     ((s.alphaArg1 == D3DTA_TEXTURE && s.alphaArg2 == D3DTA_CURRENT) ||
                      (s.alphaArg1 == D3DTA_CURRENT && s.alphaArg2 == D3DTA_TEXTURE));
  return colour && alpha;
}

// The colour of each pixel of a span before the alpha test and blending:
// written to out, or, for texels taken unchanged from one run of a
// texture's row, that run itself.
const uint32_t* GenerateSource(const RasterState& st, const RasterPrim& p, float* attr,
                               const float* step, int n, uint32_t* out) {
  if (p.flatColor && st.stageCount == 1 && st.samplers[0].texels &&
      IsTextureModulate(st.stages[0])) {
    // With a flat colour the gradients of the colour planes are zero, so packing it once at the
    // start serves the whole chunk.
    const uint32_t colour = PackColor(attr);
    const RasterSampler& sampler = st.samplers[0];
    const uint32_t* run = out;
    if (colour == 0xFFFFFFFFu) {
      // A white colour leaves the texels as they are, so the result may point into the texture
      // instead of out. Callers have to use the returned pointer and must not write through it.
      run = SampleSpanOrRun(sampler, attr[kU], attr[kV], step[kU], step[kV], n, out);
    } else {
      SampleSpan(sampler, attr[kU], attr[kV], step[kU], step[kV], n, out);
      ModulateConstant(out, n, colour);
    }
    // Moves the attributes past this chunk in one step, since nothing here stepped them pixel by
    // pixel. Without it the next chunk would sample the same texels again.
    for (int k = 0; k < kRasterAttributes; ++k) attr[k] += step[k] * n;
    return run;
  }
  // With no stages the diffuse colour is the source, and no sampling is needed.
  if (st.stageCount == 0) {
    if (p.flatColor) {
      FillPixels(out, n, PackColor(attr));
      for (int k = 0; k < kRasterAttributes; ++k) attr[k] += step[k] * n;
      return out;
    }
    DiffuseSpan(attr, step, n, out);
    return out;
  }
  // One row of texels per stage, which limits stageCount to 8 and n to kChunk.
  uint32_t texels[8][kChunk];
  for (int s = 0; s < st.stageCount; ++s) {
    // A stage without a texture reads opaque white, so modulating by it leaves the other operand
    // unchanged.
    if (st.samplers[s].texels)
      SampleSpan(st.samplers[s], attr[kU], attr[kV], step[kU], step[kV], n, texels[s]);
    else
      FillPixels(texels[s], n, 0xFFFFFFFFu);
  }
  uint32_t diffuses[kChunk];
  // This has to follow the sampling above, because DiffuseSpan advances attr, u and v included, to
  // the end of the chunk.
  DiffuseSpan(attr, step, n, diffuses);
  if (st.stageCount == 1 && IsTextureModulate(st.stages[0])) {
    ModulateSpan(texels[0], diffuses, n, out);
    return out;
  }
  for (int i = 0; i < n; ++i) {
    const uint32_t diffuse = diffuses[i];
    // The running value starts as the diffuse colour and each stage replaces it, so later stages
    // build on earlier ones.
    uint32_t current = diffuse;
    for (int s = 0; s < st.stageCount; ++s) {
      const RasterStage& stage = st.stages[s];
      const uint32_t texel = texels[s][i];
      const uint32_t c1 = StageArg(stage.colorArg1, current, diffuse, texel);
      const uint32_t c2 = StageArg(stage.colorArg2, current, diffuse, texel);
      uint32_t result = 0;
      // Stops before bit 24: alpha has its own operation and arguments and is added below.
      for (int sh = 0; sh < 24; sh += 8) result |= StageOp(stage.colorOp, c1, c2, sh) << sh;
      // With the alpha operation disabled, the alpha reached so far is carried through while the
      // colour still changes.
      if (stage.alphaOp == D3DTOP_DISABLE) {
        result |= current & 0xFF000000u;
      } else {
        const uint32_t a1 = StageArg(stage.alphaArg1, current, diffuse, texel);
        const uint32_t a2 = StageArg(stage.alphaArg2, current, diffuse, texel);
        result |= StageOp(stage.alphaOp, a1, a2, 24) << 24;
      }
      current = result;
    }
    out[i] = current;
  }
  return out;
}

// Compares the source alpha with the reference, in that order: with D3DCMP_GREATER and a reference
// of 128, alpha 129 passes and 128 fails. Functions not listed pass every pixel.
bool AlphaPasses(uint32_t func, uint32_t a, uint32_t ref) {
  switch (func) {
    case D3DCMP_NEVER:
      return false;
    case D3DCMP_LESS:
      return a < ref;
    case D3DCMP_EQUAL:
      return a == ref;
    case D3DCMP_LESSEQUAL:
      return a <= ref;
    case D3DCMP_GREATER:
      return a > ref;
    case D3DCMP_NOTEQUAL:
      return a != ref;
    case D3DCMP_GREATEREQUAL:
      return a >= ref;
    default:
      return true;
  }
}

// Returns a blend weight from 0 to 255, where 255 stands for one. The alpha factors give the same
// weight for each channel, while the colour factors pick the channel at shift; k is the constant
// blend colour.
uint32_t Factor(uint32_t f, uint32_t s, uint32_t d, uint32_t k, int shift) {
  const uint32_t sa = s >> 24, da = d >> 24;
  switch (f) {
    case D3DBLEND_ZERO:
      return 0;
    case D3DBLEND_ONE:
      return 255;
    case D3DBLEND_SRCCOLOR:
      return Channel(s, shift);
    case D3DBLEND_INVSRCCOLOR:
      return 255 - Channel(s, shift);
    case D3DBLEND_SRCALPHA:
      return sa;
    case D3DBLEND_INVSRCALPHA:
      return 255 - sa;
    case D3DBLEND_DESTALPHA:
      return da;
    case D3DBLEND_INVDESTALPHA:
      return 255 - da;
    case D3DBLEND_DESTCOLOR:
      return Channel(d, shift);
    case D3DBLEND_INVDESTCOLOR:
      return 255 - Channel(d, shift);
    case D3DBLEND_BLENDFACTOR:
      return Channel(k, shift);
    case D3DBLEND_INVBLENDFACTOR:
      return 255 - Channel(k, shift);
    default:
      return 0;
  }
}

void BlendGeneric(const RasterState& st, uint32_t* dst, const uint32_t* src, int n, bool hasAlpha) {
  // A target without alpha keeps its top byte at 255, so these bits are put into each pixel
  // written.
  const uint32_t opaque = hasAlpha ? 0 : 0xFF000000u;
  for (int i = 0; i < n; ++i) {
    const uint32_t s = src[i];
    // A pixel failing the alpha test leaves the destination untouched, even its top byte.
    if (st.alphaTest && !AlphaPasses(st.alphaFunc, s >> 24, st.alphaRef)) continue;
    if (!st.blend) {
      dst[i] = s | opaque;
      continue;
    }
    // Without stored alpha the destination counts as opaque, so a destination-alpha factor yields
    // 255 whatever the top byte held.
    const uint32_t d = hasAlpha ? dst[i] : (dst[i] | 0xFF000000u);
    uint32_t r = 0;
    for (int sh = 0; sh < 32; sh += 8) {
      // Both products are summed before the single division, so rounding happens once. The sum can
      // reach 2 * 65025 = 130050, which Div255 turns into 510, hence the limit to 255 on the next
      // line.
      const uint32_t x = Channel(s, sh) * Factor(st.srcBlend, s, d, st.blendFactor, sh) +
                         Channel(d, sh) * Factor(st.destBlend, s, d, st.blendFactor, sh);
      r |= std::min<uint32_t>(255, Div255(x)) << sh;
    }
    dst[i] = r | opaque;
  }
}

#if defined(__SSE2__)
// Source-alpha blending over the destination (kOver) or added to it, four
// pixels at a time; returns how many it has done.
template <bool kOver>
int BlendSse2(uint32_t* dst, const uint32_t* src, int n, uint32_t opaque) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i k255 = _mm_set1_epi16(255);
  const __m128i k128 = _mm_set1_epi16(128);
  const __m128i alphaOne = _mm_set1_epi32(static_cast<int>(opaque));
  const __m128i k257 = _mm_set1_epi16(257);
  // Div255 as one multiply: for y below 65536, (y + (y >> 8)) >> 8 is
  // (y * 257) >> 16, and y = x + 128 stays below 65536 for the products of
  // two bytes summed here.
  auto div255 = [&](__m128i x) { return _mm_mulhi_epu16(_mm_add_epi16(x, k128), k257); };
  auto blendHalf = [&](__m128i s, __m128i d) {
    // Copies the fourth word of each pixel, its alpha, over all four of its words, so one multiply
    // weights every channel by it.
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    // The two weights add up to 255, so the sum is at most 255 * 255 = 65025 and cannot overflow a
    // 16-bit lane.
    if (kOver)
      return div255(
          _mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, _mm_sub_epi16(k255, a))));
    return div255(_mm_mullo_epi16(s, a));
  };
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i d =
        _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i)), alphaOne);
    const __m128i lo = blendHalf(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i hi = blendHalf(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    __m128i r = _mm_packus_epi16(lo, hi);
    // A destination weight of one contributes exactly d, so it can be added after the division.
    // The saturating add gives what BlendGeneric gets by limiting the sum to 255.
    if (!kOver) r = _mm_adds_epu8(r, d);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(r, alphaOne));
  }
  return i;
}
#endif

#if defined(KIT_WIDE_SIMD)
// The same eight pixels at a time.
template <bool kOver>
__attribute__((target("avx2"))) int BlendAvx2(uint32_t* dst, const uint32_t* src, int n,
                                              uint32_t opaque) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i k255 = _mm256_set1_epi16(255);
  const __m256i k128 = _mm256_set1_epi16(128), k257 = _mm256_set1_epi16(257);
  const __m256i alphaOne = _mm256_set1_epi32(static_cast<int>(opaque));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    const __m256i d =
        _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i)), alphaOne);
    __m256i half[2];
    for (int h = 0; h < 2; ++h) {
      // Unpacking works within each 128-bit lane, so the low half holds pixels 0, 1, 4 and 5 and
      // the high half 2, 3, 6 and 7. The pack below also works by lane, which restores the order
      // without a permute.
      const __m256i sw = h == 0 ? _mm256_unpacklo_epi8(s, zero) : _mm256_unpackhi_epi8(s, zero);
      const __m256i dw = h == 0 ? _mm256_unpacklo_epi8(d, zero) : _mm256_unpackhi_epi8(d, zero);
      const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sw, 0xFF), 0xFF);
      __m256i x = _mm256_mullo_epi16(sw, a);
      if (kOver) x = _mm256_add_epi16(x, _mm256_mullo_epi16(dw, _mm256_sub_epi16(k255, a)));
      half[h] = _mm256_mulhi_epu16(_mm256_add_epi16(x, k128), k257);  // Div255, as above
    }
    __m256i r = _mm256_packus_epi16(half[0], half[1]);
    if (!kOver) r = _mm256_adds_epu8(r, d);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_or_si256(r, alphaOne));
  }
  return i;
}

// Lets the compiler use these instructions in the marked functions alone. They may run only on a
// processor that has them, which the path test in BlendVector decides.
#define KIT_AVX512 __attribute__((target("avx512f,avx512bw")))

// Sixteen pixels, those of mask only; under source-over, opaque pixels
// alone are copied and clear ones alone leave the destination as it is,
// which is what the arithmetic gives for them.
template <bool kOver>
KIT_AVX512 inline void BlendSixteen(uint32_t* dst, const uint32_t* src, __mmask16 mask,
                                    __m512i alphaOne) {
  const __m512i zero = _mm512_setzero_si512();
  const __m512i k255 = _mm512_set1_epi16(255);
  const __m512i k128 = _mm512_set1_epi16(128), k257 = _mm512_set1_epi16(257);
  const __m512i alphaMask = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
  // Lanes outside the mask are not read from memory and become zero, so a short tail does not
  // touch pixels beyond the span.
  const __m512i s = _mm512_maskz_loadu_epi32(mask, src);
  if (kOver) {
    const __m512i alpha = _mm512_and_si512(s, alphaMask);
    // The comparison is limited to the mask because the lanes outside it were loaded as zero and
    // would otherwise look transparent.
    if ((_mm512_cmpeq_epi32_mask(alpha, alphaMask) & mask) == mask) {
      _mm512_mask_storeu_epi32(dst, mask, _mm512_or_si512(s, alphaOne));
      return;
    }
    if ((_mm512_test_epi32_mask(alpha, alpha) & mask) == 0) {
      // With alphaOne zero there is nothing to store. Otherwise the pixels are still written, to
      // set their top byte to 255 as the arithmetic route would.
      if (!_mm512_test_epi32_mask(alphaOne, alphaOne)) return;
      _mm512_mask_storeu_epi32(dst, mask,
                               _mm512_or_si512(_mm512_maskz_loadu_epi32(mask, dst), alphaOne));
      return;
    }
  }
  const __m512i d = _mm512_or_si512(_mm512_maskz_loadu_epi32(mask, dst), alphaOne);
  __m512i half[2];
  for (int h = 0; h < 2; ++h) {
    const __m512i sw = h == 0 ? _mm512_unpacklo_epi8(s, zero) : _mm512_unpackhi_epi8(s, zero);
    const __m512i dw = h == 0 ? _mm512_unpacklo_epi8(d, zero) : _mm512_unpackhi_epi8(d, zero);
    const __m512i a = _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(sw, 0xFF), 0xFF);
    __m512i x = _mm512_mullo_epi16(sw, a);
    if (kOver) x = _mm512_add_epi16(x, _mm512_mullo_epi16(dw, _mm512_sub_epi16(k255, a)));
    half[h] = _mm512_mulhi_epu16(_mm512_add_epi16(x, k128), k257);  // Div255, as above
  }
  __m512i r = _mm512_packus_epi16(half[0], half[1]);
  if (!kOver) r = _mm512_adds_epu8(r, d);
  _mm512_mask_storeu_epi32(dst, mask, _mm512_or_si512(r, alphaOne));
}

// Sixteen pixels at a time, the last few under a mask: does them all.
template <bool kOver>
KIT_AVX512 int BlendAvx512(uint32_t* dst, const uint32_t* src, int n, uint32_t opaque) {
  const __m512i alphaOne = _mm512_set1_epi32(static_cast<int>(opaque));
  int i = 0;
  for (; i + 16 <= n; i += 16) BlendSixteen<kOver>(dst + i, src + i, 0xFFFF, alphaOne);
  // The remaining 1 to 15 pixels get one low mask bit each: for 5 left, (1 << 5) - 1 is 31, which
  // selects lanes 0 to 4.
  if (i < n)
    BlendSixteen<kOver>(dst + i, src + i, static_cast<__mmask16>((1u << (n - i)) - 1), alphaOne);
  return n;
}
#endif

// Runs the widest available loop first, then lets SSE2 take what fits in fours, and returns how
// many pixels are finished. For 15 pixels on the AVX2 path that is 8, then 4, leaving 3 to the
// caller; the AVX-512 route finishes them all and leaves SSE2 a count of zero.
template <bool kOver>
int BlendVector(SimdPath path, uint32_t* dst, const uint32_t* src, int n, uint32_t opaque) {
  int done = 0;
#if defined(KIT_WIDE_SIMD)
  if (path >= SimdPath::Avx512)
    done = BlendAvx512<kOver>(dst, src, n, opaque);
  else if (path >= SimdPath::Avx2)
    done = BlendAvx2<kOver>(dst, src, n, opaque);
#endif
#if defined(__SSE2__)
  if (path >= SimdPath::Sse2) done += BlendSse2<kOver>(dst + done, src + done, n - done, opaque);
#endif
  return done;
}

void BlendSpan(const RasterState& st, uint32_t* dst, const uint32_t* src, int n, bool hasAlpha) {
  // The alpha test may skip any single pixel, which the copying and vector routes below cannot do.
  if (st.alphaTest) return BlendGeneric(st, dst, src, n, hasAlpha);
  const uint32_t opaque = hasAlpha ? 0 : 0xFF000000u;
  // Source times one plus destination times zero is the source itself, so this blend is treated as
  // no blend.
  if (!st.blend || (st.srcBlend == D3DBLEND_ONE && st.destBlend == D3DBLEND_ZERO)) {
    CopyPixels(dst, src, n, opaque);
    return;
  }
  const bool over = st.srcBlend == D3DBLEND_SRCALPHA && st.destBlend == D3DBLEND_INVSRCALPHA;
  const bool additive = st.srcBlend == D3DBLEND_SRCALPHA && st.destBlend == D3DBLEND_ONE;
  int done = 0;
  if (over || additive) {
    const SimdPath path = ActiveSimdPath();
    done = over ? BlendVector<true>(path, dst, src, n, opaque)
                : BlendVector<false>(path, dst, src, n, opaque);
  }
  // Finishes the pixels the vector code left, or the whole span when the factors are another pair
  // and done is still 0.
  if (done < n) BlendGeneric(st, dst + done, src + done, n - done, hasAlpha);
}

void ShadeSpan(const RasterQueue& q, const RasterPrim& p, int row, int x0, int x1) {
  if (x1 <= x0) return;
  const RasterState& st = q.states[p.state];
  float attr[kRasterAttributes], step[kRasterAttributes];
  for (int k = 0; k < kRasterAttributes; ++k) {
    // The planes are evaluated afresh at the start of each span, so rounding from stepping does
    // not build up from row to row. Within the span the attributes advance by the x gradient.
    attr[k] = p.plane[k][0] + p.plane[k][1] * static_cast<float>(x0) +
              p.plane[k][2] * static_cast<float>(row);
    step[k] = p.plane[k][1];
  }
  uint32_t* dst = q.target.pixels + static_cast<ptrdiff_t>(row) * q.target.pitchWords;
  const bool flatTexture =
      p.flatColor && st.stageCount == 1 && st.samplers[0].texels && IsTextureModulate(st.stages[0]);
  if (flatTexture && st.samplers[0].uniform) {
    // One texel everywhere, times one colour: the same source for every
    // pixel, and no texture to read.
    uint32_t source[kChunk];
    source[0] = st.samplers[0].uniformTexel;
    ModulateConstant(source, 1, PackColor(attr));
    // Only the longest chunk this span needs is filled; the loop below then blends the same pixels
    // again and again.
    FillPixels(source, std::min(kChunk, x1 - x0), source[0]);
    for (int x = x0; x < x1; x += kChunk)
      BlendSpan(st, dst + x, source, std::min(kChunk, x1 - x), q.target.hasAlpha);
    return;
  }
  // Texels taken unchanged from one run of the texture's row are blended
  // straight from it, the whole span at once rather than a chunk at a time.
  if (x1 - x0 > kChunk && flatTexture && PackColor(attr) == 0xFFFFFFFFu) {
    // Null means the texels do not form one unbroken run, and the span goes through the chunk loop
    // below instead.
    if (const uint32_t* run =
            TexelRun(st.samplers[0], attr[kU], attr[kV], step[kU], step[kV], x1 - x0)) {
      BlendSpan(st, dst + x0, run, x1 - x0, q.target.hasAlpha);
      return;
    }
  }
  uint32_t src[kChunk];
  // Chunks must go from left to right, because GenerateSource leaves attr at the start of the next
  // one. A span from 10 to 600 is drawn as 256, 256 and 78 pixels.
  for (int x = x0; x < x1; x += kChunk) {
    const int n = std::min(kChunk, x1 - x);
    BlendSpan(st, dst + x, GenerateSource(st, p, attr, step, n, src), n, q.target.hasAlpha);
  }
}

// Gives the first pixel centre at or after f, centres being on whole coordinates. Used for both
// ends it makes half-open ranges: 2.0 to 5.0 covers 2, 3 and 4, so shapes that meet at 5.0 do not
// overlap.
int CeilInt(float f) { return static_cast<int>(std::ceil(f)); }

void DrawClear(const RasterQueue& q, const RasterPrim& p, int y0, int y1) {
  const int top = std::max(p.rect[1], y0), bottom = std::min(p.rect[3], y1);
  const uint32_t colour = q.target.hasAlpha ? p.clearColor : (p.clearColor | 0xFF000000u);
  for (int y = top; y < bottom; ++y) {
    if (y >= p.overwrittenY0 && y < p.overwrittenY1) {
      // The loop's own increment then lands on overwrittenY1. With rows 100 to 400 overwritten and
      // a band of 96 to 104, rows 96 to 99 are filled and the jump ends the loop.
      y = p.overwrittenY1 - 1;
      continue;
    }
    uint32_t* row = q.target.pixels + static_cast<ptrdiff_t>(y) * q.target.pitchWords;
    FillPixels(row + p.rect[0], p.rect[2] - p.rect[0], colour);
  }
}

void DrawRect(const RasterQueue& q, const RasterPrim& p, const RasterState& st, int y0, int y1) {
  const int top = std::max(CeilInt(p.minY), y0), bottom = std::min(CeilInt(p.maxY), y1);
  // Three corners are enough for the bounds of an upright rectangle, and the attribute planes come
  // from the same three.
  const float minX = std::min({p.v[0].x, p.v[1].x, p.v[2].x});
  const float maxX = std::max({p.v[0].x, p.v[1].x, p.v[2].x});
  const int left = std::max(CeilInt(minX), st.clipX0), right = std::min(CeilInt(maxX), st.clipX1);
  for (int y = top; y < bottom; ++y) ShadeSpan(q, p, y, left, right);
}

// Whether a rectangle's every pixel is its source, whatever lies beneath:
// copied without blending, or an opaque texture (times a colour of full
// alpha) blended over, which gives the source exactly.
bool ReplacesTarget(const RasterState& st, const RasterPrim& p) {
  if (st.alphaTest) return false;
  if (!st.blend || (st.srcBlend == D3DBLEND_ONE && st.destBlend == D3DBLEND_ZERO)) return true;
  // The first plane term is the alpha at every pixel only while the gradients are zero, so
  // flatColor has to be tested before it.
  return st.srcBlend == D3DBLEND_SRCALPHA && st.destBlend == D3DBLEND_INVSRCALPHA && p.flatColor &&
         st.stageCount == 1 && st.samplers[0].texels && st.samplers[0].opaque &&
         IsTextureModulate(st.stages[0]) && ToByte(p.plane[kA][0]) == 255;
}

// One side of a triangle as a line equation, zero on the line itself. The sign makes the inside
// positive for either winding.
struct Edge {
  float a, b, c;  // a * x + b * y + c, written from the edge's lower end
  float sign;     // +1 or -1 so that sign * (a x + b y + c) >= 0 inside
};

// Both triangles sharing an edge compute it from the same end, so the two
// agree on every pixel centre on it and none is drawn twice or missed.
Edge MakeEdge(const RasterVertex& p, const RasterVertex& q, float sign) {
  // Orders the ends by y, then by x, so the order in which a triangle names them does not matter.
  const bool swap = q.y < p.y || (q.y == p.y && q.x < p.x);
  const RasterVertex& lo = swap ? q : p;
  const RasterVertex& hi = swap ? p : q;
  Edge e;
  e.a = -(hi.y - lo.y);
  e.b = hi.x - lo.x;
  e.c = -(e.a * lo.x + e.b * lo.y);
  // Exchanging the ends negates the equation, so the sign turns too and the inside stays positive.
  e.sign = swap ? -sign : sign;
  return e;
}

void DrawTriangle(const RasterQueue& q, const RasterPrim& p, const RasterState& st, int y0,
                  int y1) {
  const RasterVertex* v = p.v;
  const float area = (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[2].x - v[0].x) * (v[1].y - v[0].y);
  // This is twice the signed area. At zero the corners lie on one line, there is no inside, and no
  // sign could be chosen.
  if (area == 0.0f) return;
  const float sign = area > 0 ? 1.0f : -1.0f;
  const Edge edges[3] = {MakeEdge(v[0], v[1], sign), MakeEdge(v[1], v[2], sign),
                         MakeEdge(v[2], v[0], sign)};
  // The row range is a little generous at both ends; the edges decide below which pixels are
  // really inside.
  const int top = std::max(static_cast<int>(std::floor(p.minY)), y0);
  const int bottom = std::min(CeilInt(p.maxY) + 1, y1);
  for (int y = top; y < bottom; ++y) {
    int left = st.clipX0, right = st.clipX1;
    const float fy = static_cast<float>(y);
    for (const Edge& e : edges) {
      const float a = e.a * e.sign;
      const float rest = (e.b * fy + e.c);
      if (a == 0.0f) {
        // A horizontal edge: its pixel centres belong to the triangle only
        // when it is a top edge (the inside lies below it).
        const float value = rest * e.sign;
        const float b = e.b * e.sign;
        // Setting left to right empties the row. Later edges can only raise left or lower right,
        // so the row stays empty.
        if (value < 0.0f || (value == 0.0f && !(b > 0.0f))) left = right;
        continue;
      }
      // Where the edge crosses this row. For corners (0,0), (8,0), (0,8) and row 2, the slanted
      // edge has a = -8, b = -8, c = 64, so rest is 48 and t is 6. The upright edge gives 0, and
      // pixels 0 to 5 are drawn.
      const float t = -rest / e.a;
      if (a > 0.0f)
        left = std::max(left, CeilInt(t));  // a left edge owns the centres on it
      else
        right = std::min(right, CeilInt(t));  // a right edge does not
    }
    ShadeSpan(q, p, y, left, right);
  }
}

void ShadePixel(const RasterQueue& q, const RasterPrim& p, int x, int y, float t) {
  const RasterState& st = q.states[p.state];
  // Lines and points come here without having been cut to the clip rectangle in x, so each pixel
  // is tested.
  if (x < st.clipX0 || x >= st.clipX1 || y < st.clipY0 || y >= st.clipY1) return;
  // A copy is changed because the queued primitive is shared by the threads. Its planes become
  // constants holding the attributes at fraction t between the first two vertices, so the usual
  // span code can draw the one pixel.
  RasterPrim flat = p;
  for (int k = 0; k < kRasterAttributes; ++k) {
    flat.plane[k][0] = p.v[0].attr[k] + (p.v[1].attr[k] - p.v[0].attr[k]) * t - 0.0f;
    flat.plane[k][1] = 0.0f;
    flat.plane[k][2] = 0.0f;
  }
  ShadeSpan(q, flat, y, x, x + 1);
}

void DrawLine(const RasterQueue& q, const RasterPrim& p, int y0, int y1) {
  const float ax = p.v[0].x, ay = p.v[0].y, bx = p.v[1].x, by = p.v[1].y;
  const float dx = bx - ax, dy = by - ay;
  if (dx == 0.0f && dy == 0.0f) return;
  // Pixel centres lie on whole coordinates; the first end is drawn and the
  // last is left for the segment that continues from it.
  if (std::fabs(dx) >= std::fabs(dy)) {
    // Steps along the longer axis, one pixel per column, and rounds y to the nearest row. From
    // (1,1) to (5,2) this gives (1,1), (2,1), (3,2) and (4,2).
    const int step = dx > 0 ? 1 : -1;
    // The rounding follows the direction, up when going right and down when going left, so the
    // walk starts at the first centre on the line and stops short of the last end either way.
    const int first = dx > 0 ? CeilInt(ax) : static_cast<int>(std::floor(ax));
    const int last = dx > 0 ? CeilInt(bx) : static_cast<int>(std::floor(bx));
    for (int x = first; x != last; x += step) {
      const float t = (static_cast<float>(x) - ax) / dx;
      const int y = static_cast<int>(std::floor(ay + dy * t + 0.5f));
      // Each band walks the whole line and draws just its own rows, so bands agree on the pixels
      // without sharing anything.
      if (y >= y0 && y < y1) ShadePixel(q, p, x, y, t);
    }
  } else {
    const int step = dy > 0 ? 1 : -1;
    const int first = dy > 0 ? CeilInt(ay) : static_cast<int>(std::floor(ay));
    const int last = dy > 0 ? CeilInt(by) : static_cast<int>(std::floor(by));
    for (int y = first; y != last; y += step) {
      if (y < y0 || y >= y1) continue;
      const float t = (static_cast<float>(y) - ay) / dy;
      ShadePixel(q, p, static_cast<int>(std::floor(ax + dx * t + 0.5f)), y, t);
    }
  }
}

}  // namespace

// Fits value = plane[0] + plane[1] * x + plane[2] * y through the three vertices for each
// attribute. If u is 0, 8 and 0 at (0,0), (8,0) and (0,8), the x gradient is 64 / 64 = 1 and the y
// gradient 0.
void ComputePlanes(RasterPrim& p) {
  const RasterVertex* v = p.v;
  const float x1 = v[1].x - v[0].x, y1 = v[1].y - v[0].y;
  const float x2 = v[2].x - v[0].x, y2 = v[2].y - v[0].y;
  const float det = x1 * y2 - x2 * y1;
  for (int k = 0; k < kRasterAttributes; ++k) {
    float ddx = 0.0f, ddy = 0.0f;
    // With the vertices on one line the gradients cannot be solved for; they stay zero and the
    // plane holds the first vertex's value.
    if (det != 0.0f) {
      const float a1 = v[1].attr[k] - v[0].attr[k], a2 = v[2].attr[k] - v[0].attr[k];
      ddx = (a1 * y2 - a2 * y1) / det;
      ddy = (a2 * x1 - a1 * x2) / det;
    }
    p.plane[k][0] = v[0].attr[k] - ddx * v[0].x - ddy * v[0].y;
    p.plane[k][1] = ddx;
    p.plane[k][2] = ddy;
  }
  // Compares the four colour attributes exactly and leaves u and v out, so a textured shape can
  // still count as flat.
  p.flatColor = true;
  for (int k = kB; k <= kA; ++k)
    if (v[1].attr[k] != v[0].attr[k] || v[2].attr[k] != v[0].attr[k]) p.flatColor = false;
}

// Reports the pixel area whose old contents do not matter once p is drawn. The area is meaningful
// only when the result is true.
bool RasterQueue::Overwrites(const RasterPrim& p, RasterArea& a) const {
  if (p.kind == RasterPrim::Clear) {
    a = {p.rect[0], p.rect[1], p.rect[2], p.rect[3]};
    return true;
  }
  if (p.kind != RasterPrim::Rect) return false;
  const RasterState& st = states[p.state];
  if (!ReplacesTarget(st, p)) return false;
  // A rectangle that reads the target itself needs what lies beneath it.
  for (int s = 0; s < st.stageCount; ++s)
    if (st.samplers[s].texels == target.pixels) return false;
  const float minX = std::min({p.v[0].x, p.v[1].x, p.v[2].x});
  const float maxX = std::max({p.v[0].x, p.v[1].x, p.v[2].x});
  // Rounds and clips as drawing a rectangle does, so the area holds no pixel that would be left
  // undrawn.
  a.y0 = std::max(CeilInt(p.minY), st.clipY0);
  a.y1 = std::min(CeilInt(p.maxY), st.clipY1);
  a.x0 = std::max(CeilInt(minX), st.clipX0);
  a.x1 = std::min(CeilInt(maxX), st.clipX1);
  return a.x0 < a.x1 && a.y0 < a.y1;
}

bool RasterQueue::Touches(const RasterPrim& p, int y0, int y1) const {
  if (p.kind == RasterPrim::Clear) return std::max(p.rect[1], y0) < std::min(p.rect[3], y1);
  // The margin of one row on each side allows for rounding to nearby rows. A primitive let through
  // needlessly just draws nothing in the band.
  if (p.maxY < static_cast<float>(y0) - 1.0f || p.minY > static_cast<float>(y1) + 1.0f)
    return false;
  const RasterState& st = states[p.state];
  return std::max(y0, st.clipY0) < std::min(y1, st.clipY1);
}

// States and primitives go together, since a primitive refers to its state by index.
void RasterQueue::Clear() {
  states.clear();
  prims.clear();
  keepAlive.clear();
}

void RasterQueue::SkipOverwrittenClears() {
  // Walked from the end, keeping the largest few areas written over so far:
  // each clear is checked against those, so a long list costs no more than
  // a few checks a primitive.
  constexpr int kKept = 4;
  RasterArea kept[kKept];
  int count = 0;
  for (auto p = prims.rbegin(); p != prims.rend(); ++p) {
    if (p->kind == RasterPrim::Clear) {
      // Reset first, so a clear with no match has an empty range and DrawClear skips nothing.
      p->overwrittenY0 = p->overwrittenY1 = 0;
      for (int k = 0; k < count; ++k) {
        const RasterArea& a = kept[k];
        // DrawClear skips whole rows, so an area counts only if it spans the full width of the
        // clear.
        if (a.x0 > p->rect[0] || a.x1 < p->rect[2]) continue;
        const int y0 = std::max(a.y0, p->rect[1]), y1 = std::min(a.y1, p->rect[3]);
        // Keeps the single longest run of rows and does not join areas. For a clear of rows 0 to
        // 480 with areas 0 to 100 and 100 to 480, the second is chosen.
        if (y1 - y0 > p->overwrittenY1 - p->overwrittenY0) {
          p->overwrittenY0 = y0;
          p->overwrittenY1 = y1;
        }
      }
    }
    RasterArea a;
    // Done after the check above, so a clear is not matched against itself but can still hide
    // earlier clears.
    if (!Overwrites(*p, a)) continue;
    const auto size = [](const RasterArea& b) { return int64_t{b.x1 - b.x0} * (b.y1 - b.y0); };
    if (count < kKept) {
      kept[count++] = a;
      continue;
    }
    RasterArea* smallest = std::min_element(
        kept, kept + kKept,
        [&](const RasterArea& l, const RasterArea& r) { return size(l) < size(r); });
    // When the list is full, a larger area takes the place of the smallest, as it is likelier to
    // cover a clear.
    if (size(*smallest) < size(a)) *smallest = a;
  }
}

void RasterQueue::DrawPrim(const RasterPrim& p, int y0, int y1) const {
  if (p.kind == RasterPrim::Clear) {
    DrawClear(*this, p, y0, y1);
    return;
  }
  if (!Touches(p, y0, y1)) return;
  const RasterState& st = states[p.state];
  // The band is cut to the clip rows here, so the rectangle and triangle code needs to clip only
  // in x.
  const int top = std::max(y0, st.clipY0), bottom = std::min(y1, st.clipY1);
  switch (p.kind) {
    case RasterPrim::Rect:
      DrawRect(*this, p, st, top, bottom);
      break;
    case RasterPrim::Triangle:
      DrawTriangle(*this, p, st, top, bottom);
      break;
    case RasterPrim::Line:
      DrawLine(*this, p, top, bottom);
      break;
    case RasterPrim::Point: {
      // Rounds to the nearest pixel centre, halves upwards: 3.5 becomes 4.
      const int x = static_cast<int>(std::floor(p.v[0].x + 0.5f));
      const int y = static_cast<int>(std::floor(p.v[0].y + 0.5f));
      if (y >= top && y < bottom) ShadePixel(*this, p, x, y, 0.0f);
      break;
    }
    case RasterPrim::Clear:
      break;
  }
}

void RasterQueue::ExecuteBand(int y0, int y1) const {
  // Queue order must be kept within a band, as later primitives blend over earlier ones.
  for (const RasterPrim& p : prims) DrawPrim(p, y0, y1);
}

void RasterQueue::DrawBand(int band, int y0, int y1) const {
  if (!mPlan.planned) return ExecuteBand(y0, y1);
  // Planned, the primitives touching the band are known.
  const size_t b = static_cast<size_t>(band);
  // The indices for band b lie from mBandStart[b] up to mBandStart[b + 1], so the table needs one
  // entry more than there are bands.
  for (int k = mBandStart[b]; k < mBandStart[b + 1]; ++k)
    DrawPrim(prims[static_cast<size_t>(mBandPrims[static_cast<size_t>(k)])], y0, y1);
}

// Adds up bounding boxes, limited to the target size. Triangles count with their whole box and
// overlaps count repeatedly, which is enough because the sum only sets the number of threads, not
// what is drawn.
double RasterQueue::EstimatedPixels() const {
  double pixels = 0.0;
  for (const RasterPrim& p : prims) {
    if (p.kind == RasterPrim::Clear) {
      pixels += static_cast<double>(p.rect[2] - p.rect[0]) * (p.rect[3] - p.rect[1]);
      continue;
    }
    const float minX = std::min({p.v[0].x, p.v[1].x, p.v[2].x});
    const float maxX = std::max({p.v[0].x, p.v[1].x, p.v[2].x});
    const double w = std::clamp<double>(maxX - minX + 1.0, 1.0, target.width);
    const double h = std::clamp<double>(p.maxY - p.minY + 1.0, 1.0, target.height);
    pixels += w * h;
  }
  return pixels;
}

int RasterQueue::BandCount(int height) {
  // Narrow bands taken one at a time keep every thread busy to the end,
  // even when the primitives crowd into a few rows or a thread is held up.
  constexpr int kBandRows = 8;
  // For 480 rows this gives 60 bands; with two threads the limit is 32, and Execute then makes
  // them 15 rows high.
  return std::clamp((height + kBandRows - 1) / kBandRows, 1, RowWorkers::Get().ThreadCount() * 16);
}

void RasterQueue::Execute() {
  if (prims.empty() || !target.pixels) {
    Clear();
    return;
  }
  // Has to finish before any band is drawn, since DrawClear reads the ranges it sets.
  SkipOverwrittenClears();
  RowWorkers& workers = RowWorkers::Get();
  const int height = target.height;
  const int bands = BandCount(height);
  // Rounded up so the bands cover every row: 1080 rows in 64 bands gives 17 each, and the last is
  // cut to the 9 rows from 1071.
  const int bandHeight = (height + bands - 1) / bands;
  PlanBands(bands, bandHeight, mPlan);
  mBandsDrawn = mPlan.drawn;
  if (mPlan.drawn > 0) {
    const double share = static_cast<double>(mPlan.drawn) / bands;
    // Scales the estimate to the share of bands really drawn, then allows one thread plus one for
    // each full pixelsPerThread, up to 64.
    const int threads =
        static_cast<int>(std::min(EstimatedPixels() * share / pixelsPerThread + 1.0, 64.0));
    workers.Run(
        bands,
        [&](int band) {
          // A band the plan leaves out keeps its present pixels. The others cover separate rows,
          // so threads can write without locking.
          if (!mPlan.draw[static_cast<size_t>(band)]) return;
          const int y0 = band * bandHeight;
          DrawBand(band, y0, std::min(height, y0 + bandHeight));
        },
        threads);
  }
  RememberBands(bands, bandHeight, mPlan);
  // The workers read the primitives and states while drawing, so the queue may be emptied only
  // after the bands are done.
  Clear();
}

}  // namespace Kit
