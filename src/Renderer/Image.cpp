/*
 * Holds the backend-independent part of an image: its size, its place in an atlas, its texture
 * coordinates and the reading back of its pixels. Texture access goes through the virtual
 * GetTexture and ReadPixels, which a backend overrides. The pixel size, atlas region and texture
 * feed UpdateTexCoords, so they must be in place before SetSource or FinishFromPixels calls it.
 * GetBits uses the same region to return upright pixels.
 */
#include "Renderer/Image.h"

#include <vector>

#include "Renderer/ImageTexture.h"
#include "Renderer/Renderer.h"

namespace Kit {

namespace {

float StatedSize(const ImageResourceInfo& resource, float& stated, int pixels) {
  // -1 marks an absent size. The small-screen result is written back into the resource through the
  // reference, so later calls return it from here even if the pixel size changes: 150 pixels at
  // scale 0.46875 are kept as 320.
  if (stated != -1.0f) return stated;
  if (resource.mIPhoneSpecific) {
    stated = static_cast<float>(pixels / resource.mIPhoneScale);
    return stated;
  }
  return static_cast<float>(pixels);
}

int NextPowerOfTwo(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

// The side of the checkerboard shown for an image whose file failed.
constexpr int kPlaceholderSize = 32;

}  // namespace

void Image::TextureSizeFor(Renderer& renderer, int w, int h, int& tw, int& th) {
  const bool npot = renderer.SupportsNonPowerOfTwo();
  tw = npot ? w : NextPowerOfTwo(w);
  th = npot ? h : NextPowerOfTwo(h);
}

void Image::RenderTargetSize(int max, int w, int h, int& tw, int& th, float& u, float& v) {
  // With max 2048, a width of 300 gets a 512 texture and u = 300 / 512, about 0.586; a width of
  // 3000 gets 2048 and u = 1.
  tw = w < max ? NextPowerOfTwo(w) : max;
  th = h < max ? NextPowerOfTwo(h) : max;
  u = w <= max ? static_cast<float>(w) / static_cast<float>(tw) : 1.0f;
  v = h <= max ? static_cast<float>(h) / static_cast<float>(th) : 1.0f;
}

void Image::MakePlaceholder(std::vector<std::uint32_t>& pixels, int& w, int& h) {
  w = h = kPlaceholderSize;
  pixels.assign(static_cast<size_t>(w) * h, 0u);
  // The two words are each other's red-blue swap, so both upload byte orders show the same pair of
  // colours.
  for (int i = 0; i < h; ++i)
    for (int j = 0; j < w; ++j)
      pixels[static_cast<size_t>(i) * w + j] = (i + j) % 2 ? 0xFF0000FFu : 0xFFFF0000u;
}

void Image::FinishFromPixels(int w, int h) {
  mPath.clear();
  mId.clear();
  mStageCount = 1;
  mWidth = w;
  mHeight = h;
  mLoaded = true;
  // Last, because it reads the size set above and the texture's size.
  UpdateTexCoords();
}

float Image::GetWidth() {
  if (!mResource) return static_cast<float>(mWidth);
  return StatedSize(*mResource, mResource->mWidth, mWidth);
}

float Image::GetHeight() {
  if (!mResource) return static_cast<float>(mHeight);
  return StatedSize(*mResource, mResource->mHeight, mHeight);
}

float Image::GetCelWidth() { return mResource ? mResource->mCelWidth : GetWidth(); }

float Image::GetCelHeight() { return mResource ? mResource->mCelHeight : GetHeight(); }

void Image::Reset() {
  // The atlas region, corners, loaded and draw-disabled flags and read-back offset keep their
  // values; ClearAtlasRegion drops the region separately.
  mResource = nullptr;
  mPath.clear();
  mId.clear();
  mRepeatable = false;
  mStageCount = 0;
  mKind = kImage;
  mWidth = 1;
  mHeight = 1;
}

int Image::GetTextureFormat() {
  const std::shared_ptr<ImageTexture> texture = GetTexture();
  return texture ? texture->GetFormat() : 0;
}

void Image::SetSource(const std::string& path, const std::string& id) {
  UpdateTexCoords();
  mStageCount = 1;
  const auto powerOfTwo = [](int v) { return (v & (v - 1)) == 0; };
  // Repeating an atlas region would run into its neighbours. The bit test clears the lowest set
  // bit: 64 & 63 is 0, while 96 & 95 leaves 64.
  mRepeatable = !mInAtlas && powerOfTwo(mWidth) && powerOfTwo(mHeight);
  mPath = path;
  mId = id;
}

void Image::UpdateTexCoords() {
  const float x = mInAtlas ? static_cast<float>(mAtlasX) : 0.0f;
  const float y = mInAtlas ? static_cast<float>(mAtlasY) : 0.0f;
  float tw = 1.0f;
  float th = 1.0f;
  // Without a texture the divisors stay 1, so the corners come out in pixels.
  if (const std::shared_ptr<ImageTexture> texture = GetTexture()) {
    tw = static_cast<float>(texture->GetWidth());
    th = static_cast<float>(texture->GetHeight());
  }
  if (!mRotated) {
    mCorners.SetFromRect(x / tw, y / th, static_cast<float>(mWidth) / tw,
                         static_cast<float>(mHeight) / th);
    return;
  }
  // The region is height wide and width tall in the atlas; the image's
  // top-left uses the rectangle's top-right, and so on round.
  const FQuad r(x / tw, y / th, static_cast<float>(mHeight) / tw, static_cast<float>(mWidth) / th);
  mCorners.corners[0] = r.corners[1];
  mCorners.corners[1] = r.corners[2];
  mCorners.corners[2] = r.corners[3];
  mCorners.corners[3] = r.corners[0];
}

void Image::SetAtlasRegion(int x, int y, bool rotated, int w, int h) {
  // w and h are the upright image's size, even when rotated. The corners are not recomputed here;
  // SetSource or UpdateTexCoords must follow.
  mAtlasX = x;
  mAtlasY = y;
  mRotated = rotated;
  mInAtlas = true;
  mWidth = w;
  mHeight = h;
}

void Image::ClearAtlasRegion() {
  mAtlasX = 0;
  mAtlasY = 0;
  mRotated = false;
  mInAtlas = false;
}

bool Image::GetBits(std::uint32_t* pixels, int byteCount) {
  // The product is formed in 64 bits because width x height x 4 can exceed an int.
  if (static_cast<long long>(byteCount) < static_cast<long long>(mWidth) * mHeight * 4)
    return false;
  if (!mInAtlas) return ReadPixels(0, mReadBackRowOffset, mWidth, mHeight, pixels);
  if (!mRotated) return ReadPixels(mAtlasX, mAtlasY, mWidth, mHeight, pixels);

  std::vector<std::uint32_t> rotated(static_cast<std::size_t>(mWidth) * mHeight);
  // Width and height are swapped, as the stored region is mHeight wide and mWidth tall.
  if (!ReadPixels(mAtlasX, mAtlasY, mHeight, mWidth, rotated.data())) return false;
  for (int i = 0; i < mHeight; ++i) {
    for (int j = 0; j < mWidth; ++j) {
      // Image column j is stored row j, and image row i counts back from the right edge. In a 3 by
      // 2 image, pixel (0, 0) comes from index 1 and pixel (2, 1) from index 4.
      pixels[i * mWidth + j] = rotated[static_cast<std::size_t>(j) * mHeight + (mHeight - 1 - i)];
    }
  }
  return true;
}

bool Image::GetTextureSize(int& w, int& h) {
  if (!GetTexture()) {
    w = 0;
    h = 0;
    return false;
  }
  // This is the picture's size, which can be smaller than a texture padded to powers of two.
  w = mWidth;
  h = mHeight;
  return true;
}

}  // namespace Kit
