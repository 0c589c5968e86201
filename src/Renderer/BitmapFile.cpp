/*
 * Builds a whole BMP file in memory, headers first and then the padded pixel rows, and hands it to
 * the atomic writer in one piece. Numbers go through PutWord and PutLong, which emit the low byte
 * first as the format requires.
 */
#include "Renderer/BitmapFile.h"

#include "platform/files/AtomicFileWriter.h"

#include <cstddef>
#include <string>

namespace Kit {

namespace {

// The 14-byte file header plus the 40-byte info header.
constexpr uint32_t kHeaderSize = 54;

void PutWord(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

void PutLong(std::string& out, uint32_t v) {
  PutWord(out, static_cast<uint16_t>(v & 0xFFFF));
  PutWord(out, static_cast<uint16_t>(v >> 16));
}

}  // namespace

bool SaveBitmapFile(const uint32_t* pixels, int width, int height, int pitchBytes,
                    const std::string& path, bool bottomFirst) {
  if (!pixels || width <= 0 || height <= 0) {
    return false;
  }
  // Rounds up to a multiple of 4: 5 pixels take 15 bytes and are stored as 16.
  const uint32_t rowSize = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  const uint32_t imageSize = rowSize * static_cast<uint32_t>(height);

  std::string bytes;
  bytes.reserve(kHeaderSize + imageSize);
  bytes += "BM";
  PutLong(bytes, kHeaderSize + imageSize);
  PutWord(bytes, 0);
  PutWord(bytes, 0);
  PutLong(bytes, kHeaderSize);
  PutLong(bytes, 40);
  PutLong(bytes, static_cast<uint32_t>(width));
  PutLong(bytes, static_cast<uint32_t>(height));
  PutWord(bytes, 1);
  PutWord(bytes, 24);
  PutLong(bytes, 0);
  PutLong(bytes, imageSize);
  // Both resolutions and both palette counts stay 0.
  for (int i = 0; i < 4; ++i) {
    PutLong(bytes, 0);
  }

  const auto* const base = reinterpret_cast<const unsigned char*>(pixels);
  for (int i = 0; i < height; ++i) {
    const int row = bottomFirst ? height - 1 - i : i;
    // The pitch may exceed width * 4, so rows are found by bytes, not by pixels.
    const unsigned char* const line = base + static_cast<ptrdiff_t>(row) * pitchBytes;
    for (int x = 0; x < width; ++x) {
      bytes.append(reinterpret_cast<const char*>(line + x * 4), 3);
    }
    bytes.append(rowSize - static_cast<uint32_t>(width) * 3, '\0');
  }
  return WriteFileAtomically(path, bytes);
}

}  // namespace Kit
