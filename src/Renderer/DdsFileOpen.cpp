#include "Renderer/DdsFileOpen.h"

#include "Renderer/ImageTexture.h"
#include "Renderer/RenderTypes.h"

#include <cstdio>

namespace Kit {

namespace {

constexpr long kDdsHeaderSize = 128;

}  // namespace

PakFile OpenDdsFile(ImageTexture& texture, const std::string& path, int width, int height,
                    int& dataSize) {
  PakFile file(path.c_str(), "rb");
  if (!file) return file;
  p_fseek(file.Get(), 0, SEEK_END);
  const long length = p_ftell(file.Get());
  // The payload must hold the DXT5 blocks of the whole size (one byte per
  // pixel); a shorter one would be read past its end.
  const long long needed = static_cast<long long>(width) * height;
  if (length < kDdsHeaderSize || width <= 0 || height <= 0 || length - kDdsHeaderSize < needed) {
    return PakFile();
  }
  p_fseek(file.Get(), kDdsHeaderSize, SEEK_SET);
  dataSize = static_cast<int>(length - kDdsHeaderSize);
  texture.SetSize(width, height);
  texture.SetFormat(TextureFormat::DXT5);
  return file;
}

}  // namespace Kit
