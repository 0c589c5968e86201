#include "platform/d3d/SpanSampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace Kit {
namespace {

// One texel at a time, as the device defines sampling: 16.16 coordinates in
// texels (the first rounded to 1/256 of a texel) stepped per pixel, filter weights from their
// bits 8..15, each row filtered across and then the two rows down, rounding down at each step.
int Wrapped(int64_t i, int size, bool wrap) {
  if (!wrap) return static_cast<int>(i < 0 ? 0 : (i >= size ? size - 1 : i));
  const int64_t m = i % size;
  return static_cast<int>(m < 0 ? m + size : m);
}

uint32_t Mix(uint32_t a, uint32_t b, uint32_t f) {
  uint32_t r = 0;
  for (int sh = 0; sh < 32; sh += 8) {
    const uint32_t x = (a >> sh) & 0xFF, y = (b >> sh) & 0xFF;
    r |= ((x * (256 - f) + y * f) >> 8) << sh;
  }
  return r;
}

std::vector<uint32_t> Reference(const RasterSampler& s, float u, float v, float du, float dv,
                                int n) {
  const double bias = s.linear ? 0.5 : 0.0;
  // Positions rounded to 1/256 of a texel, steps to 1/65536.
  const auto snap = [](double texels) {
    return static_cast<int64_t>(std::floor(texels * 256.0 + 0.5)) * 256;
  };
  int64_t x = snap(static_cast<double>(u) * s.width - bias);
  int64_t y = snap(static_cast<double>(v) * s.height - bias);
  const int64_t dx = std::llround(static_cast<double>(du) * s.width * 65536.0);
  const int64_t dy = std::llround(static_cast<double>(dv) * s.height * 65536.0);
  auto at = [&](int64_t i, int64_t j) {
    return s.texels[Wrapped(j, s.height, s.wrapV) * s.width + Wrapped(i, s.width, s.wrapU)];
  };
  std::vector<uint32_t> out;
  for (int k = 0; k < n; ++k, x += dx, y += dy) {
    const int64_t i = x >> 16, j = y >> 16;
    if (!s.linear) {
      out.push_back(at(i, j));
      continue;
    }
    const uint32_t fx = static_cast<uint32_t>((x >> 8) & 0xFF),
                   fy = static_cast<uint32_t>((y >> 8) & 0xFF);
    out.push_back(
        Mix(Mix(at(i, j), at(i + 1, j), fx), Mix(at(i, j + 1), at(i + 1, j + 1), fx), fy));
  }
  return out;
}

std::vector<uint32_t> Texels(int w, int h) {
  std::vector<uint32_t> t(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < t.size(); ++i) t[i] = static_cast<uint32_t>(i * 2654435761u) ^ 0x5A3C96E1u;
  return t;
}

// A sampler over w x h texels, filtered or not, each axis wrapped or clamped.
RasterSampler SamplerOver(const std::vector<uint32_t>& texels, int w, int h, bool linear,
                          bool wrapU, bool wrapV) {
  RasterSampler s;
  s.texels = texels.data();
  s.width = w;
  s.height = h;
  s.linear = linear;
  s.wrapU = wrapU;
  s.wrapV = wrapV;
  return s;
}

// The vectorised sampler against the texel-by-texel definition, for every
// address mode, power-of-two and other sizes, spans of odd and even length
// that run off both ends of the texture, magnified, minified, backwards and
// slanted (the rows change along the span).
TEST(SpanSampler, MatchesTexelByTexelSamplingInEveryMode) {
  struct Size {
    int w, h;
  };
  struct Walk {
    float u, v, du, dv;
    int n;
  };
  const Size sizes[] = {{16, 8}, {5, 3}, {1, 1}, {2, 7}};
  const Walk walks[] = {
      {-0.3f, 0.4f, 0.013f, 0.0f, 157},   // magnified, off the left and right ends
      {0.1f, -0.2f, 0.37f, 0.0f, 9},      // minified
      {1.7f, 0.5f, -0.021f, 0.0f, 120},   // backwards from past the right end
      {0.2f, 0.1f, 0.011f, 0.007f, 131},  // slanted
      {-2.5f, 3.25f, 0.05f, -0.031f, 64}, {0.5f, 0.5f, 0.0f, 0.0f, 1},
  };
  for (const Size size : sizes) {
    const std::vector<uint32_t> texels = Texels(size.w, size.h);
    for (int mode = 0; mode < 8; ++mode) {
      const RasterSampler s =
          SamplerOver(texels, size.w, size.h, (mode & 1) != 0, (mode & 2) != 0, (mode & 4) != 0);
      for (const Walk& walk : walks) {
        std::vector<uint32_t> got(static_cast<size_t>(walk.n) + 1, 0xDEADBEEFu);
        SampleSpan(s, walk.u, walk.v, walk.du, walk.dv, walk.n, got.data());
        const std::vector<uint32_t> want = Reference(s, walk.u, walk.v, walk.du, walk.dv, walk.n);
        for (int i = 0; i < walk.n; ++i)
          ASSERT_EQ(got[i], want[i]) << "size " << size.w << "x" << size.h << " mode " << mode
                                     << " walk u " << walk.u << " pixel " << i;
        EXPECT_EQ(got[walk.n], 0xDEADBEEFu) << "wrote past the span";
      }
    }
  }
}

// Every instruction-set path this processor runs gives the texel-by-texel
// result on random spans: random sizes, address modes, positions, steps and
// lengths (long enough for the widest loops and their remainders).
TEST(SpanSampler, EveryPathGivesTheSamePixelsOnRandomSpans) {
  std::mt19937 random(20);
  const auto uniform = [&](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(random);
  };
  const SimdPath widest = WidestSimdPath();
  for (int round = 0; round < 400; ++round) {
    const int sizes[] = {1, 2, 3, 8, 16, 64, 100, 256};
    const int w = sizes[random() % 8], h = sizes[random() % 8];
    const std::vector<uint32_t> texels = Texels(w, h);
    RasterSampler s;
    s.texels = texels.data();
    s.width = w;
    s.height = h;
    s.linear = round % 4 != 0;
    s.wrapU = random() % 2 == 0;
    s.wrapV = random() % 2 == 0;
    // Steps of up to a texel and a half a pixel, or of up to a twentieth of
    // the texture; rows fixed along the span in a third of the rounds.
    // One round in five walks whole texels from a texel's corner or centre
    // (the copy of texel-aligned spans).
    const bool aligned = round % 5 == 4;
    float du =
        round % 2 == 0 ? uniform(-1.5f, 1.5f) / static_cast<float>(w) : uniform(-0.05f, 0.05f);
    float dv = round % 3 == 0 ? 0.0f : uniform(-0.02f, 0.02f);
    float u0 = uniform(-1.5f, 2.5f), v0 = uniform(-1.5f, 2.5f);
    if (aligned) {
      du = 1.0f / static_cast<float>(w);
      dv = 0.0f;
      const float half = s.linear ? 0.5f : static_cast<float>(random() % 2) * 0.25f;
      u0 = (static_cast<float>(static_cast<int>(random() % 600)) - 300.0f + half) /
           static_cast<float>(w);
      v0 = (static_cast<float>(static_cast<int>(random() % 600)) - 300.0f + half) /
           static_cast<float>(h);
    }
    const float u = u0, v = v0;
    const int n = 1 + static_cast<int>(random() % 256);
    const std::vector<uint32_t> want = Reference(s, u, v, du, dv, n);
    for (int path = 0; path <= static_cast<int>(widest); ++path) {
      SetSimdPath(static_cast<SimdPath>(path));
      std::vector<uint32_t> got(static_cast<size_t>(n) + 1, 0xDEADBEEFu);
      SampleSpan(s, u, v, du, dv, n, got.data());
      ASSERT_EQ(got.back(), 0xDEADBEEFu) << "path " << path << " wrote past the span";
      got.pop_back();
      ASSERT_EQ(got, want) << "path " << path << " round " << round << " size " << w << "x" << h
                           << " linear " << s.linear << " wrap " << s.wrapU << s.wrapV;
    }
  }
  SetSimdPath(widest);
  EXPECT_EQ(ActiveSimdPath(), widest);
}

// Spans along one row at 1:1 and minified up to past 4:1, either way, as
// images drawn at or below their size give them: every path reads them as runs of
// neighbouring texels (or copies them) and must still give the
// texel-by-texel result, at the texture's edges too, clamped or wrapped.
TEST(SpanSampler, RowSpansAtOneToOneAndMinifiedMatchOnEveryPath) {
  const SimdPath widest = WidestSimdPath();
  const struct { int w, h; } sizes[] = {{64, 4}, {256, 2}, {37, 3}, {8, 8}};
  // Negative steps are images drawn mirrored.
  const float texelsPerPixel[] = {1.0f, 1.25f, 2.0f, 3.0f, 3.9f, 4.0f, 4.2f, -1.25f, -2.0f, -3.5f};
  const float starts[] = {-0.2f, 0.0f, 0.37f, 0.93f};
  for (const auto size : sizes) {
    const std::vector<uint32_t> texels = Texels(size.w, size.h);
    for (int mode = 0; mode < 8; ++mode) {
      const RasterSampler s =
          SamplerOver(texels, size.w, size.h, (mode & 1) != 0, (mode & 2) != 0, (mode & 4) != 0);
      for (const float step : texelsPerPixel) {
        for (const float start : starts) {
          const float du = step / static_cast<float>(size.w);
          // A texel's centre (texel-aligned at 1:1), then a point between.
          for (const float offset : {0.5f, 0.3f}) {
            const float u = start + offset / static_cast<float>(size.w);
            const float v = (1.0f + offset) / static_cast<float>(size.h);
            const int n = 150;
            const std::vector<uint32_t> want = Reference(s, u, v, du, 0.0f, n);
            for (int path = 0; path <= static_cast<int>(widest); ++path) {
              SetSimdPath(static_cast<SimdPath>(path));
              std::vector<uint32_t> got(static_cast<size_t>(n) + 1, 0xDEADBEEFu);
              SampleSpan(s, u, v, du, 0.0f, n, got.data());
              ASSERT_EQ(got.back(), 0xDEADBEEFu) << "path " << path << " wrote past the span";
              got.pop_back();
              ASSERT_EQ(got, want) << "path " << path << " size " << size.w << "x" << size.h
                                   << " mode " << mode << " step " << step << " u " << u;
            }
          }
        }
      }
    }
  }
  SetSimdPath(widest);
}

// Long spans along one row of an image drawn three or more times its size,
// either way: the widest path works them in pieces of a few hundred pixels
// from tables of each row's texels, and must still give the texel-by-texel
// result across the pieces' joins and at the texture's edges, clamped or
// wrapped, for spans that start off the texture or lie wholly beside it.
TEST(SpanSampler, LongMagnifiedRowSpansMatchOnEveryPath) {
  const SimdPath widest = WidestSimdPath();
  const struct { int w, h; } sizes[] = {{64, 4}, {256, 2}, {37, 3}, {4, 4}};
  const float texelsPerPixel[] = {1.0f / 3.0f, 0.25f, 0.1f, 1.0f / 16.0f, -0.25f, -1.0f / 3.0f};
  const float starts[] = {-1.5f, -0.05f, 0.0f, 0.61f, 1.2f};
  for (const auto size : sizes) {
    const std::vector<uint32_t> texels = Texels(size.w, size.h);
    for (int mode = 0; mode < 4; ++mode) {
      const RasterSampler s =
          SamplerOver(texels, size.w, size.h, true, (mode & 1) != 0, (mode & 2) != 0);
      for (const float step : texelsPerPixel) {
        for (const float start : starts) {
          for (const int n : {17, 300, 777}) {
            const float du = step / static_cast<float>(size.w);
            const float u = start + 0.3f / static_cast<float>(size.w);
            const float v = 1.7f / static_cast<float>(size.h);
            const std::vector<uint32_t> want = Reference(s, u, v, du, 0.0f, n);
            for (int path = 0; path <= static_cast<int>(widest); ++path) {
              SetSimdPath(static_cast<SimdPath>(path));
              std::vector<uint32_t> got(static_cast<size_t>(n) + 1, 0xDEADBEEFu);
              SampleSpan(s, u, v, du, 0.0f, n, got.data());
              ASSERT_EQ(got.back(), 0xDEADBEEFu) << "path " << path << " wrote past the span";
              got.pop_back();
              ASSERT_EQ(got, want)
                  << "path " << path << " size " << size.w << "x" << size.h << " mode " << mode
                  << " step " << step << " u " << u << " n " << n;
            }
          }
        }
      }
    }
  }
  SetSimdPath(widest);
}

// A span that takes a run of texels unchanged is handed back as the run in
// the texture itself, not copied; any other span (a filter weight, a step
// other than one texel, a run past the row's end or a wrapped one) is
// sampled into the buffer given. Either way the pixels are the
// texel-by-texel result.
TEST(SpanSampler, UnchangedRunsAreHandedBackInPlace) {
  const std::vector<uint32_t> texels = Texels(64, 8);
  const struct {
    const char* what;
    bool linear, wrap;
    float u, v, du;
    int n;
    int inPlaceAt;  // the run's first texel, or -1 when sampled
  } cases[] = {
      {"bilinear at texel centres", true, false, 3.5f / 64, 2.5f / 8, 1.0f / 64, 40, 2 * 64 + 3},
      {"point sampled", false, false, 10.25f / 64, 5.75f / 8, 1.0f / 64, 54, 5 * 64 + 10},
      {"a filter weight", true, false, 3.75f / 64, 2.5f / 8, 1.0f / 64, 40, -1},
      {"magnified", true, false, 3.5f / 64, 2.5f / 8, 0.5f / 64, 40, -1},
      {"past the row's end", true, false, 30.5f / 64, 2.5f / 8, 1.0f / 64, 40, -1},
      {"wrapped from the left", false, true, -2.0f / 64, 1.0f / 8, 1.0f / 64, 10, -1},
  };
  for (const auto& c : cases) {
    const RasterSampler s = SamplerOver(texels, 64, 8, c.linear, c.wrap, c.wrap);
    std::vector<uint32_t> buffer(static_cast<size_t>(c.n), 0xDEADBEEFu);
    const uint32_t* got = SampleSpanOrRun(s, c.u, c.v, c.du, 0.0f, c.n, buffer.data());
    if (c.inPlaceAt >= 0)
      EXPECT_EQ(got, texels.data() + c.inPlaceAt) << c.what;
    else
      EXPECT_EQ(got, buffer.data()) << c.what;
    EXPECT_EQ(std::vector<uint32_t>(got, got + c.n), Reference(s, c.u, c.v, c.du, 0.0f, c.n))
        << c.what;
  }
}

}  // namespace
}  // namespace Kit
