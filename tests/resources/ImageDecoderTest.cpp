/*
 * Feeds small pictures, encoded in memory, through LoadImageFile and compares the result with the
 * pixels they were made from. A test takes bytes from one of the KitTest makers, cuts or patches
 * them if it wants damage, writes them to the fixture's temporary folder and loads them by path.
 * Pixels are compared as 0xAARRGGBB words, row by row from the top. Damage has two outcomes: a cut
 * PNG or TGA gives null, while a cut JPEG or GIF can keep its full size with the rows it could
 * decode. The alpha compose colour is set through a library call, not per image, so the test that
 * changes it sets it again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "resources/ImageLib.h"
#include "support/ImageMaker.h"
#include "support/TempFolder.h"

#include <zlib.h>

namespace {

using Kit::ImageLib::Image;
using Kit::ImageLib::LoadImageFile;
using KitTest::MakeGradient;
using KitTest::TestPicture;
using KitTest::WriteBytes;

class ImageDecoderTest : public ::testing::Test {
 protected:
  // A failed write is recorded by EXPECT_TRUE but the path is still returned, so the load after it
  // will usually fail too; look at the first failure. Loops reuse one name, so each write has to
  // replace the bytes of the pass before.
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = mFolder.File(name);
    EXPECT_TRUE(WriteBytes(path, bytes));
    return path;
  }

  // GoogleTest builds a new fixture for each test, so every test has its own folder object.
  KitTest::TempFolder mFolder;
};

// Sets the alpha byte and leaves the colour alone: 0x11223344 becomes 0xFF223344.
std::uint32_t Opaque(std::uint32_t p) { return p | 0xFF000000u; }

// Gives the largest difference of the four bytes, not their sum. 0xFF102030 against 0xFF0C2838
// differs by 0, 4, 8 and 8, so the result is 8. The bytes are cast to int before subtracting
// because an unsigned difference would wrap instead of going negative.
int ChannelDistance(std::uint32_t a, std::uint32_t b) {
  int worst = 0;
  for (int shift : {0, 8, 16, 24}) {
    worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                     static_cast<int>((b >> shift) & 0xFF)));
  }
  return worst;
}

TEST_F(ImageDecoderTest, PngKindsArriveAsArgbWords) {
  const TestPicture picture = MakeGradient(7, 5);
  // What the file format can carry decides the expected pixel: the source word as it is, the
  // source made opaque, or grey. mGrey overrides mKeepsAlpha.
  struct Case {
    KitTest::PngKind mKind;
    bool mInterlaced;
    bool mKeepsAlpha;
    bool mGrey;
  };
  const Case cases[] = {
      {KitTest::PngKind::Rgba, false, true, false},
      {KitTest::PngKind::Rgba, true, true, false},
      {KitTest::PngKind::Rgb, false, false, false},
      {KitTest::PngKind::Grey, false, false, true},
      {KitTest::PngKind::Palette, false, true, false},
      {KitTest::PngKind::Rgba16, false, true, false},
  };
  for (const Case& c : cases) {
    // Doubling the kind leaves the lowest bit for the interlace flag, so each case prints a
    // different number when it fails; an odd number is an interlaced one.
    SCOPED_TRACE(static_cast<int>(c.mKind) * 2 + c.mInterlaced);
    const std::string path = Write("p.png", KitTest::MakePng(picture, c.mKind, c.mInterlaced));
    const std::unique_ptr<Image> image = LoadImageFile(path, false);
    ASSERT_NE(image, nullptr);
    // The size is asserted before the loop because the loop indexes mPixels by the source's count.
    ASSERT_EQ(image->mWidth, 7);
    ASSERT_EQ(image->mHeight, 5);
    for (size_t i = 0; i < picture.mPixels.size(); ++i) {
      std::uint32_t expected = c.mKeepsAlpha ? picture.mPixels[i] : Opaque(picture.mPixels[i]);
      // Grey is expected to be the source's green byte, copied to all three channels by the
      // multiplication: green 0x40 gives 0xFF404040.
      if (c.mGrey) expected = 0xFF000000u | ((picture.mPixels[i] >> 8) & 0xFF) * 0x010101u;
      ASSERT_EQ(image->mPixels[i], expected) << "pixel " << i;
    }
  }
}

TEST_F(ImageDecoderTest, BrokenPngGivesNull) {
  // Half of a valid PNG still has its signature and header, so this reaches further into the
  // decoder than the junk text does. Neither may return a partly filled picture.
  const std::string png = KitTest::MakePng(MakeGradient(8, 8));
  EXPECT_EQ(LoadImageFile(Write("cut.png", png.substr(0, png.size() / 2)), false), nullptr);
  EXPECT_EQ(LoadImageFile(Write("junk.png", "not a png at all"), false), nullptr);
  // This name is never written, so a file that cannot be opened gives null like a broken one.
  EXPECT_EQ(LoadImageFile(mFolder.File("missing.png"), false), nullptr);
}

TEST_F(ImageDecoderTest, JpegColourAndGrey) {
  // Smooth colours, which JPEG keeps close.
  TestPicture picture{16, 16, {}};
  for (std::uint32_t y = 0; y < 16; ++y) {
    // Red grows with x and green with y in steps of 16, up to 240, so neither spills out of its
    // byte. Pixel (3, 2) is 0xFF302080.
    for (std::uint32_t x = 0; x < 16; ++x)
      picture.mPixels.push_back(0xFF000080u | (x * 16) << 16 | (y * 16) << 8);
  }
  for (const bool grey : {false, true}) {
    SCOPED_TRACE(grey);
    const std::string path = Write("j.jpg", KitTest::MakeJpeg(picture, 100, grey));
    const std::unique_ptr<Image> image = LoadImageFile(path, false);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->mWidth, 16);
    ASSERT_EQ(image->mHeight, 16);
    for (size_t i = 0; i < picture.mPixels.size(); ++i) {
      const std::uint32_t p = picture.mPixels[i];
      const std::uint32_t expected = grey ? 0xFF000000u | ((p >> 8) & 0xFF) * 0x010101u : Opaque(p);
      // JPEG has no alpha, so this byte must be exactly 0xFF. The colours are lossy even at
      // quality 100 and get a tolerance of 12 per channel.
      ASSERT_EQ(image->mPixels[i] >> 24, 0xFFu);
      ASSERT_LE(ChannelDistance(image->mPixels[i], expected), 12) << "pixel " << i;
    }
  }
}

TEST_F(ImageDecoderTest, TruncatedJpegKeepsTheDecodedTop) {
  // Both loads come from the same encoded bytes, so the loss of JPEG cancels out and the top rows
  // can be compared exactly, without a tolerance.
  const std::string jpeg = KitTest::MakeJpeg(MakeGradient(64, 64), 95);
  const std::unique_ptr<Image> whole = LoadImageFile(Write("whole.jpg", jpeg), false);
  const std::unique_ptr<Image> cut =
      LoadImageFile(Write("cut.jpg", jpeg.substr(0, jpeg.size() * 3 / 4)), false);
  ASSERT_NE(whole, nullptr);
  ASSERT_NE(cut, nullptr);
  ASSERT_EQ(cut->mWidth, 64);
  ASSERT_EQ(cut->mHeight, 64);
  // The first block rows decode exactly as from the whole file.
  for (int i = 0; i < 64 * 16; ++i) ASSERT_EQ(cut->mPixels[i], whole->mPixels[i]) << i;

  // Keeping a partial picture needs a readable header: with no bytes or no JPEG structure at all
  // the result is null.
  EXPECT_EQ(LoadImageFile(Write("empty.jpg", ""), false), nullptr);
  EXPECT_EQ(LoadImageFile(Write("junk.jpg", "JFIF? no."), false), nullptr);
}

TEST_F(ImageDecoderTest, TgaOnlyTopLeftThirtyTwoBit) {
  const TestPicture picture = MakeGradient(5, 3);
  const std::unique_ptr<Image> image =
      LoadImageFile(Write("t.tga", KitTest::MakeTga(picture, 0x28, "id!")), false);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->mPixels, picture.mPixels);

  EXPECT_EQ(LoadImageFile(Write("bottom.tga", KitTest::MakeTga(picture, 0x08)), false), nullptr);
  const std::string full = KitTest::MakeTga(picture);
  // One missing byte is enough to refuse a TGA, unlike a cut JPEG or GIF. The next case stops
  // inside the 18-byte header.
  EXPECT_EQ(LoadImageFile(Write("short.tga", full.substr(0, full.size() - 1)), false), nullptr);
  EXPECT_EQ(LoadImageFile(Write("header.tga", full.substr(0, 10)), false), nullptr);
}

TEST_F(ImageDecoderTest, ExtensionChoosesTheDecoder) {
  // The two pictures differ in size, so the width alone tells which decoder ran: 3 for the TGA, 4
  // for the PNG.
  const TestPicture tga = MakeGradient(3, 3);
  const TestPicture png = MakeGradient(4, 4);
  Write("both.tga", KitTest::MakeTga(tga));
  Write("both.png", KitTest::MakePng(png));

  // Without an extension TGA comes first.
  std::unique_ptr<Image> image = LoadImageFile(mFolder.File("both"), false);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->mWidth, 3);

  // An upper-case extension still names one decoder only.
  image = LoadImageFile(mFolder.File("both.PNG"), false);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->mWidth, 4);

  // A named extension does not fall back to others: both.tga and both.png exist, yet asking for
  // .bmp or .jpg gives null.
  EXPECT_EQ(LoadImageFile(mFolder.File("both.bmp"), false), nullptr);
  EXPECT_EQ(LoadImageFile(mFolder.File("both.jpg"), false), nullptr);
}

TEST_F(ImageDecoderTest, AlphaFileSuppliesAlpha) {
  // The colour words carry alphas of their own, 0x11 and 0x55, to show that they are replaced. The
  // alpha comes from the lowest byte of the matching pixel in the "_" file: 0xFF0000A0 turns
  // 0x11223344 into 0xA0223344.
  const TestPicture color{2, 1, {0x11223344u, 0x55667788u}};
  const TestPicture alpha{2, 1, {0xFF0000A0u, 0xFF00000Bu}};
  Write("pic.tga", KitTest::MakeTga(color));
  Write("_pic.tga", KitTest::MakeTga(alpha));
  std::unique_ptr<Image> image = LoadImageFile(mFolder.File("pic.tga"), true);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->mPixels, (std::vector<std::uint32_t>{0xA0223344u, 0x0B667788u}));

  // An alpha file alone ("_" appended to a path without extension) becomes
  // the compose colour with its alpha.
  Write("lone_.tga", KitTest::MakeTga(alpha));
  Kit::ImageLib::SetAlphaComposeColor(0x123456u);
  image = LoadImageFile(mFolder.File("lone"), true);
  // Set again before the assertion, because a failing ASSERT_NE leaves the test at once and the
  // compose colour would stay 0x123456 for later tests.
  Kit::ImageLib::SetAlphaComposeColor(0xFFFFFFu);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->mPixels, (std::vector<std::uint32_t>{0xA0123456u, 0x0B123456u}));
}

// The 10 by 10 sample of a well-known GIF tutorial, with real LZW runs
// (including a code that is defined by its own use).
TEST_F(ImageDecoderTest, GifSampleWithCompressedRuns) {
  const unsigned char bytes[] = {
      'G',  'I',  'F',  '8',  '9',  'a',  0x0A, 0x00, 0x0A, 0x00, 0x91, 0x00, 0x00, 0xFF,
      0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x0A, 0x00,
      0x00, 0x02, 0x16, 0x8C, 0x2D, 0x99, 0x87, 0x2A, 0x1C, 0xDC, 0x33, 0xA0, 0x02, 0x75,
      0xEC, 0x95, 0xFA, 0xA8, 0xDE, 0x60, 0x8C, 0x04, 0x91, 0x4C, 0x01, 0x00, 0x3B};
  // Each digit is an index into the palette below, one string per row of the picture.
  const char* const rows[] = {"1111122222", "1111122222", "1111122222", "1110000222", "1110000222",
                              "2220000111", "2220000111", "2222211111", "2222211111", "2222211111"};
  const std::uint32_t palette[] = {0xFFFFFFFFu, 0xFFFF0000u, 0xFF0000FFu, 0xFF000000u};
  // The length is passed explicitly because the data contains zero bytes, at which a string built
  // from the pointer alone would end.
  const std::unique_ptr<Image> image = LoadImageFile(
      Write("sample.gif", std::string(reinterpret_cast<const char*>(bytes), sizeof bytes)), false);
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->mWidth, 10);
  ASSERT_EQ(image->mHeight, 10);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x)
      ASSERT_EQ(image->mPixels[y * 10 + x], palette[rows[y][x] - '0']) << x << "," << y;
  }
}

// Entry i has i as its green byte and 0x10 as blue, so entry 3 is 0x000310 and a wrong pixel shows
// which index it came from. The caller must still fill mIndexes with width times height values.
KitTest::GifSpec RowNumberGif(int width, int height) {
  KitTest::GifSpec spec;
  spec.mWidth = width;
  spec.mHeight = height;
  for (int i = 0; i < 16; ++i) spec.mPalette.push_back(0x000100u * i + 0x10);
  return spec;
}

TEST_F(ImageDecoderTest, GifInterlacedRowOrder) {
  KitTest::GifSpec spec = RowNumberGif(3, 10);
  spec.mInterlaced = true;
  // The n-th row in the file carries the index n; it belongs at the n-th
  // row of the interlace order.
  for (int n = 0; n < 10; ++n)
    spec.mIndexes.insert(spec.mIndexes.end(), 3, static_cast<std::uint8_t>(n));
  const std::unique_ptr<Image> image = LoadImageFile(Write("i.gif", KitTest::MakeGif(spec)), false);
  ASSERT_NE(image, nullptr);
  // Interlacing stores every 8th row from 0, every 8th from 4, every 4th from 2, then the odd
  // rows. With height 10 that is 0 8, 4, 2 6, 1 3 5 7 9.
  const int order[] = {0, 8, 4, 2, 6, 1, 3, 5, 7, 9};
  for (int n = 0; n < 10; ++n) {
    // Checks the first pixel of the row: file row 3 belongs at row 2, which starts at pixel 2 * 3
    // = 6.
    EXPECT_EQ(image->mPixels[order[n] * 3], 0xFF000000u | spec.mPalette[n]) << "file row " << n;
  }
}

TEST_F(ImageDecoderTest, GifTransparentIndexLocalTableAndLongData) {
  KitTest::GifSpec spec = RowNumberGif(80, 70);
  spec.mTransparent = 5;
  spec.mLocalTable = true;
  // Long enough for the code table to fill and be cleared several times.
  for (int i = 0; i < 80 * 70; ++i)
    spec.mIndexes.push_back(static_cast<std::uint8_t>((i * 7 + i / 80) % 16));
  const std::unique_ptr<Image> image = LoadImageFile(Write("t.gif", KitTest::MakeGif(spec)), false);
  ASSERT_NE(image, nullptr);
  for (size_t i = 0; i < spec.mIndexes.size(); ++i) {
    const int index = spec.mIndexes[i];
    // A transparent pixel is the whole word 0, not the palette colour with alpha 0.
    ASSERT_EQ(image->mPixels[i], index == 5 ? 0u : 0xFF000000u | spec.mPalette[index]) << i;
  }
}

TEST_F(ImageDecoderTest, GifDamage) {
  KitTest::GifSpec spec = RowNumberGif(20, 20);
  // Indexes run 1, 2, 3 and never 0, and all of them fit the 4-entry table used further down.
  for (int i = 0; i < 400; ++i) spec.mIndexes.push_back(static_cast<std::uint8_t>(1 + i % 3));
  const std::string gif = KitTest::MakeGif(spec);

  // Cut short: the rows decoded so far stay, the rest is 0.
  const std::unique_ptr<Image> partial =
      LoadImageFile(Write("cut.gif", gif.substr(0, gif.size() / 2)), false);
  ASSERT_NE(partial, nullptr);
  EXPECT_EQ(partial->mPixels[0], 0xFF000000u | spec.mPalette[1]);
  EXPECT_EQ(partial->mPixels[399], 0u);

  // An index past a 4-entry table has no colour: refused.
  KitTest::GifSpec small = spec;
  small.mPalette.resize(4);
  // Four entries would need only 2-bit indexes, which cannot hold 9. A minimum code size of 4 lets
  // the index into the data, so the refusal comes from the palette lookup.
  small.mMinCodeSize = 4;
  small.mIndexes[7] = 9;
  EXPECT_EQ(LoadImageFile(Write("index.gif", KitTest::MakeGif(small)), false), nullptr);

  EXPECT_EQ(LoadImageFile(Write("sig.gif", "GIF90a" + gif.substr(6)), false), nullptr);
  // 13 bytes of signature and screen descriptor plus 16 palette entries of 3 bytes, closed at once
  // by the trailer: well formed, but with no picture in it.
  EXPECT_EQ(LoadImageFile(Write("noimage.gif", gif.substr(0, 13 + 48) + ";"), false), nullptr);
  EXPECT_EQ(LoadImageFile(Write("header.gif", gif.substr(0, 8)), false), nullptr);
}

TEST_F(ImageDecoderTest, HugeSizesAreRefusedBeforeAllocating) {
  // 32768 * 32768 pixels of 4 bytes are 2^32 bytes, which is 0 in 32-bit arithmetic. 8193 x 16 is
  // small in total, so it tests the limit on a side; 8192 is still accepted.
  EXPECT_EQ(Kit::ImageLib::MakeImage(32768, 32768), nullptr);
  EXPECT_EQ(Kit::ImageLib::MakeImage(8193, 16), nullptr);
  EXPECT_EQ(Kit::ImageLib::MakeImage(0, 5), nullptr);
  EXPECT_NE(Kit::ImageLib::MakeImage(8192, 1), nullptr);

  KitTest::GifSpec spec = RowNumberGif(1, 1);
  spec.mIndexes = {1};
  std::string gif = KitTest::MakeGif(spec);
  // Image descriptor size 65535 x 65535 (about 2^32 pixels).
  const size_t descriptor = gif.find(',');
  gif[descriptor + 5] = gif[descriptor + 6] = gif[descriptor + 7] = gif[descriptor + 8] = '\xFF';
  EXPECT_EQ(LoadImageFile(Write("huge.gif", gif), false), nullptr);
}

// Small files whose headers ask for pictures the game cannot take, or for
// more pixels than their data could hold: each is refused by the size
// check before anything is allocated.
std::string WithU16LE(std::string bytes, size_t at, int value) {
  // Low byte first: 8000 is 0x1F40 and is stored as 40 1F. Only 16 bits are kept, and both
  // positions must already exist in the string.
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
  return bytes;
}

std::string WithU32BE(std::string bytes, size_t at, std::uint32_t value) {
  // High byte first, as PNG and JPEG store numbers: 30000 is stored as 00 00 75 30.
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
  return bytes;
}

// The PNG with its IHDR size changed and the chunk's checksum made good.
std::string PngOfSize(std::uint32_t width, std::uint32_t height) {
  std::string png = KitTest::MakePng(MakeGradient(1, 1), KitTest::PngKind::Rgb);
  png = WithU32BE(WithU32BE(png, 16, width), 20, height);
  // The checksum covers the chunk type at 12 and the 13 header bytes after it, 17 in all, and is
  // stored at 29. It has to be computed after the size is patched, or the file would be refused
  // for its checksum and not for its size.
  const auto* chunk = reinterpret_cast<const Bytef*>(png.data() + 12);
  return WithU32BE(png, 29, static_cast<std::uint32_t>(crc32(0, chunk, 17)));
}

TEST_F(ImageDecoderTest, HeadersAskingForTooMuchAreRefused) {
  // An 18-byte TGA header of 65535 x 65535, and one within the size limit
  // that has no pixels behind it.
  const std::string tgaHeader = KitTest::MakeTga(MakeGradient(1, 1)).substr(0, 18);
  const std::string giantTga = WithU16LE(WithU16LE(tgaHeader, 12, 0xFFFF), 14, 0xFFFF);
  EXPECT_EQ(LoadImageFile(Write("giant.tga", giantTga), false), nullptr);
  // 8000 is below the side limit of 8192, so the refusal must come from comparing the size with
  // the data that is there.
  const std::string emptyTga = WithU16LE(WithU16LE(tgaHeader, 12, 8000), 14, 8000);
  EXPECT_EQ(LoadImageFile(Write("empty.tga", emptyTga), false), nullptr);

  // A GIF of 8000 x 8000 with a few bytes of image data.
  KitTest::GifSpec spec = RowNumberGif(1, 1);
  spec.mIndexes = {1};
  std::string gif = KitTest::MakeGif(spec);
  const size_t descriptor = gif.find(',');
  gif = WithU16LE(WithU16LE(gif, descriptor + 5, 8000), descriptor + 7, 8000);
  EXPECT_EQ(LoadImageFile(Write("short.gif", gif), false), nullptr);

  // A PNG of 30000 x 30000 with good checksums, and one of 8000 x 8000
  // whose compressed rows cannot fill it.
  EXPECT_EQ(LoadImageFile(Write("giant.png", PngOfSize(30000, 30000)), false), nullptr);
  EXPECT_EQ(LoadImageFile(Write("short.png", PngOfSize(8000, 8000)), false), nullptr);

  // A JPEG frame header of 30000 x 30000.
  std::string jpeg = KitTest::MakeJpeg(MakeGradient(16, 16), 90);
  const size_t frame = jpeg.find("\xFF\xC0");
  // Without this check a missing marker would make the patch below write far outside the string.
  ASSERT_NE(frame, std::string::npos);
  // After the marker, the length and the precision byte come height and width, 16 bits each, so
  // one 32-bit write sets both.
  jpeg = WithU32BE(jpeg, frame + 5, (30000u << 16) | 30000u);
  EXPECT_EQ(LoadImageFile(Write("giant.jpg", jpeg), false), nullptr);
}

TEST_F(ImageDecoderTest, JpegCutShortStopsWhereItsDataEnds) {
  // A 4096 x 4096 frame header on the data of a small picture: what the
  // data holds is decoded, and the rows below are not made up.
  std::string jpeg = KitTest::MakeJpeg(MakeGradient(16, 16), 90);
  const size_t frame = jpeg.find("\xFF\xC0");
  ASSERT_NE(frame, std::string::npos);
  jpeg = WithU32BE(jpeg, frame + 5, (4096u << 16) | 4096u);
  jpeg.resize(jpeg.size() - 2);  // no end marker
  const std::unique_ptr<Image> image = LoadImageFile(Write("tall.jpg", jpeg), false);
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->mWidth, 4096);
  ASSERT_EQ(image->mHeight, 4096);
  EXPECT_EQ(image->mPixels[0] >> 24, 0xFFu);
  // The last pixel stays 0, which tells a row that was never decoded from a decoded one, whose
  // alpha is 0xFF.
  EXPECT_EQ(image->mPixels.back(), 0u);
}

}  // namespace
