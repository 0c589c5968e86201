/*
 * Checks that Direct3D 9 images and textures hold, show and write out the right pixels, on a
 * software device instead of a graphics card. A typical test makes a picture in memory, writes it
 * to a temporary folder, loads it through an image, a texture or the resource manager, and
 * compares the pixels read back, and often those drawn to the back buffer, with the original. The
 * harness changes state that outlives a single renderer (device caps and the image file decoder),
 * so its SetUp and TearDown have to run as a pair around each test.
 */
#include "Renderer/DirectX/D3D9Image.h"
#include "Renderer/DirectX/D3D9Renderer.h"
#include "Renderer/DirectX/D3D9Texture.h"
#include "Renderer/ImageFileReader.h"
#include "support/RendererPixelChecks.h"
#include "Renderer/WholeChainPicture.h"
#include "app/core/System.h"
#include "platform/d3d/Direct3D9.h"
#include "resources/ImageLib.h"
#include "resources/ResourceManager.h"
#include "support/ImageMaker.h"
#include "support/SoftDeviceHarness.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

namespace Kit {
namespace {

using KitTest::Channel;
using KitTest::kPixelH;
using KitTest::kPixelW;

// The Direct3D 9 renderer on the software device, on a hidden window of the
// dummy video driver, registered as the renderer service, with the image
// file decoders of the resource layer installed.
class D3D9Harness : public KitTest::SoftDeviceHarness<D3D9Renderer> {
 public:
  // Caps for the device made by SetUp: a test can ask for powers of two.
  explicit D3D9Harness(std::uint32_t textureCaps = 0) : mTextureCaps(textureCaps) {}

  // The caps apply to Direct3D objects made afterwards, so they must be set before Open creates
  // the renderer. If Open fails, the decoders are not installed and the result is false, with the
  // reason passed back through why.
  bool SetUp(std::string& why, int w = kPixelW, int h = kPixelH) {
    D3DCAPS9 caps = Direct3D9::DefaultCaps();
    caps.TextureCaps = mTextureCaps;
    Direct3D9::SetCapsForNewObjects(caps);
    if (!Open(why, L"dx9 image test", "Direct3D 9", CreateD3D9Renderer, w, h)) return false;
    ImageLib::InstallImageDecoders();
    return true;
  }

  // Undoes what SetUp changed beyond this object. Without the last line, a test that asked for
  // power-of-two textures would pass that limit on to the tests after it. GoogleTest also calls
  // the fixture's TearDown after a skipped SetUp, so this has to work when Open failed.
  void TearDown() {
    SetImageFileDecoder(nullptr);
    Close();
    Direct3D9::SetCapsForNewObjects(Direct3D9::DefaultCaps());
  }

  D3D9Renderer& Dx9() { return *mRenderer; }

  // The frame is ended before the back buffer is read, so the whole frame is in it. The alpha byte
  // is cleared, so expected values are plain 0xRRGGBB and black is 0.
  std::vector<std::uint32_t> EndFrameAndRead() {
    EXPECT_TRUE(mRenderer->EndFrame());
    std::vector<std::uint32_t> out = BackBuffer();
    for (auto& p : out) p &= 0xFFFFFFu;
    return out;
  }

 private:
  std::uint32_t mTextureCaps;
};

}  // namespace
}  // namespace Kit

namespace KitTest {
// GoogleTest looks up a typed suite in the namespace that registered it, which is why these two
// lines stand in KitTest while the harness stays in Kit.
INSTANTIATE_TYPED_TEST_SUITE_P(Dx9, RendererPixelChecks, Kit::D3D9Harness);
INSTANTIATE_TYPED_TEST_SUITE_P(Dx9, WholeChainPicture, Kit::D3D9Harness);
}  // namespace KitTest

