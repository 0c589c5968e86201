#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace KitTest {

// Tiny image files for decoder and loader tests. Pixels are 0xAARRGGBB
// words, rows from the top.
struct TestPicture {
  int mWidth = 0;
  int mHeight = 0;
  std::vector<std::uint32_t> mPixels;
};

// A picture with a different colour in every pixel (alpha varies too).
TestPicture MakeGradient(int width, int height);

enum class PngKind { Rgba, Rgb, Grey, Palette, Rgba16 };

// A PNG written by libpng: RGBA keeps alpha, RGB and grey drop it (grey
// keeps the green channel), a palette file uses up to 256 distinct colours
// with their alpha in a tRNS chunk, Rgba16 doubles every channel byte.
std::string MakePng(const TestPicture& picture, PngKind kind = PngKind::Rgba,
                    bool interlaced = false);

// A baseline JPEG written by libjpeg at the quality; grey keeps green.
std::string MakeJpeg(const TestPicture& picture, int quality = 95, bool grey = false);

// An uncompressed 32-bit TGA with the descriptor byte.
std::string MakeTga(const TestPicture& picture, int descriptor = 0x28,
                    const std::string& imageId = "");

// A GIF89a of palette indexes, LZW-coded with literal codes only.
struct GifSpec {
  int mWidth = 0;
  int mHeight = 0;
  std::vector<std::uint8_t> mIndexes;
  std::vector<std::uint32_t> mPalette;  // 0xRRGGBB entries, a power of two of them
  int mTransparent = -1;
  bool mInterlaced = false;
  bool mLocalTable = false;
  // LZW minimum code size; 0 picks the smallest that fits the table.
  int mMinCodeSize = 0;
};
std::string MakeGif(const GifSpec& spec);

// Writes bytes to a file; false when it can't.
bool WriteBytes(const std::string& path, const std::string& bytes);

}  // namespace KitTest
