#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Kit::ImageLib {

// A decoded picture: rows from top to bottom, each pixel 0xAARRGGBB. A
// caller that takes the pixels over moves them out.
class Image {
 public:
  virtual ~Image() = default;

  int mWidth = 0;
  int mHeight = 0;
  std::vector<std::uint32_t> mPixels;
};

// Pictures of this many pixels or more are refused instead of allocated.
constexpr std::uint64_t kMaxPixelCount = std::uint64_t{1} << 30;

// Decodes the image at path. With an extension only the decoder of that
// extension (any letter case) is tried; without one TGA, JPEG, PNG and GIF
// are tried in that order on the path plus their extension. With
// lookForAlpha an alpha file ("_" before the file name, else "_" appended)
// supplies the alpha from its blue channel. Null when nothing decodes.
std::unique_ptr<Image> LoadImageFile(const std::string& path, bool lookForAlpha);

// The colour given to an alpha file that stands without a colour file;
// process-wide, 0xFFFFFF at start.
void SetAlphaComposeColor(std::uint32_t rgb);
std::uint32_t GetAlphaComposeColor();

// The decoders, each given the full path; null when the file does not open
// or does not decode.
std::unique_ptr<Image> LoadTgaImage(const std::string& path);
std::unique_ptr<Image> LoadJpegImage(const std::string& path);
std::unique_ptr<Image> LoadPngImage(const std::string& path);
std::unique_ptr<Image> LoadGifImage(const std::string& path);

// Makes the renderer's image-file reader decode through LoadImageFile.
void InstallImageDecoders();

// An image of the size with zeroed pixels, or null when the size is empty
// or too large.
std::unique_ptr<Image> MakeImage(int width, int height);

}  // namespace Kit::ImageLib
