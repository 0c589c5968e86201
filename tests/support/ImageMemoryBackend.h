#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Renderer/Image.h"
#include "Renderer/ImageTexture.h"
#include "Renderer/NullRenderer.h"

namespace KitTest {

// A texture whose pixels live in memory, loaded through the image-file
// reader, so loaders can be tested without a device. Counts its file loads.
class ImageMemoryTexture : public Kit::ImageTexture {
 public:
  bool IsOnDevice() override { return true; }
  void Upload() override {}
  bool Create(int w, int h) override;
  bool LoadDDS(const std::string&, int, int) override { return false; }
  bool LoadFromImageFile(const std::string& path, int w, int h) override;

  std::vector<std::uint32_t> mPixels;
  int mFileLoads = 0;
};

// An image drawn from a memory texture; inside an atlas it loads its own
// file into its region of the shared texture. Counts the files it reads.
class ImageMemoryImage : public Kit::Image {
 public:
  void Reset() override {}
  bool Bind(int) override { return true; }
  std::shared_ptr<Kit::ImageTexture> GetTexture() override { return mTexture; }
  bool SetTexture(std::shared_ptr<Kit::ImageTexture> texture) override;
  bool IsLoaded() override { return mLoaded; }
  bool LoadFromFiles(const std::string& colorPath, const std::string& alphaPath) override;
  bool Create(int w, int h, int) override;
  bool CreateFromPixels(int w, int h, const std::uint32_t* pixels) override;
  int EchoArgument(int value) override { return value; }
  bool ReadPixels(int x, int y, int w, int h, std::uint32_t* out) override;
  using Kit::Image::MakePlaceholder;

  // A pixel of the texture, rows top first; the image must be made.
  std::uint32_t& Pixel(int x, int y) {
    return mTexture->mPixels[static_cast<std::size_t>(y) * mTexture->GetWidth() + x];
  }

  std::shared_ptr<ImageMemoryTexture> mTexture;
  int mFileLoads = 0;
};

// A memory image of w by h pixels, rows top first.
std::shared_ptr<ImageMemoryImage> MakeMemoryImage(int w, int h,
                                                  const std::vector<std::uint32_t>& pixels);

// The null renderer with memory images and textures.
class ImageMemoryRenderer : public Kit::NullRenderer {
 public:
  std::shared_ptr<Kit::Image> CreateImage() override;
  std::shared_ptr<Kit::ImageTexture> CreateTexture() override;

  int mImagesMade = 0;
  int mTexturesMade = 0;
};

}  // namespace KitTest
