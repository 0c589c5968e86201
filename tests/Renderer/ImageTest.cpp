/*
 * Runs the shared image code on plain memory and checks where each pixel lands. A test gives a
 * MemoryImage its MemoryTexture, then sets an atlas region or a size, and only then reads bits or
 * texture coordinates, because those answers depend on both. Pixel reads end in the ReadPixels
 * override, which counts its calls. The blit and animation tests need no image at all: they call
 * BlitPixels on bare vectors and GetCelForTime on a filled-in AnimInfo.
 */
#include "Renderer/Image.h"
#include "Renderer/ImageTexture.h"
#include "Renderer/PixelBlit.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A texture of plain memory, so reads show exactly which texels were asked.
class MemoryTexture : public Kit::ImageTexture {
 public:
  // The cast comes before the multiplication, so the pixel count is computed in size_t and not in
  // int.
  MemoryTexture(int w, int h) : mPixels(static_cast<size_t>(w) * h, 0) { SetSize(w, h); }
  bool IsOnDevice() override { return true; }
  void Upload() override {}
  bool Create(int, int) override { return true; }
  bool LoadDDS(const std::string&, int, int) override { return false; }
  bool LoadFromImageFile(const std::string&, int, int) override { return false; }

  // Texels in row order, width times height of them. Tests fill this directly, and a replacement
  // vector must keep that length because ReadPixels indexes it by the texture size.
  std::vector<uint32_t> mPixels;
};

// Loading and creating are refused here, so the only texture is the one a test assigns to
// mTexture.
class MemoryImage : public Kit::Image {
 public:
  bool Bind(int) override { return true; }
  bool LoadFromFiles(const std::string&, const std::string&) override { return false; }
  bool Create(int, int, int) override { return false; }
  bool CreateFromPixels(int, int, const uint32_t*) override { return false; }
  int EchoArgument(int value) override { return value; }
  std::shared_ptr<Kit::ImageTexture> GetTexture() override { return mTexture; }
  bool HoldsTexture() override { return mTexture != nullptr; }

  // Refuses the whole rectangle if any part lies outside the texture, leaving out untouched.
  // Texture rows are GetWidth() apart, while rows in out are packed w apart.
  bool ReadPixels(int x, int y, int w, int h, uint32_t* out) override {
    // Counted before the checks, so a refused read shows up too.
    ++mReads;
    if (!mTexture || x < 0 || y < 0 || x + w > mTexture->GetWidth() ||
        y + h > mTexture->GetHeight()) {
      return false;
    }
    for (int row = 0; row < h; ++row) {
      for (int col = 0; col < w; ++col) {
        out[row * w + col] =
            mTexture->mPixels[static_cast<size_t>(y + row) * mTexture->GetWidth() + x + col];
      }
    }
    return true;
  }

  // Sets the image's own size without going through an atlas region or a texture.
  void SetSize(int w, int h) {
    mWidth = w;
    mHeight = h;
  }

  std::shared_ptr<MemoryTexture> mTexture;
  int mReads = 0;
};

// Consecutive values make every pixel different, so a swapped or shifted pixel shows in a
// comparison.
std::vector<uint32_t> Numbered(int count, uint32_t first) {
  std::vector<uint32_t> pixels;
  for (int i = 0; i < count; ++i) {
    pixels.push_back(first + static_cast<uint32_t>(i));
  }
  return pixels;
}

TEST(ImageTest, RotatedAtlasRegionReadsBackUpright) {
  // A 2 by 3 image stored rotated at (1, 0) of a 4 by 4 atlas.
  const std::vector<uint32_t> source = Numbered(6, 0xFF000001u);
  MemoryImage image;
  image.mTexture = std::make_shared<MemoryTexture>(4, 4);
  ASSERT_TRUE(
      Kit::BlitPixels(image.mTexture->mPixels.data(), 4, 4, 16, source.data(), 2, 3, 1, 0, true));
  // Image pixel (x, y) lies at atlas pixel (1 + 3 - 1 - y, x).
  EXPECT_EQ(image.mTexture->mPixels[0 * 4 + 3], source[0]);
  // Source index 1 is image pixel (1, 0), which goes to atlas (3, 1). Index 4 below is pixel (0,
  // 2), which goes to (1, 0).
  EXPECT_EQ(image.mTexture->mPixels[1 * 4 + 3], source[1]);
  EXPECT_EQ(image.mTexture->mPixels[0 * 4 + 1], source[2 * 2 + 0]);

  image.SetAtlasRegion(1, 0, true, 2, 3);
  std::vector<uint32_t> bits(6, 0);
  // The second argument is the buffer size in bytes: 6 pixels of 4 bytes.
  ASSERT_TRUE(image.GetBits(bits.data(), 24));
  EXPECT_EQ(bits, source);
}