namespace Kit {
namespace {

// A pixel blended by its own alpha over black, as the screen shows it.
std::uint32_t OverBlack(std::uint32_t p) {
  const std::uint32_t a = p >> 24;
  std::uint32_t out = 0;
  // Adding 127 before dividing by 255 rounds to the nearest value instead of down. For alpha 128,
  // a channel of 255 gives (32640 + 127) / 255 = 128, and a channel of 100 gives (12800 + 127) /
  // 255 = 50.
  for (int shift : {0, 8, 16}) out |= ((((p >> shift) & 0xFF) * a + 127) / 255) << shift;
  return out;
}

std::string ReadFile(const std::string& path) {
  // Binary mode keeps line-end bytes unchanged on Windows. A file that can't be opened yields an
  // empty string, so callers check the size before they index into the result.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads four bytes with the lowest first, so 4E 00 00 00 gives 78. The caller must make sure that
// at + 3 lies inside the string. The cast to an unsigned byte stops values from 0x80 up from being
// sign-extended over the bytes already collected.
std::uint32_t Le32(const std::string& bytes, size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(bytes[at + i]);
  return v;
}

// Each test gets its own folder and its own device. A derived fixture picks the texture caps
// through the constructor, because they must be known before SetUp opens the device.
class D3D9ImageTest : public ::testing::Test {
 protected:
  explicit D3D9ImageTest(std::uint32_t textureCaps = 0) : h(textureCaps) {}

  void SetUp() override {
    std::string why;
    // A machine on which the device can't be opened skips the test with the reason instead of
    // failing it.
    if (!h.SetUp(why)) GTEST_SKIP() << why;
  }
  void TearDown() override { h.TearDown(); }

  Renderer& R() { return h.GetRenderer(); }
  std::shared_ptr<D3D9Image> NewImage() {
    // The cast gives a null pointer if the renderer makes another kind of image, so a test that
    // uses the result also depends on the renderer being the Direct3D 9 one.
    return std::dynamic_pointer_cast<D3D9Image>(R().CreateImage());
  }
  std::shared_ptr<D3D9Texture> NewTexture() {
    return std::dynamic_pointer_cast<D3D9Texture>(R().CreateTexture());
  }

  // Writes a picture as a PNG in the test's folder and returns its path.
  std::string WritePng(const std::string& name, const KitTest::TestPicture& picture,
                       KitTest::PngKind kind = KitTest::PngKind::Rgba) {
    const std::string path = folder.File(name);
    EXPECT_TRUE(KitTest::WriteBytes(path, KitTest::MakePng(picture, kind)));
    return path;
  }

  std::vector<std::uint32_t> Bits(Image& image) {
    // The buffer is sized from the image's own width and height, four bytes to a pixel; a 4 x 3
    // image asks for 48 bytes. The check is an EXPECT because an ASSERT can't be used in a
    // function that returns a value.
    std::vector<std::uint32_t> bits(static_cast<size_t>(image.GetWidthInt()) *
                                    image.GetHeightInt());
    EXPECT_TRUE(image.GetBits(bits.data(), static_cast<int>(bits.size() * 4)));
    return bits;
  }

  // Draws the image at its own size at (x, y) with point filtering.
  std::vector<std::uint32_t> DrawAlone(Image& image, float x, float y) {
    // Runs one complete frame. Point filtering at the image's own size maps each texel to one
    // screen pixel, and the white colour leaves the texels untinted, so the result can be compared
    // pixel by pixel.
    EXPECT_TRUE(R().BeginFrame());
    R().SetMinFilter(TextureFilter::Point);
    R().SetMagFilter(TextureFilter::Point);
    R().DrawImage(&image, x, y, 0xFFFFFFFF);
    return h.EndFrameAndRead();
  }

  static std::uint32_t At(const std::vector<std::uint32_t>& px, int x, int y) {
    // Rows are kPixelW apart, so this only fits pictures read from a back buffer of the default
    // width, not the bits of an image.
    return px[static_cast<size_t>(y) * kPixelW + x];
  }

  KitTest::TempFolder folder;
  D3D9Harness h;
};

TEST_F(D3D9ImageTest, PngFileLoadsReadsBackAndDrawsItsPixels) {
  const auto picture = KitTest::MakeGradient(4, 3);
  const std::string path = WritePng("picture.png", picture);
  auto image = NewImage();
  // The resource layer names a companion alpha file that is not there.
  ASSERT_TRUE(image->LoadFromFiles(path, folder.File("picture_.png")));
  EXPECT_TRUE(image->IsLoaded());
  EXPECT_EQ(image->GetWidthInt(), 4);
  EXPECT_EQ(image->GetHeightInt(), 3);
  EXPECT_EQ(image->GetTexture()->GetFormat(), TextureFormat::Raw);
  EXPECT_TRUE(image->GetTexture()->IsOnDevice());
  // Four pixels by three rows at four bytes each, 48 bytes: the raw format adds no padding to the
  // count.
  EXPECT_EQ(image->GetTexture()->GetDataSize(), 4 * 3 * 4);
  EXPECT_EQ(image->GetPath(), path);
  EXPECT_FALSE(image->IsRepeatable());
  // Read back, the pixels keep their alpha and are not blended, unlike the ones drawn below.
  EXPECT_EQ(Bits(*image), picture.mPixels);

  const auto px = DrawAlone(*image, 10.0f, 20.0f);
  // The screen shows each pixel blended over black. The tolerance of 2 leaves room for the device
  // to round the blend differently from OverBlack.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_RGB_NEAR(At(px, 10 + x, 20 + y),
                      OverBlack(picture.mPixels[static_cast<size_t>(y) * 4 + x]), 2)
          << x << ", " << y;
  // The first column to the right (10 + 4 = 14) and the first row below (20 + 3 = 23) must stay
  // black, which catches a quad that is one pixel too large.
  EXPECT_RGB_NEAR(At(px, 14, 20), 0u, 0);
  EXPECT_RGB_NEAR(At(px, 10, 23), 0u, 0);
}

TEST_F(D3D9ImageTest, ColourAndAlphaFilesCombine) {
  const auto picture = KitTest::MakeGradient(4, 4);
  const std::string color = WritePng("color.png", picture, KitTest::PngKind::Rgb);
  // The alpha file's blue channel is the alpha: here x * 16 + y * 64.
  const std::string alpha = WritePng("color_.png", picture, KitTest::PngKind::Rgb);
  const std::string small =
      WritePng("small.png", KitTest::MakeGradient(4, 2), KitTest::PngKind::Rgb);
  const auto rgb = [&](size_t i) { return picture.mPixels[i] & 0xFFFFFFu; };
  // The blue byte moves up into the alpha byte while the colour stays as it was: a pixel with blue
  // 0x50 gets alpha 0x50. The shift binds tighter than the bitwise or, so only the blue part is
  // shifted.
  const auto withAlpha = [&](size_t i) { return rgb(i) | (picture.mPixels[i] & 0xFF) << 24; };
  const auto opaque = [&](size_t i) { return rgb(i) | 0xFF000000u; };
  struct Case {
    const char* name;
    std::string color, alpha;
    std::function<std::uint32_t(size_t)> expected;
  };
  // The colour file has no alpha, so without a usable alpha file each pixel is opaque. The small
  // file is 4 x 2 against 4 x 4 and is dropped as a whole, not stretched or applied in part. In
  // the last case one file supplies both colour and alpha; it holds the same picture, so the
  // expected pixels match the first case.
  const Case cases[] = {
      {"alpha from its own file", color, alpha, withAlpha},
      {"alpha file of another size ignored", color, small, opaque},
      {"no alpha file", color, "", opaque},
      {"alpha file stands in for the colour", folder.File("missing.png"), alpha, withAlpha},
  };
  for (const Case& c : cases) {
    // A new image for each case, so that no pixels or alpha from the case before can make a failed
    // load look right.
    auto image = NewImage();
    EXPECT_TRUE(image->LoadFromFiles(c.color, c.alpha)) << c.name;
    const auto bits = Bits(*image);
    ASSERT_EQ(bits.size(), 16u) << c.name;
    for (size_t i = 0; i < bits.size(); ++i)
      EXPECT_EQ(bits[i], c.expected(i)) << c.name << " pixel " << i;
  }
}

TEST_F(D3D9ImageTest, MissingFileShowsTheCheckerboardAndReportsFailure) {
  auto image = NewImage();
  // The load reports false, yet the image then counts as loaded and can be drawn. Code that needs
  // to know whether the file was found must use the return value, not IsLoaded.
  EXPECT_FALSE(image->LoadFromFiles(folder.File("nothing.png"), folder.File("nothing_.png")));
  EXPECT_TRUE(image->IsLoaded());
  EXPECT_EQ(image->GetWidthInt(), 32);
  EXPECT_EQ(image->GetHeightInt(), 32);
  const auto bits = Bits(*image);
  // Pixel (x, y) is at index y * 32 + x, so 32 is (0, 1) and 33 is (1, 1). The colour follows x +
  // y: even is red, odd is blue. The last pixel, (31, 31), has the even sum 62 and is red.
  EXPECT_EQ(bits[0], 0xFFFF0000u);
  EXPECT_EQ(bits[1], 0xFF0000FFu);
  EXPECT_EQ(bits[32], 0xFF0000FFu);
  EXPECT_EQ(bits[33], 0xFFFF0000u);
  EXPECT_EQ(bits[31 * 32 + 31], 0xFFFF0000u);

  const auto px = DrawAlone(*image, 4.0f, 4.0f);
  // Drawn at (4, 4), the 32 pixels cover 4 to 35 on both axes, so (35, 35) is the last one and
  // (36, 36) is background.
  EXPECT_RGB_NEAR(At(px, 4, 4), 0xFF0000u, 0);
  EXPECT_RGB_NEAR(At(px, 5, 4), 0x0000FFu, 0);
  EXPECT_RGB_NEAR(At(px, 35, 35), 0xFF0000u, 0);
  EXPECT_RGB_NEAR(At(px, 36, 36), 0u, 0);

  // A good file loads over the placeholder.
  const auto picture = KitTest::MakeGradient(2, 2);
  EXPECT_TRUE(image->LoadFromFiles(WritePng("late.png", picture), ""));
  EXPECT_EQ(Bits(*image), picture.mPixels);
}

TEST_F(D3D9ImageTest, AtlasImagesWriteIntoTheSharedTextureUprightAndRotated) {
  auto atlas = NewTexture();
  ASSERT_TRUE(atlas->CreateEmpty(8, 8));
  const auto upright = KitTest::MakeGradient(3, 2);
  const auto turned = KitTest::MakeGradient(2, 3);
  auto first = NewImage();
  auto second = NewImage();
  // Texture and region are both set before the load, since it is the load that writes the file's
  // pixels into the region.
  first->SetTexture(atlas);
  second->SetTexture(atlas);
  first->SetAtlasRegion(1, 1, false, 3, 2);
  // Width and height are those of the upright image. Turned, the 2 x 3 image takes 3 x 2 texels,
  // columns 4 to 6 and rows 4 to 5, which still fits the 8 x 8 texture and stays clear of the
  // first region.
  second->SetAtlasRegion(4, 4, true, 2, 3);
  ASSERT_TRUE(first->LoadFromFiles(WritePng("first.png", upright), ""));
  ASSERT_TRUE(second->LoadFromFiles(WritePng("second.png", turned), ""));
  EXPECT_TRUE(first->IsInAtlas());
  EXPECT_EQ(first->GetTexture(), second->GetTexture());
  // Both are read only after both loads, so a second load that spilled over the first region would
  // show here. Reading a rotated image turns it back upright.
  EXPECT_EQ(Bits(*first), upright.mPixels);
  EXPECT_EQ(Bits(*second), turned.mPixels);
  // Rotated clockwise: image pixel (x, y) lies at atlas (4 + 3 - 1 - y, 4 + x).
  std::uint32_t texel = 0;
  // Image pixel (1, 0) lies at x = 4 + 3 - 1 - 0 = 6 and y = 4 + 1 = 5. Reading the atlas directly
  // proves the stored layout; a read through the image would not notice a rotation that is wrong
  // in the same way both times.
  ASSERT_TRUE(atlas->GetPixels(6, 5, 1, 1, &texel));
  EXPECT_EQ(texel, turned.mPixels[0 * 2 + 1]);
  ASSERT_TRUE(atlas->GetPixels(1, 1, 1, 1, &texel));
  EXPECT_EQ(texel, upright.mPixels[0]);

  // Without the atlas texture the image loads as one of its own.
  auto alone = NewImage();
  // A region alone doesn't make an atlas image. With no texture set before the load, position and
  // rotation are ignored, and the texture gets the upright size of 2 x 3.
  alone->SetAtlasRegion(4, 4, true, 2, 3);
  ASSERT_TRUE(alone->LoadFromFiles(WritePng("alone.png", turned), ""));
  EXPECT_FALSE(alone->IsInAtlas());
  int tw = 0, th = 0;
  ASSERT_TRUE(alone->GetTextureSize(tw, th));
  EXPECT_EQ(alone->GetTexture()->GetWidth(), 2);
  EXPECT_EQ(alone->GetTexture()->GetHeight(), 3);
  EXPECT_EQ(Bits(*alone), turned.mPixels);
}

TEST_F(D3D9ImageTest, TextureLoadsAnImageFileAndRestoresFromIt) {
  const auto picture = KitTest::MakeGradient(4, 2);
  const std::string path = WritePng("tile.png", picture);
  auto texture = NewTexture();
  ASSERT_TRUE(texture->LoadFromImageFile(path, 4, 2));
  EXPECT_TRUE(texture->IsOnDevice());
  EXPECT_EQ(texture->GetWidth(), 4);
  EXPECT_EQ(texture->GetDataSize(), 32);
  std::vector<std::uint32_t> bits(8);
  ASSERT_TRUE(texture->GetPixels(0, 0, 4, 2, bits.data()));
  EXPECT_EQ(bits, picture.mPixels);
  // A region read back exactly, and one reaching past the edge refused.
  ASSERT_TRUE(texture->GetPixels(1, 1, 2, 1, bits.data()));
  // In a row of four, (1, 1) is index 1 * 4 + 1 = 5 and its neighbour is 6.
  EXPECT_EQ(bits[0], picture.mPixels[5]);
  EXPECT_EQ(bits[1], picture.mPixels[6]);
  // Columns 3 and 4 are asked for but the last one is 3. The request is refused, not cut to fit.
  EXPECT_FALSE(texture->GetPixels(3, 0, 2, 1, bits.data()));

  EXPECT_FALSE(texture->LoadFromImageFile(path, 8192, 2)) << "larger than the device allows";
  EXPECT_FALSE(texture->LoadFromImageFile(folder.File("missing.png"), 4, 2));

  // Without a DDS file the restore falls back to the image file, with
  // the path the resource gives (no extension).
  auto restored = NewTexture();
  // A successful restore takes over the required version. A failed one, further down, leaves
  // version 0 even though the texture had been restored before.
  restored->SetRequiredVersion(3);
  ASSERT_TRUE(restored->Restore(folder.File("tile"), 4, 2));
  EXPECT_EQ(restored->GetVersion(), 3);
  ASSERT_TRUE(restored->GetPixels(0, 0, 4, 2, bits.data()));
  EXPECT_EQ(bits, picture.mPixels);
  EXPECT_FALSE(restored->Restore(folder.File("gone"), 4, 2));
  EXPECT_EQ(restored->GetVersion(), 0);
}

TEST_F(D3D9ImageTest, DdsLoadDecodesRegionsAndFailuresKeepTheOldTexture) {
  ASSERT_TRUE(KitTest::WriteDxt5Fixture(folder.File("blocks.dds")));
  auto texture = NewTexture();
  // The path goes in without its extension; LoadDDS finds blocks.dds by itself.
  ASSERT_TRUE(texture->LoadDDS(folder.File("blocks"), 8, 8));
  EXPECT_TRUE(texture->IsOnDevice());
  EXPECT_EQ(texture->GetFormat(), TextureFormat::DXT5);
  // DXT5 stores each 4 x 4 block in 16 bytes, so 8 x 8 pixels are four blocks and 64 bytes.
  EXPECT_EQ(texture->GetDataSize(), 64);
  // A region inside the blocks: 3 x 3 from (2, 2) spans all four.
  std::vector<std::uint32_t> bits(9);
  ASSERT_TRUE(texture->GetPixels(2, 2, 3, 3, bits.data()));
  // The region is three pixels wide, so indices 0, 2, 6 and 8 are its corners: texture pixels (2,
  // 2), (4, 2), (2, 4) and (4, 4), one from each block.
  EXPECT_EQ(bits[0], 0xFFFF0000u);
  EXPECT_EQ(bits[2], 0xFF0000FFu);
  EXPECT_EQ(bits[6], 0xFF00FF00u);
  EXPECT_EQ(Channel(bits[8], 24), 128);
  EXPECT_EQ(bits[8] & 0xFFFFFFu, 0xFFFFFFu);

  // A missing file, and a payload longer than a 4 x 4 level, change nothing.
  EXPECT_FALSE(texture->LoadDDS(folder.File("missing"), 8, 8));
  // A 4 x 4 level is a single block of 16 bytes, while the file carries 64. The mismatch is
  // refused before the texture that is already there gets replaced.
  EXPECT_FALSE(texture->LoadDDS(folder.File("blocks"), 4, 4));
  EXPECT_EQ(texture->GetWidth(), 8);
  EXPECT_EQ(texture->GetFormat(), TextureFormat::DXT5);
  bits.resize(16);
  // Size and format could survive while the contents were lost, so the pixels of the bottom right
  // block are read again too.
  ASSERT_TRUE(texture->GetPixels(4, 4, 4, 4, bits.data()));
  EXPECT_EQ(Channel(bits[0], 24), 128);

  // A DDS file comes first when a texture is restored.
  auto restored = NewTexture();
  ASSERT_TRUE(restored->Restore(folder.File("blocks"), 8, 8));
  EXPECT_EQ(restored->GetFormat(), TextureFormat::DXT5);
}

TEST_F(D3D9ImageTest, DumpWritesAnUprightBitmap) {
  // Two rows of three, top row first. One pixel is half transparent: the dump must keep its colour
  // and drop the alpha, not blend it.
  const std::vector<std::uint32_t> pixels = {0xFF102030, 0xFF405060, 0xFF708090,
                                             0x80A0B0C0, 0xFFD0E0F0, 0xFF010203};
  auto image = NewImage();
  ASSERT_TRUE(image->CreateFromPixels(3, 2, pixels.data()));
  auto texture = std::dynamic_pointer_cast<D3D9Texture>(image->GetTexture());
  ASSERT_TRUE(texture);
  const std::string path = folder.File("dump.bmp");
  ASSERT_TRUE(texture->DumpToFile(path));
  const std::string bytes = ReadFile(path);
  // A bitmap starts with a 14-byte file header and a 40-byte info header, 54 bytes in all. A row
  // of three pixels is 9 bytes, padded to 12. This is an ASSERT because the reads below would
  // otherwise run past the end.
  ASSERT_EQ(bytes.size(), 54u + 12u * 2u);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(Le32(bytes, 2), 54u + 24u);
  EXPECT_EQ(Le32(bytes, 18), 3u);
  // The height is stored as a positive number, which in a bitmap means that the bottom row comes
  // first.
  EXPECT_EQ(Le32(bytes, 22), 2u);
  EXPECT_EQ(Le32(bytes, 34), 24u);
  // Bottom row first, blue green red, each row padded to 12 bytes.
  const auto pixelAt = [&](int row, int col) {
    // Row 1, column 2 starts at 54 + 12 + 6 = 72. The three bytes are put back together as
    // 0xRRGGBB, to match the source pixels without their alpha.
    const size_t at = 54 + static_cast<size_t>(row) * 12 + static_cast<size_t>(col) * 3;
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 2])) << 16;
  };
  for (int col = 0; col < 3; ++col) {
    EXPECT_EQ(pixelAt(0, col), pixels[3 + col] & 0xFFFFFFu) << col;
    EXPECT_EQ(pixelAt(1, col), pixels[col] & 0xFFFFFFu) << col;
  }
  // Bytes 9 to 11 of the first stored row are the padding, and they must be zero.
  EXPECT_EQ(bytes.substr(54 + 9, 3), std::string(3, '\0'));

  // A DXT5 texture dumps its decoded pixels; an empty one writes nothing.
  ASSERT_TRUE(KitTest::WriteDxt5Fixture(folder.File("blocks.dds")));
  auto dxt = NewTexture();
  ASSERT_TRUE(dxt->LoadDDS(folder.File("blocks"), 8, 8));
  ASSERT_TRUE(dxt->DumpToFile(folder.File("blocks.bmp")));
  const std::string blocks = ReadFile(folder.File("blocks.bmp"));
  // Eight pixels are 24 bytes, already a multiple of four, so these rows have no padding.
  ASSERT_EQ(blocks.size(), 54u + 24u * 8u);
  // The last stored row is the top one: red on the left.
  EXPECT_EQ(static_cast<std::uint8_t>(blocks[54 + 7 * 24 + 2]), 0xFF);
  // Offset 0 within a pixel is blue and offset 2 is red.
  EXPECT_EQ(static_cast<std::uint8_t>(blocks[54 + 7 * 24 + 0]), 0x00);
  EXPECT_FALSE(NewTexture()->DumpToFile(folder.File("empty.bmp")));
  // The refused dump must not leave an empty file behind either, so opening it has to fail.
  EXPECT_EQ(std::fopen(folder.File("empty.bmp").c_str(), "rb"), nullptr);
}

