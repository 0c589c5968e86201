#include "widgets/cImageHitMap.h"

#include "Renderer/Image.h"

namespace Kit {

void cImageHitMap::Clear() {
  mMask.clear();
  mWidth = 0.0f;
  mHeight = 0.0f;
  mMaskWidth = 0;
  mMaskHeight = 0;
}

void cImageHitMap::FillFromPixels(const std::uint8_t* pixels, float width, float height,
                                  int maskWidth, int maskHeight, int step, int stride) {
  Clear();
  if (pixels == nullptr || maskWidth <= 0 || maskHeight <= 0) return;
  mWidth = width;
  mHeight = height;
  mMaskWidth = maskWidth;
  mMaskHeight = maskHeight;
  const long rowBytes = stride < 0 ? static_cast<long>(maskWidth) * step : stride;
  mMask.resize(static_cast<std::size_t>(maskWidth) * maskHeight);
  for (int row = 0; row < maskHeight; ++row) {
    const std::uint8_t* p = pixels + row * rowBytes;
    for (int col = 0; col < maskWidth; ++col) {
      mMask[static_cast<std::size_t>(row) * maskWidth + col] = p[static_cast<long>(col) * step];
    }
  }
}

bool cImageHitMap::LoadFromImage(Image* image) {
  Clear();
  int columns = 0;
  int rows = 0;
  if (image == nullptr || !image->GetTextureSize(columns, rows) || columns <= 0 || rows <= 0) {
    return false;
  }
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(columns) * rows);
  if (!image->GetBits(pixels.data(), static_cast<int>(pixels.size() * 4))) return false;
  // The alpha byte is the fourth byte of each little-endian ARGB word.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(pixels.data());
  FillFromPixels(bytes + 3, image->GetWidth(), image->GetHeight(), columns, rows, 4, -1);
  return true;
}

bool cImageHitMap::Contains(int x, int y, std::uint8_t threshold) const {
  // A mask that failed to load holds nothing and lets the hit rectangle
  // alone decide.
  if (mMask.empty()) return true;
  const double rowF = static_cast<double>(y) / mHeight * mMaskHeight;
  const double colF = static_cast<double>(x) / mWidth * mMaskWidth;
  // A zero logical size gives NaN or infinity, which no column or row holds.
  if (!(colF >= 0.0 && colF < mMaskWidth && rowF >= 0.0 && rowF < mMaskHeight)) return false;
  const int row = static_cast<int>(rowF);
  const int column = static_cast<int>(colF);
  if (!mUseAlpha) return true;
  return threshold < mMask[static_cast<std::size_t>(row) * mMaskWidth + column];
}

}  // namespace Kit
