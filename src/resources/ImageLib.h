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

// Whether a decoder may make a picture of this size: the one check every
// decoder makes on the size its header gives, before it allocates or
// decodes anything (InputLimits).
bool ImageSizeAllowed(std::int64_t width, std::int64_t height);

// An image of the size with zeroed pixels, or null when the size is empty
// or too large.
std::unique_ptr<Image> MakeImage(int width, int height);

}  // namespace Kit::ImageLib
