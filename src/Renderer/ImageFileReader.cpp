/*
 * Reads image files into 32-bit pixels through one installed decoder and optionally merges a
 * separate alpha image. LoadImageWithAlpha calls ReadImageBits for each file, which strips the
 * extension, decodes with retries, checks the size and swaps red and blue if asked. The decoder is
 * shared by all reads and is not locked, so it must be installed before images are read, above all
 * from other threads.
 */
#include "Renderer/ImageFileReader.h"

#include "app/core/ByteHelpers.h"
#include "app/core/PakFile.h"

#include <chrono>
#include <thread>
#include <utility>

namespace Kit {

namespace {

// A JPEG still being written by another process decodes badly for a moment.
constexpr int kJpegRetries = 10;

ImageFileDecoder& Decoder() {
  // Built on first use, so a decoder can be installed even while other files' globals are being
  // constructed.
  static ImageFileDecoder decoder;
  return decoder;
}

bool Decode(const std::string& path, DecodedImage& image) {
  // Clears what a failed earlier attempt may have left. The test below matters because calling an
  // empty std::function throws.
  image = DecodedImage();
  return Decoder() && Decoder()(path, image);
}

bool FileOpens(const std::string& path) { return static_cast<bool>(PakFile(path.c_str(), "rb")); }

bool DecodeWithRetries(const std::string& path, DecodedImage& image) {
  if (Decode(path, image)) {
    return true;
  }
  const std::string jpeg = path + ".jpg";
  // The wait applies only while a .jpg of that name opens, so a missing image fails at once. A
  // damaged one costs eleven decodes and at least 10 ms.
  for (int attempt = 0; attempt < kJpegRetries && FileOpens(jpeg); ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (Decode(path, image)) {
      return true;
    }
  }
  return false;
}

std::string WithoutExtension(const std::string& path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos) {
    return path;
  }
  const size_t slash = path.rfind('/');
  const size_t backslash = path.rfind('\\');
  // A dot counts only after the last separator: "a.b/hero" stays whole, while "a.b/hero.png" loses
  // ".png".
  const bool afterSlash = slash == std::string::npos || dot > slash;
  const bool afterBackslash = backslash == std::string::npos || dot > backslash;
  return afterSlash && afterBackslash ? path.substr(0, dot) : path;
}

void CombineAlpha(std::vector<uint32_t>& color, const std::vector<uint32_t>& alpha) {
  // alpha needs at least as many pixels as color. Both may be the same vector, since each pixel is
  // read before it is written.
  for (size_t i = 0; i < color.size(); ++i) {
    color[i] = (color[i] & 0x00FFFFFFu) | ((alpha[i] & 0xFFu) << 24);
  }
}

}  // namespace

void SetImageFileDecoder(ImageFileDecoder decoder) { Decoder() = std::move(decoder); }

bool ReadImageBits(const std::string& path, std::vector<uint32_t>& pixels, int& width, int& height,
                   bool swap) {
  pixels.clear();
  const size_t dot = path.rfind('.');
  const std::string extension = dot == std::string::npos ? path : path.substr(dot);
  // The comparison is exact and case-sensitive. Other extensions are dropped below, so they do not
  // tell the decoder which format to use.
  if (extension == ".bmp" || extension == ".dds") {
    return false;
  }

  DecodedImage image;
  if (!DecodeWithRetries(WithoutExtension(path), image)) {
    return false;
  }
  const size_t count = static_cast<size_t>(image.mWidth) * static_cast<size_t>(image.mHeight);
  // The sign tests come first because a negative side makes count meaningless.
  if (image.mWidth <= 0 || image.mHeight <= 0 || image.mPixels.size() < count) {
    return false;
  }
  // Drops surplus pixels, so the size is exactly width x height, which CombineAlpha relies on.
  image.mPixels.resize(count);
  if (swap) {
    for (uint32_t& p : image.mPixels) {
      p = SwapRedBlue(p);
    }
  }
  pixels = std::move(image.mPixels);
  width = image.mWidth;
  height = image.mHeight;
  return true;
}

bool LoadImageWithAlpha(const std::string& colorPath, const std::string& alphaPath,
                        std::vector<uint32_t>& pixels, int& width, int& height, bool swap) {
  pixels.clear();
  std::vector<uint32_t> color;
  int colorWidth = 0;
  int colorHeight = 0;
  if (!ReadImageBits(colorPath, color, colorWidth, colorHeight, swap)) {
    if (alphaPath.empty() || !ReadImageBits(alphaPath, color, colorWidth, colorHeight, swap)) {
      return false;
    }
    // The alpha image stands in for the colour image too.
    CombineAlpha(color, color);
  } else if (!alphaPath.empty()) {
    std::vector<uint32_t> alpha;
    int alphaWidth = 0;
    int alphaHeight = 0;
    // If this fails, the colour image keeps its own alpha and the load still succeeds. Equal sizes
    // also keep CombineAlpha within the alpha vector.
    if (ReadImageBits(alphaPath, alpha, alphaWidth, alphaHeight, swap) &&
        alphaWidth == colorWidth && alphaHeight == colorHeight) {
      CombineAlpha(color, alpha);
    }
  }
  pixels = std::move(color);
  width = colorWidth;
  height = colorHeight;
  return true;
}

}  // namespace Kit