// An opaque picture of one colour per pixel, distinct per seed.
KitTest::TestPicture Opaque(int w, int h, std::uint32_t seed) {
  KitTest::TestPicture picture{w, h, {}};
  // Pixel i adds 0x0A0705 times i, so neighbours differ in all three channels. With seed 2 and i =
  // 17 the red sum is 96 + 170 = 266, which wraps to 10 and carries into the alpha byte; the bits
  // there are already set, so the picture stays opaque.
  for (int i = 0; i < w * h; ++i)
    picture.mPixels.push_back(0xFF000000u |
                              (seed * 0x302010u + static_cast<std::uint32_t>(i) * 0x0A0705u));
  return picture;
}

TEST_F(D3D9ImageTest, ResourceManagerImagesAndAtlasRegionsShowOnTheScreen) {
  // The manager below is given relative paths, so they have to resolve inside this folder.
  KitTest::TempFolder work(true);
  // Creates the parent folders before writing. The ASSERT only leaves the lambda, so a failed
  // write is reported but the test goes on.
  const auto write = [&](const std::string& relative, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(work.File(relative)).parent_path());
    ASSERT_TRUE(KitTest::WriteBytes(work.File(relative), bytes));
  };
  const auto a = Opaque(5, 3, 1), b = Opaque(3, 6, 2), c = Opaque(4, 4, 3);
  write("images/a.png", KitTest::MakePng(a));
  write("images/b.png", KitTest::MakePng(b));
  write("images/c.png", KitTest::MakePng(c));
  // The atlas texture: a upright at (0, 0), b turned clockwise at (8, 0).
  KitTest::TestPicture atlas{16, 8, std::vector<std::uint32_t>(16 * 8, 0xFF00FF00u)};
  // The rest of the atlas is green, so a texel picked from outside a region stands out.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      atlas.mPixels[static_cast<size_t>(y) * 16 + x] = a.mPixels[static_cast<size_t>(y) * 5 + x];
  // The 3 x 6 picture becomes 6 x 3. Pixel (0, 0) goes to column 8 + 6 - 1 - 0 = 13 in row 0, and
  // pixel (2, 5) goes to column 8 in row 2.
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 3; ++x)
      atlas.mPixels[static_cast<size_t>(x) * 16 + 8 + 6 - 1 - y] =
          b.mPixels[static_cast<size_t>(y) * 3 + x];
  write("properties/atlases/textures/Menu1.png", KitTest::MakePng(atlas));
  // The size of image b is written upright, 3 x 6, although it covers 6 x 3 texels.
  write("properties/atlases/Menu.xml", R"(<AtlasSet><Atlas width="16" height="8">
      <Image path="images/a" X="0" Y="0" W="5" H="3"><ID id="IMAGE_A"/></Image>
      <Image path="images/b" X="8" Y="0" W="3" H="6" rot="true"><ID id="IMAGE_B"/></Image>
      </Atlas></AtlasSet>)");
  // Image c is listed here but not in the atlas, so it has to come from its own file.
  write("properties/Manifest.xml", R"(<ResourceManifest><Resources id="Menu">
      <Image id="IMAGE_A" path="images/a"/><Image id="IMAGE_B" path="images/b"/>
      <Image id="IMAGE_C" path="images/c"/></Resources></ResourceManifest>)");

  ResourceManager manager;
  manager.SetResourceFolder("properties/atlases/textures");
  manager.SetAtlasFolder("properties/atlases");
  ASSERT_TRUE(manager.LoadResourceManifest("properties/Manifest.xml"));
  // The manifest and the atlas are both loaded before the first GetImage, so a and b already have
  // their regions when they are asked for.
  ASSERT_TRUE(manager.LoadMetaAtlas("Menu"));
  const auto imageA = manager.GetImage("IMAGE_A");
  const auto imageB = manager.GetImage("IMAGE_B");
  const auto imageC = manager.GetImage("IMAGE_C");
  ASSERT_TRUE(imageA && imageB && imageC);
  EXPECT_TRUE(imageA->IsInAtlas());
  EXPECT_EQ(imageA->GetTexture(), imageB->GetTexture());
  EXPECT_TRUE(imageA->GetTexture()->IsOnDevice());
  EXPECT_EQ(Bits(*imageA), a.mPixels);
  EXPECT_EQ(Bits(*imageB), b.mPixels);
  EXPECT_EQ(Bits(*imageC), c.mPixels);

  ASSERT_TRUE(R().BeginFrame());
  R().SetMinFilter(TextureFilter::Point);
  R().SetMagFilter(TextureFilter::Point);
  R().DrawImage(imageA.get(), 2.0f, 2.0f, 0xFFFFFFFF);
  R().DrawImage(imageB.get(), 20.0f, 2.0f, 0xFFFFFFFF);
  R().DrawImage(imageC.get(), 40.0f, 2.0f, 0xFFFFFFFF);
  const auto px = h.EndFrameAndRead();
  // The pictures are opaque, so blending changes nothing and the comparison can be exact. The left
  // edges are far enough apart that no picture touches the next.
  for (const auto& [picture, left] : {std::pair{&a, 2}, std::pair{&b, 20}, std::pair{&c, 40}})
    for (int y = 0; y < picture->mHeight; ++y)
      for (int x = 0; x < picture->mWidth; ++x)
        EXPECT_EQ(At(px, left + x, 2 + y),
                  picture->mPixels[static_cast<size_t>(y) * picture->mWidth + x] & 0xFFFFFFu)
            << "at " << left + x << ", " << 2 + y;
  // Nothing of the atlas around a region shows.
  EXPECT_EQ(At(px, 7, 2), 0u);
  // The first columns past the right edges are 2 + 5 = 7 and 20 + 3 = 23.
  EXPECT_EQ(At(px, 23, 2), 0u);
}

