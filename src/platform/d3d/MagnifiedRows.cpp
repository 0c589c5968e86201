#include "platform/d3d/MagnifiedRows.h"

#include <algorithm>
#include <cstddef>
#include <type_traits>

#if defined(KIT_WIDE_SIMD)

namespace Kit {
namespace {

#define KIT_AVX512 __attribute__((target("avx512f,avx512bw")))
// GCC's own 512-bit headers trip its uninitialised-value warning.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

// A span is worked in pieces of at most this many pixels, whose columns
// (at most one more than the pixels) fit the tables below, with room for
// the entries a last step reads past them and a last block writes.
constexpr int kPiece = 256;
constexpr int kTable = kPiece + 1 + 32;

template <bool kWrap>
inline int Address(int i, int size) {
  if constexpr (kWrap) return i & (size - 1);
  return i < 0 ? 0 : (i >= size ? size - 1 : i);
}

// A texel widened to 16 bits a channel, in one 64-bit entry.
inline uint64_t Widened(uint32_t texel) {
  uint64_t wide = 0;
  for (int c = 0; c < 4; ++c) wide |= static_cast<uint64_t>((texel >> (8 * c)) & 0xFF) << (16 * c);
  return wide;
}

// Per 16-bit channel, (b - a) << 7 of two widened texels.
inline uint64_t ShiftedStep(uint64_t a, uint64_t b) {
  uint64_t step = 0;
  for (int c = 0; c < 4; ++c) {
    const int d =
        static_cast<int>((b >> (16 * c)) & 0xFFFF) - static_cast<int>((a >> (16 * c)) & 0xFFFF);
    step |= static_cast<uint64_t>(static_cast<uint16_t>(d * 128)) << (16 * c);
  }
  return step;
}

// One row of a piece, column by column from the piece's leftmost: each
// texel widened to 16 bits a channel (one 64-bit entry), and its right
// neighbour's difference from it, shifted up by 7 as the filter step
// takes it. A pixel's horizontal filter is then one multiply and one add
// on its entries.
struct RowTable {
  alignas(64) uint64_t texel[kTable];
  alignas(64) uint64_t step[kTable];

  // The entry j of a table from column first of row, addressed.
  template <bool kWrap>
  void Addressed(const uint32_t* row, int width, int first, int j) {
    const uint64_t a = Widened(row[Address<kWrap>(first + j, width)]);
    texel[j] = a;
    step[j] = ShiftedStep(a, Widened(row[Address<kWrap>(first + j + 1, width)]));
  }

