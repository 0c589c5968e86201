#include "platform/d3d/PixelSpans.h"

#include "platform/d3d/SpanSampler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Kit {
namespace {

// Fills and copies of every length up to past the widest loop's unrolled
// step, from every offset within a vector, on every path this processor
// runs: each pixel of the run written as the scalar definition says, and
// none before or after it.
TEST(PixelSpans, FillAndCopyWriteExactlyTheRunOnEveryPath) {
  const SimdPath widest = WidestSimdPath();
  constexpr uint32_t kGuard = 0xDEADBEEFu;
  std::vector<uint32_t> source(200);
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint32_t>(i * 2654435761u);
  for (int path = 0; path <= static_cast<int>(widest); ++path) {
    SetSimdPath(static_cast<SimdPath>(path));
    for (int offset = 0; offset < 16; ++offset) {
      for (int n = 0; n <= 150; n += (n < 40 ? 1 : 7)) {
        std::vector<uint32_t> fill(200, kGuard);
        FillPixels(fill.data() + offset, n, 0x11223344u);
        for (uint32_t set : {0u, 0xFF000000u}) {
          std::vector<uint32_t> copy(200, kGuard);
          CopyPixels(copy.data() + offset, source.data() + 3, n, set);
          for (int i = 0; i < 200; ++i) {
            const bool inside = i >= offset && i < offset + n;
            ASSERT_EQ(copy[i], inside ? (source[i - offset + 3] | set) : kGuard)
                << "copy: path " << path << " offset " << offset << " n " << n << " at " << i;
          }
        }
        for (int i = 0; i < 200; ++i) {
          const bool inside = i >= offset && i < offset + n;
          ASSERT_EQ(fill[i], inside ? 0x11223344u : kGuard)
              << "fill: path " << path << " offset " << offset << " n " << n << " at " << i;
        }
      }
    }
  }
  SetSimdPath(widest);
}

}  // namespace
}  // namespace Kit
