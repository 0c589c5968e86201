/*
 * Keeps textures and images as 0xAARRGGBB words in memory, so that loading code can run without a
 * device. The renderer hands out empty images and textures and counts them; an image then either
 * makes a texture of its own or, inside an atlas, writes its file into its region of the texture
 * it was given. Pixels live only in the texture, so images sharing one see each other's changes.
 */
#include "support/ImageMemoryBackend.h"

#include "Renderer/ImageFileReader.h"

#include <algorithm>

namespace KitTest {

// A refused size leaves the old size and pixels as they were.
bool ImageMemoryTexture::Create(int w, int h) {
  if (w <= 0 || h <= 0) return false;
  SetSize(w, h);
  mPixels.assign(static_cast<size_t>(w) * h, 0u);
  return true;
}

// Decodes first, so a file that can't be read changes nothing and isn't counted. The file is not
// scaled: a 5 by 3 file in a 4 by 4 texture loses its last column and leaves the bottom row 0.
bool ImageMemoryTexture::LoadFromImageFile(const std::string& path, int w, int h) {
  std::vector<std::uint32_t> pixels;
  int fw = 0;
  int fh = 0;
  if (!Kit::ReadImageBits(path, pixels, fw, fh, false)) return false;
  ++mFileLoads;
  Create(w, h);
  for (int y = 0; y < std::min(h, fh); ++y) {
    for (int x = 0; x < std::min(w, fw); ++x)
      mPixels[static_cast<size_t>(y) * w + x] = pixels[static_cast<size_t>(y) * fw + x];
  }
  return true;
}

// A texture of another kind, or null, leaves the image with no texture at all.
bool ImageMemoryImage::SetTexture(std::shared_ptr<Kit::ImageTexture> texture) {
  mTexture = std::dynamic_pointer_cast<ImageMemoryTexture>(texture);
  return mTexture != nullptr;
}

bool ImageMemoryImage::LoadFromFiles(const std::string& colorPath, const std::string& alphaPath) {
  std::vector<std::uint32_t> pixels;
  int w = 0;
  int h = 0;
  // Counts the attempt, so files that fail to decode are included.
  ++mFileLoads;
  // Like the device backends: a file that does not decode gives the
  // checkerboard placeholder, loaded, and the answer false.
  const bool decoded = Kit::LoadImageWithAlpha(colorPath, alphaPath, pixels, w, h, false);
  if (!decoded) MakePlaceholder(pixels, w, h);
  // CreateFromPixels stands first so that the placeholder is made even when decoding failed.
  if (!mInAtlas || !mTexture) return CreateFromPixels(w, h, pixels.data()) && decoded;

  // Into the region of the atlas texture, turned when the region is.
  const int tw = mTexture->GetWidth();
  for (int y = 0; y < std::min(h, mHeight); ++y) {
    for (int x = 0; x < std::min(w, mWidth); ++x) {
      // A turned region is mHeight wide and mWidth tall, a quarter turn clockwise. With mHeight 3
      // and the region at 10, 20, pixel 0, 0 lands on 12, 20, pixel 1, 0 on 12, 21 and pixel 0, 2
      // on 10, 20.
      const int ax = mRotated ? mAtlasX + mHeight - 1 - y : mAtlasX + x;
      const int ay = mRotated ? mAtlasY + x : mAtlasY + y;
      if (ax < tw && ay < mTexture->GetHeight()) {
        mTexture->mPixels[static_cast<size_t>(ay) * tw + ax] =
            pixels[static_cast<size_t>(y) * w + x];
      }
    }
  }
  mLoaded = true;
  return decoded;
}

// Makes a fresh texture instead of resizing the current one, so an atlas shared with other images
// is left alone.
bool ImageMemoryImage::Create(int w, int h, int) {
  mTexture = std::make_shared<ImageMemoryTexture>();
  if (!mTexture->Create(w, h)) return false;
  mWidth = w;
  mHeight = h;
  mLoaded = true;
  return true;
}

bool ImageMemoryImage::CreateFromPixels(int w, int h, const std::uint32_t* pixels) {
  if (!Create(w, h, 0)) return false;
  mTexture->mPixels.assign(pixels, pixels + static_cast<size_t>(w) * h);
  return true;
}

// Coordinates are those of the whole texture, not of the image's atlas region. A rectangle
// reaching outside is refused, with out untouched; otherwise out must hold w * h words.
bool ImageMemoryImage::ReadPixels(int x, int y, int w, int h, std::uint32_t* out) {
  if (!mTexture || x < 0 || y < 0 || x + w > mTexture->GetWidth() || y + h > mTexture->GetHeight())
    return false;
  const int tw = mTexture->GetWidth();
  for (int row = 0; row < h; ++row) {
    for (int col = 0; col < w; ++col)
      out[row * w + col] = mTexture->mPixels[static_cast<size_t>(y + row) * tw + x + col];
  }
  return true;
}

std::shared_ptr<ImageMemoryImage> MakeMemoryImage(int w, int h,
                                                  const std::vector<std::uint32_t>& pixels) {
  auto image = std::make_shared<ImageMemoryImage>();
  image->CreateFromPixels(w, h, pixels.data());
  return image;
}

std::shared_ptr<Kit::Image> ImageMemoryRenderer::CreateImage() {
  ++mImagesMade;
  return std::make_shared<ImageMemoryImage>();
}

std::shared_ptr<Kit::ImageTexture> ImageMemoryRenderer::CreateTexture() {
  ++mTexturesMade;
  return std::make_shared<ImageMemoryTexture>();
}

}  // namespace KitTest
