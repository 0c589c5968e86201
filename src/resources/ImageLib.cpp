/*
 * Turns an image path into 32-bit pixels by handing it to the decoder its extension selects.
 * LoadImageFile decodes the colour file and, on request, a companion alpha file through the same
 * path, then merges the two. MakeImage gives zeroed pixel storage once the size check has passed.
 * The compose colour is atomic process-wide state, read only when an alpha file has no colour
 * file.
 */
#include "resources/ImageLib.h"

#include "Renderer/ImageFileReader.h"
#include "app/core/InputLimits.h"
#include "app/core/PakInterfaceBase.h"
#include "app/core/StringHelpers.h"

#include <atomic>
#include <cstdio>
#include <utility>

namespace Kit::ImageLib {

namespace {

std::atomic<std::uint32_t> gComposeColor{0xFFFFFFu};

using Decoder = std::unique_ptr<Image> (*)(const std::string&);

struct DecoderEntry {
  const char* mExtension;
  Decoder mDecode;
};

constexpr DecoderEntry kDecoders[] = {
    {".tga", LoadTgaImage},
    {".jpg", LoadJpegImage},
    {".png", LoadPngImage},
    {".gif", LoadGifImage},
};

size_t LastSeparator(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t backslash = path.rfind('\\');
  if (slash == std::string::npos) return backslash;
  // npos is the largest size_t, so a plain maximum would pick the separator that is absent.
  if (backslash == std::string::npos) return slash;
  return slash > backslash ? slash : backslash;
}

std::unique_ptr<Image> DecodeByExtension(const std::string& path) {
  const size_t dot = path.rfind('.');
  const size_t separator = LastSeparator(path);
  // A dot counts only after the last separator: "v1.2/hero" has no extension.
  const bool hasExtension =
      dot != std::string::npos && (separator == std::string::npos || dot > separator);
  const std::string base = hasExtension ? path.substr(0, dot) : path;
  const std::string extension = hasExtension ? ToLowerCopy(path.substr(dot)) : std::string();

  for (const DecoderEntry& entry : kDecoders) {
    // "Hero.PNG" is lowered to ".png" and opened as "Hero.png"; ".jpeg" matches no entry and ends
    // in null. Without an extension, "hero" tries each entry, so hero.tga wins over hero.png.
    if (!extension.empty() && extension != entry.mExtension) continue;
    if (std::unique_ptr<Image> image = entry.mDecode(base + entry.mExtension)) return image;
  }
  return nullptr;
}

std::unique_ptr<Image> LoadAlphaFile(const std::string& path) {
  const size_t separator = LastSeparator(path);
  const size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
  std::string before = path;
  before.insert(nameStart, 1, '_');
  // Passing false stops the search from looking for an alpha file of the alpha file, which would
  // recurse without end.
  if (std::unique_ptr<Image> alpha = LoadImageFile(before, false)) return alpha;
  return LoadImageFile(path + "_", false);
}

}  // namespace

// The top byte is cleared because LoadImageFile ORs this colour under the alpha it takes from the
// file.
void SetAlphaComposeColor(std::uint32_t rgb) { gComposeColor = rgb & 0xFFFFFFu; }

std::uint32_t GetAlphaComposeColor() { return gComposeColor; }

std::unique_ptr<Image> LoadImageFile(const std::string& path, bool lookForAlpha) {
  std::unique_ptr<Image> image = DecodeByExtension(path);
  if (!lookForAlpha) return image;

  std::unique_ptr<Image> alpha = LoadAlphaFile(path);
  if (!alpha) return image;
  if (!image) {
    const std::uint32_t color = GetAlphaComposeColor();
    // The blue byte becomes the alpha: 0xFF404040 with colour 0xFFFFFF gives 0x40FFFFFF.
    for (std::uint32_t& p : alpha->mPixels) p = ((p & 0xFFu) << 24) | color;
    return alpha;
  }
  // The merge pairs pixels by index, so an alpha file of another size is ignored and the image
  // keeps its own alpha.
  if (image->mWidth == alpha->mWidth && image->mHeight == alpha->mHeight) {
    for (size_t i = 0; i < image->mPixels.size(); ++i) {
      image->mPixels[i] = (image->mPixels[i] & 0x00FFFFFFu) | ((alpha->mPixels[i] & 0xFFu) << 24);
    }
  }
  return image;
}

void InstallImageDecoders() {
  SetImageFileDecoder([](const std::string& path, DecodedImage& out) {
    std::unique_ptr<Image> image = LoadImageFile(path, false);
    if (!image) return false;
    out.mWidth = image->mWidth;
    out.mHeight = image->mHeight;
    out.mPixels = std::move(image->mPixels);
    return true;
  });
}

bool ImageSizeAllowed(std::int64_t width, std::int64_t height) {
  return InputLimits::ImageSizeFits(width, height);
}

std::unique_ptr<Image> MakeImage(int width, int height) {
  // Checked before the casts below, which would turn a negative side into a huge count.
  if (!ImageSizeAllowed(width, height)) return nullptr;
  const std::uint64_t count =
      static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
  auto image = std::make_unique<Image>();
  image->mWidth = width;
  image->mHeight = height;
  image->mPixels.assign(static_cast<size_t>(count), 0u);
  return image;
}

}  // namespace Kit::ImageLib
