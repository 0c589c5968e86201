#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Kit {

// A decoded picture: rows from top to bottom, each pixel 0xAARRGGBB.
struct DecodedImage {
  int mWidth = 0;
  int mHeight = 0;
  std::vector<uint32_t> mPixels;
};

// Decodes the image file at a path without extension (the decoder tries its
// own list of extensions) or with one. The resources layer installs the file
// decoders here; until then every read fails.
using ImageFileDecoder = std::function<bool(const std::string& path, DecodedImage& image)>;
void SetImageFileDecoder(ImageFileDecoder decoder);

// Reads an image file into 32-bit pixels. ".bmp" and ".dds" paths are
// refused. With swap each pixel is stored as the bytes red, green, blue,
// alpha (OpenGL's upload order); without it the pixels stay 0xAARRGGBB
// words (Direct3D's order). On failure pixels is left empty.
bool ReadImageBits(const std::string& path, std::vector<uint32_t>& pixels, int& width, int& height,
                   bool swap);

// Reads the colour file and takes each pixel's alpha from byte 0 of the
// alpha file's pixel (an empty alpha path: none). An alpha file of another
// size is ignored; when the colour file fails the alpha file stands in for
// both.
bool LoadImageWithAlpha(const std::string& colorPath, const std::string& alphaPath,
                        std::vector<uint32_t>& pixels, int& width, int& height, bool swap);

}  // namespace Kit
