#include "resources/ImageLib.h"
#include "app/core/PakFile.h"

namespace Kit::ImageLib {

namespace {

constexpr size_t kHeaderSize = 18;
constexpr int kPixelDepth = 32;
// Top-left origin with 8 alpha bits.
constexpr int kDescriptor = 0x28;

int ReadU16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }

}  // namespace

std::unique_ptr<Image> LoadTgaImage(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(path, bytes) || bytes.size() < kHeaderSize) return nullptr;

  const std::uint8_t* const header = bytes.data();
  const size_t idLength = header[0];
  const int width = ReadU16(header + 12);
  const int height = ReadU16(header + 14);
  if (header[16] != kPixelDepth || header[17] != kDescriptor) return nullptr;

  if (!ImageSizeAllowed(width, height)) return nullptr;
  // A file too short for its pixels is refused before anything is made.
  const size_t dataSize = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  const size_t start = kHeaderSize + idLength;
  if (bytes.size() < start || bytes.size() - start < dataSize) return nullptr;
  std::unique_ptr<Image> image = MakeImage(width, height);
  if (!image) return nullptr;

  // Blue, green, red, alpha bytes are little-endian 0xAARRGGBB words.
  const std::uint8_t* p = bytes.data() + start;
  for (std::uint32_t& pixel : image->mPixels) {
    pixel = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
            (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    p += 4;
  }
  return image;
}

}  // namespace Kit::ImageLib
