// DDS textures as the Direct3D and OpenGL textures load them: the opener
// checks the payload against the size the manifest gives, then the DXT5
// blocks are read and decoded. The first two bytes of the input choose that
// size (4 to 128 pixels a side); the rest is the file.
#include "FuzzInput.h"

#include "Renderer/DdsFileOpen.h"
#include "Renderer/DxtDecoder.h"
#include "Renderer/ImageTexture.h"
#include "Renderer/RenderTypes.h"
#include "app/core/PakFile.h"

#include <vector>

namespace {

// A texture that only keeps what the opener gives it.
class PlainTexture final : public Kit::ImageTexture {
 public:
  bool IsOnDevice() override { return false; }
  void Upload() override {}
  bool Create(int w, int h) override {
    SetSize(w, h);
    return true;
  }
  bool LoadDDS(const std::string&, int, int) override { return false; }
  bool LoadFromImageFile(const std::string&, int, int) override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int width = 4 * (1 + data[0] % 32);
  const int height = 4 * (1 + data[1] % 32);
  const std::string path = KitFuzz::WriteInput(data + 2, size - 2, "input.dds");

  PlainTexture texture;
  int payload = 0;
  const Kit::PakFile file = Kit::OpenDdsFile(texture, path, width, height, payload);
  if (!file) return 0;
  // The level holds width x height bytes of blocks; a longer payload is
  // refused, as the textures do.
  std::vector<std::uint8_t> blocks(static_cast<std::size_t>(width) * height);
  const bool read = payload > 0 && payload <= width * height &&
                    Kit::p_fread(blocks.data(), 1, static_cast<std::size_t>(payload), file.Get()) ==
                        static_cast<std::size_t>(payload);
  if (!read) return 0;
  std::vector<std::uint32_t> pixels(blocks.size());
  Kit::DecodeBlocks(Kit::TextureFormat::DXT5, blocks.data(), width, height, width * 4,
                    pixels.data());
  return 0;
}
