#include "Renderer/DdsFileOpen.h"

#include "Renderer/ImageTexture.h"
#include "Renderer/RenderTypes.h"

#include <cstdio>

namespace Kit {

namespace {

constexpr long kDdsHeaderSize = 128;

}  // namespace

PakFileHandle* OpenDdsFile(ImageTexture& texture, const std::string& path, int width, int height,
                           int& dataSize) {
  PakFileHandle* const file = p_fopen(path.c_str(), "rb");
  if (!file) {
    return nullptr;
  }
  p_fseek(file, 0, SEEK_END);
  const long length = p_ftell(file);
  // The payload must hold the DXT5 blocks of the whole size (one byte per
  // pixel); a shorter one would be read past its end.
  const long long needed = static_cast<long long>(width) * height;
  if (length < kDdsHeaderSize || width <= 0 || height <= 0 || length - kDdsHeaderSize < needed) {
    p_fclose(file);
    return nullptr;
  }
  p_fseek(file, kDdsHeaderSize, SEEK_SET);
  dataSize = static_cast<int>(length - kDdsHeaderSize);
  texture.SetSize(width, height);
  texture.SetFormat(TextureFormat::DXT5);
  return file;
}

}  // namespace Kit
