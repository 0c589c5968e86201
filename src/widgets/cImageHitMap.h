#pragma once

#include <cstdint>
#include <vector>

namespace Kit {

class Image;

// An alpha mask over a logical area, for pixel-exact hit tests of buttons
// and of the game's characters, traps and luggage.
class cImageHitMap {
 public:
  void SetUseAlpha(bool use) { mUseAlpha = use; }
  void SetThreshold(std::uint8_t threshold) { mThreshold = threshold; }
  void Clear();
  // Takes maskWidth bytes per row, step bytes apart; the next row starts
  // stride bytes further, or maskWidth x step bytes when stride is negative.
  void FillFromPixels(const std::uint8_t* pixels, float width, float height, int maskWidth,
                      int maskHeight, int step, int stride);
  // The alpha bytes of the image's texture pixels over its logical size.
  bool LoadFromImage(Image* image);
  bool Contains(int x, int y, std::uint8_t threshold) const;
  bool Contains(int x, int y) const { return Contains(x, y, mThreshold); }

  bool IsEmpty() const { return mMask.empty(); }
  std::uint8_t GetThreshold() const { return mThreshold; }

  std::vector<std::uint8_t> mMask;
  float mHeight = 0.0f;
  float mWidth = 0.0f;
  int mMaskHeight = 0;
  int mMaskWidth = 0;
  std::uint8_t mThreshold = 48;
  bool mUseAlpha = true;
};

}  // namespace Kit