  // count entries from column first of row, addressed as kWrap says.
  template <bool kWrap>
  KIT_AVX512 void Fill(const uint32_t* row, int width, int first, int count) {
    // The columns whose right neighbours lie in the row, sixteen at a time
    // (the last block may write entries past them, set again below).
    const int inFrom = std::clamp(-first, 0, count);
    const int inTo = std::clamp(width - 1 - first, inFrom, count);
    for (int j = inFrom; j < inTo; j += 16) {
      const int left = inTo - j;
      const auto mask = static_cast<__mmask16>(left >= 16 ? 0xFFFF : (1u << left) - 1);
      const uint32_t* at = row + first + j;
      const __m512i here = _mm512_maskz_loadu_epi32(mask, at);
      const __m512i next = _mm512_maskz_loadu_epi32(mask, at + 1);
      for (int half = 0; half < 2; ++half) {
        const __m256i a =
            half == 0 ? _mm512_castsi512_si256(here) : _mm512_extracti64x4_epi64(here, 1);
        const __m256i b =
            half == 0 ? _mm512_castsi512_si256(next) : _mm512_extracti64x4_epi64(next, 1);
        const __m512i wideA = _mm512_cvtepu8_epi16(a), wideB = _mm512_cvtepu8_epi16(b);
        _mm512_storeu_si512(texel + j + 8 * half, wideA);
        _mm512_storeu_si512(step + j + 8 * half,
                            _mm512_slli_epi16(_mm512_sub_epi16(wideB, wideA), 7));
      }
    }
    // The columns at and past the row's ends, addressed one by one.
    for (int j = 0; j < inFrom; ++j) Addressed<kWrap>(row, width, first, j);
    for (int j = inTo; j < count; ++j) Addressed<kWrap>(row, width, first, j);
    // The entries the last step may read past the piece: any value will
    // do for pixels that are not stored, but they are set.
    for (int k = count; k < count + 16; k += 8) {
      _mm512_storeu_si512(texel + k, _mm512_setzero_si512());
      _mm512_storeu_si512(step + k, _mm512_setzero_si512());
    }
  }
};

// The eight entries of each table that a step reads, from its leftmost
// column on.
struct Window {
  __m512i topTexel, topStep, bottomTexel, bottomStep;
  KIT_AVX512 Window(const RowTable& top, const RowTable& bottom, int at)
      : topTexel(_mm512_loadu_si512(top.texel + at)),
        topStep(_mm512_loadu_si512(top.step + at)),
        bottomTexel(_mm512_loadu_si512(bottom.texel + at)),
        bottomStep(_mm512_loadu_si512(bottom.step + at)) {}
};

// Eight filtered pixels in one register of 64-bit lanes (a pixel's four
// 16-bit channels each), from the window's entries at each lane's index.
KIT_AVX512 inline __m512i FilterEight(const Window& w, __m512i index, __m512i fx2, __m512i fy2) {
  const __m512i upper =
      _mm512_add_epi16(_mm512_permutexvar_epi64(index, w.topTexel),
                       _mm512_mulhi_epi16(_mm512_permutexvar_epi64(index, w.topStep), fx2));
  const __m512i lower =
      _mm512_add_epi16(_mm512_permutexvar_epi64(index, w.bottomTexel),
                       _mm512_mulhi_epi16(_mm512_permutexvar_epi64(index, w.bottomStep), fx2));
  return _mm512_add_epi16(
      upper, _mm512_mulhi_epi16(_mm512_slli_epi16(_mm512_sub_epi16(lower, upper), 7), fy2));
}

// The sixteen pixels of a step in two registers: pixels 0, 1, 4, 5, 8, 9,
// 12 and 13 in the first, the others in the second, the order in which
// packing the two to bytes puts all sixteen back in line.
constexpr int kLaneOf[2][8] = {{0, 1, 4, 5, 8, 9, 12, 13}, {2, 3, 6, 7, 10, 11, 14, 15}};

template <bool kWrapU, bool kWrapV>
KIT_AVX512 void SamplePiece(const uint32_t* t, int w, int h, int64_t x, int64_t y, int64_t dx,
                            int n, uint32_t* out) {
  const int64_t last = x + (n - 1) * dx;
  const int first = static_cast<int>(std::min(x, last) >> 16);
  const int count = static_cast<int>(std::max(x, last) >> 16) - first + 1;
  const int row = static_cast<int>(y >> 16);
  RowTable top, bottom;
  top.Fill<kWrapU>(t + Address<kWrapV>(row, h) * w, w, first, count);
  bottom.Fill<kWrapU>(t + Address<kWrapV>(row + 1, h) * w, w, first, count);

  // Per lane: the coordinate (for the column) and its low 16 bits in each
  // of the four channels (for the weight, bits 8..15 taken twice over).
  alignas(64) int64_t at[2][8];
  alignas(64) uint64_t low[2][8];
  for (int r = 0; r < 2; ++r) {
    for (int j = 0; j < 8; ++j) {
      at[r][j] = x + kLaneOf[r][j] * dx;
      low[r][j] = (static_cast<uint64_t>(at[r][j]) & 0xFFFF) * 0x0001000100010001ull;
    }
  }
  __m512i columnA = _mm512_load_si512(at[0]), columnB = _mm512_load_si512(at[1]);
  __m512i weightA = _mm512_load_si512(low[0]), weightB = _mm512_load_si512(low[1]);
  const __m512i columnStep = _mm512_set1_epi64(16 * dx);
  const __m512i weightStep = _mm512_set1_epi16(static_cast<short>((16 * dx) & 0xFFFF));
  const __m512i weightBits = _mm512_set1_epi16(0x1FE);
  const __m512i fy2 = _mm512_set1_epi16(static_cast<short>((y >> 7) & 0x1FE));
  for (int i = 0; i < n; i += 16) {
    // The step's leftmost column among the table's: sixteen pixels read
    // at most eight. Pixels past the span of a last step may lie further
    // left (or right), but are not stored, and the tables have room.
    const int64_t from = x + i * dx;
    const int left = std::max(0, static_cast<int>(std::min(from, from + 15 * dx) >> 16) - first);
    const Window window(top, bottom, left);
    const __m512i base = _mm512_set1_epi64(first + left);
    const __m512i a = FilterEight(window, _mm512_sub_epi64(_mm512_srai_epi64(columnA, 16), base),
                                  _mm512_and_si512(_mm512_srli_epi16(weightA, 7), weightBits), fy2);
    const __m512i b = FilterEight(window, _mm512_sub_epi64(_mm512_srai_epi64(columnB, 16), base),
                                  _mm512_and_si512(_mm512_srli_epi16(weightB, 7), weightBits), fy2);
    columnA = _mm512_add_epi64(columnA, columnStep);
    columnB = _mm512_add_epi64(columnB, columnStep);
    weightA = _mm512_add_epi16(weightA, weightStep);
    weightB = _mm512_add_epi16(weightB, weightStep);
    const auto mask = n - i >= 16 ? __mmask16{0xFFFF} : static_cast<__mmask16>((1u << (n - i)) - 1);
    _mm512_mask_storeu_epi32(out + i, mask, _mm512_packus_epi16(a, b));
  }
}

#pragma GCC diagnostic pop

}  // namespace

void SampleMagnifiedRowAvx512(const uint32_t* texels, int width, int height, bool wrapU, bool wrapV,
                              int64_t x, int64_t y, int64_t dx, int n, uint32_t* out) {
  const auto piece = [&](auto wrapUTag, auto wrapVTag) {
    for (int i = 0; i < n; i += kPiece) {
      SamplePiece<decltype(wrapUTag)::value, decltype(wrapVTag)::value>(
          texels, width, height, x + i * dx, y, dx, std::min(kPiece, n - i), out + i);
    }
  };
  using Yes = std::true_type;
  using No = std::false_type;
  if (wrapU) return wrapV ? piece(Yes{}, Yes{}) : piece(Yes{}, No{});
  wrapV ? piece(No{}, Yes{}) : piece(No{}, No{});
}

}  // namespace Kit

#endif
