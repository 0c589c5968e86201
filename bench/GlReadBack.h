#pragma once
// What OpenGL drew, read back for a benchmark's check: the marker pixel a
// frame draws near its bottom-left corner before the swap, and the whole
// picture; and glFinish, so that a timed frame is a finished one.

#include "platform/gl/GlContext.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace KitBench {

class GlReadBack {
 public:
  GlReadBack(int width, int height)
      : mWidth(width),
        mHeight(height),
        mReadPixels(reinterpret_cast<ReadPixels>(Kit::GlContext::GetProcAddress("glReadPixels"))),
        mFinish(reinterpret_cast<FinishFunction>(Kit::GlContext::GetProcAddress("glFinish"))) {}
  bool Usable() const { return mReadPixels && mFinish; }
  // The marker at (2, 2) from the top left: green 0x20C040.
  bool MarkerShows() {
    std::uint8_t rgba[4] = {};
    mReadPixels(2, mHeight - 3, 1, 1, kRgba, kUnsignedByte, rgba);
    return rgba[0] == 0x20 && rgba[1] == 0xC0 && rgba[2] == 0x40;
  }
  // 0x00RRGGBB, rows top first.
  std::vector<std::uint32_t> Picture() {
    const std::size_t w = static_cast<std::size_t>(mWidth);
    const std::size_t h = static_cast<std::size_t>(mHeight);
    std::vector<std::uint8_t> rgba(w * h * 4);
    mReadPixels(0, 0, mWidth, mHeight, kRgba, kUnsignedByte, rgba.data());
    std::vector<std::uint32_t> picture(w * h);
    for (std::size_t y = 0; y < h; ++y)
      for (std::size_t x = 0; x < w; ++x) {
        const std::uint8_t* p = &rgba[((h - 1 - y) * w + x) * 4];
        picture[y * w + x] =
            static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
      }
    return picture;
  }
  void Finish() { mFinish(); }

 private:
  using ReadPixels = void (*)(int, int, int, int, unsigned, unsigned, void*);
  using FinishFunction = void (*)();
  static constexpr unsigned kRgba = 0x1908;          // GL_RGBA
  static constexpr unsigned kUnsignedByte = 0x1401;  // GL_UNSIGNED_BYTE
  int mWidth;
  int mHeight;
  ReadPixels mReadPixels;
  FinishFunction mFinish;
};

}  // namespace KitBench