TEST(ImageTest, GetBitsReadsTheRightTexels) {
  MemoryImage image;
  image.mTexture = std::make_shared<MemoryTexture>(4, 4);
  image.mTexture->mPixels = Numbered(16, 0);

  image.SetAtlasRegion(2, 1, false, 2, 2);
  std::vector<uint32_t> bits(4, 0);
  ASSERT_TRUE(image.GetBits(bits.data(), 16));
  // The region starts at texel 1 * 4 + 2 = 6, and its second row lies one texture row of 4 further
  // on, at 10.
  EXPECT_EQ(bits, (std::vector<uint32_t>{6, 7, 10, 11}));

  // Outside an atlas the read starts at the read-back row offset.
  image.ClearAtlasRegion();
  image.SetSize(4, 1);
  // Row 3 of a texture 4 wide starts at texel 3 * 4 = 12.
  image.SetReadBackRowOffset(3);
  ASSERT_TRUE(image.GetBits(bits.data(), 16));
  EXPECT_EQ(bits, (std::vector<uint32_t>{12, 13, 14, 15}));

  // A short buffer fails before the texture is touched.
  const int reads = image.mReads;
  // Four pixels need 16 bytes, so 15 is one short. The unchanged counter proves that ReadPixels
  // was not called.
  EXPECT_FALSE(image.GetBits(bits.data(), 15));
  EXPECT_EQ(image.mReads, reads);
}

TEST(ImageTest, BlitRefusesBlocksThatDoNotFit) {
  std::vector<uint32_t> atlas(16, 0);
  const std::vector<uint32_t> source = Numbered(6, 1);
  EXPECT_FALSE(Kit::BlitPixels(atlas.data(), 4, 4, 16, source.data(), 2, 3, 3, 0, false));
  // Turned, the 2 by 3 block is 3 wide, and 2 + 3 passes the atlas width of 4. Upright it would
  // fit at this x, so the check has to use the turned size.
  EXPECT_FALSE(Kit::BlitPixels(atlas.data(), 4, 4, 16, source.data(), 2, 3, 2, 0, true));
  EXPECT_FALSE(Kit::BlitPixels(atlas.data(), 4, 4, 16, source.data(), 2, 3, -1, 0, false));
  // A refused blit writes nothing, not even the part that would have fitted.
  EXPECT_EQ(atlas, std::vector<uint32_t>(16, 0));
  // The block ends exactly at the right and bottom edges (2 + 2 and 1 + 3), which is still
  // allowed.
  ASSERT_TRUE(Kit::BlitPixels(atlas.data(), 4, 4, 16, source.data(), 2, 3, 2, 1, false));
  EXPECT_EQ(atlas[1 * 4 + 2], 1u);
  EXPECT_EQ(atlas[3 * 4 + 3], 6u);
}

TEST(ImageTest, TexCoordsOfUprightAndRotatedRegions) {
  MemoryImage image;
  image.mTexture = std::make_shared<MemoryTexture>(4, 4);
  // Turned, the region covers texels 1 to 4 across and 0 to 2 down, so its edges are 0.25, 1.0, 0
  // and 0.5. Corners run clockwise from the image's top-left, whichever way it is stored.
  image.SetAtlasRegion(1, 0, true, 2, 3);
  image.UpdateTexCoords();
  const FQuad& q = *image.GetTexCoords(0);
  // The rectangle is (0.25, 0, 0.75, 0.5); the image's top-left uses its
  // top-right corner.
  EXPECT_FLOAT_EQ(q.corners[0].x, 1.0f);
  EXPECT_FLOAT_EQ(q.corners[0].y, 0.0f);
  EXPECT_FLOAT_EQ(q.corners[1].x, 1.0f);
  EXPECT_FLOAT_EQ(q.corners[1].y, 0.5f);
  EXPECT_FLOAT_EQ(q.corners[2].x, 0.25f);
  EXPECT_FLOAT_EQ(q.corners[2].y, 0.5f);
  EXPECT_FLOAT_EQ(q.corners[3].x, 0.25f);
  EXPECT_FLOAT_EQ(q.corners[3].y, 0.0f);

  // Upright, corner 0 is the region's own top-left, 2 / 4, and corner 2 its bottom-right, (2 + 2)
  // / 4.
  image.SetAtlasRegion(2, 2, false, 2, 2);
  image.UpdateTexCoords();
  EXPECT_FLOAT_EQ(image.GetTexCoords(0)->corners[0].x, 0.5f);
  EXPECT_FLOAT_EQ(image.GetTexCoords(0)->corners[2].y, 1.0f);
}