// A device whose textures must have power-of-two sides.
class D3D9PowerOfTwoImageTest : public D3D9ImageTest {
 protected:
  D3D9PowerOfTwoImageTest() : D3D9ImageTest(D3DPTEXTURECAPS_POW2) {}
};

TEST_F(D3D9PowerOfTwoImageTest, OddSizedImageSitsInTheCornerOfALargerTexture) {
  // Makes sure the cap reached the renderer; otherwise the sizes below would test nothing.
  ASSERT_FALSE(R().SupportsNonPowerOfTwo());
  const auto picture = KitTest::MakeGradient(5, 3);
  auto image = NewImage();
  ASSERT_TRUE(image->LoadFromFiles(WritePng("odd.png", picture), ""));
  // Each side grows to the next power of two by itself, 5 to 8 and 3 to 4, so the texture need not
  // be square.
  EXPECT_EQ(image->GetTexture()->GetWidth(), 8);
  EXPECT_EQ(image->GetTexture()->GetHeight(), 4);
  const FQuad* corners = image->GetTexCoords(0);
  // Corner 2 is the bottom right one. Its coordinates end at the picture's edge, not at 1, which
  // keeps the unused texels off the screen.
  EXPECT_FLOAT_EQ(corners->corners[2].x, 5.0f / 8.0f);
  EXPECT_FLOAT_EQ(corners->corners[2].y, 3.0f / 4.0f);
  EXPECT_EQ(Bits(*image), picture.mPixels);
  const auto px = DrawAlone(*image, 0.0f, 0.0f);
  // Pixel (4, 2) is the last of the picture, index 2 * 5 + 4 = 14. The two checks after it would
  // catch the texture's spare column or row being drawn.
  EXPECT_RGB_NEAR(At(px, 4, 2), OverBlack(picture.mPixels[2 * 5 + 4]), 2);
  EXPECT_RGB_NEAR(At(px, 5, 2), 0u, 0);
  EXPECT_RGB_NEAR(At(px, 4, 3), 0u, 0);
}

}  // namespace
}  // namespace Kit