TEST(ImageTest, RepeatableOnlyOutsideAnAtlasWithPowerOfTwoSides) {
  struct Case {
    int w, h;
    bool atlas;
    bool repeatable;
  };
  // One bad side, here 100, is enough to rule out repeating, and so is an atlas even with good
  // sides. A side of 1 counts as a power of two.
  const Case cases[] = {{256, 128, false, true},
                        {256, 100, false, false},
                        {256, 128, true, false},
                        {1, 1, false, true}};
  for (const Case& c : cases) {
    MemoryImage image;
    if (c.atlas) {
      image.SetAtlasRegion(0, 0, false, c.w, c.h);
    } else {
      image.SetSize(c.w, c.h);
    }
    image.SetSource("images/a", "IMAGE_A");
    EXPECT_EQ(image.IsRepeatable(), c.repeatable) << c.w << "x" << c.h << (c.atlas ? " atlas" : "");
    EXPECT_EQ(image.GetStageCount(), 1);
    EXPECT_EQ(image.GetId(), "IMAGE_A");
  }
}

TEST(ImageTest, SizeAndCelsFromTheResource) {
  MemoryImage image;
  image.SetSize(200, 100);
  EXPECT_FLOAT_EQ(image.GetWidth(), 200.0f);
  EXPECT_FLOAT_EQ(image.GetCelHeight(), 100.0f);
  EXPECT_EQ(image.GetAnimInfo(), nullptr);
  // With no resource there is no animation, so any time gives cel 0 and the cel is the whole
  // image.
  EXPECT_EQ(image.GetCelForTime(500), 0);
  EXPECT_EQ(image.GetHotSpotX(), 0);

  Kit::ImageResourceInfo resource;
  resource.mWidth = 64.0f;
  resource.mCelWidth = 50.0f;
  resource.mHotSpotY = 7;
  // The image keeps the pointer: later changes to resource show through it. Values the resource
  // leaves unset, such as the height here, still come from the image.
  image.SetResource(&resource);
  EXPECT_FLOAT_EQ(image.GetWidth(), 64.0f);
  EXPECT_FLOAT_EQ(image.GetHeight(), 100.0f);
  EXPECT_EQ(image.GetWidthInt(), 64);
  EXPECT_FLOAT_EQ(image.GetCelWidth(), 50.0f);
  EXPECT_EQ(image.GetHotSpotY(), 7);

  // Small-screen images report their size scaled and keep it as stated.
  resource.mIPhoneSpecific = true;
  resource.mIPhoneScale = 0.5f;
  // 100 / 0.5 = 200. The read also stores the result in the resource.
  EXPECT_FLOAT_EQ(image.GetHeight(), 200.0f);
  EXPECT_FLOAT_EQ(resource.mHeight, 200.0f);
  // Working it out again would give 10 / 0.5 = 20, so 200 shows that the stored height is used.
  image.SetSize(200, 10);
  EXPECT_FLOAT_EQ(image.GetHeight(), 200.0f);

  image.Reset();
  EXPECT_EQ(image.GetResource(), nullptr);
}

TEST(ImageTest, CelForTimeTable) {
  struct Case {
    Kit::ImageAnimType type;
    int frameDelay, numCels;
    std::vector<int32_t> delays, frameMap;
    int total, time, cel;
  };
  // Once holds the last cel after the total time, and the frame map still applies: index 3 maps to
  // 2. Loop wraps first, 1250 % 1000 = 250, giving cel 2, and a zero total gives cel 0. With
  // delays 10, 20, 30, cel 1 lasts through time 29 and cel 2 starts at 30. Ping-pong at 45 is
  // index 4, which maps to 2.
  const Case cases[] = {
      {Kit::AnimOnce, 100, 10, {}, {}, 1000, 1500, 9},
      {Kit::AnimOnce, 100, 4, {}, {0, 1, 3, 2}, 400, 400, 2},
      {Kit::AnimLoop, 100, 10, {}, {}, 1000, 1250, 2},
      {Kit::AnimLoop, 100, 10, {}, {}, 0, 1250, 0},
      {Kit::AnimLoop, 1, 3, {10, 20, 30}, {}, 60, 29, 1},
      {Kit::AnimLoop, 1, 3, {10, 20, 30}, {}, 60, 30, 2},
      {Kit::AnimPingPong, 10, 6, {}, {0, 1, 2, 3, 2, 1}, 60, 45, 2},
  };
  for (const Case& c : cases) {
    Kit::AnimInfo info;
    info.mAnimType = c.type;
    info.mFrameDelay = c.frameDelay;
    info.mNumCels = c.numCels;
    info.mPerFrameDelay = c.delays;
    info.mFrameMap = c.frameMap;
    // The total is given by hand and not summed from the delays, which is how the zero case can be
    // tried.
    info.mTotalAnimTime = c.total;
    EXPECT_EQ(info.GetCelForTime(c.time), c.cel) << "type " << c.type << " at " << c.time;
  }
}

}  // namespace
