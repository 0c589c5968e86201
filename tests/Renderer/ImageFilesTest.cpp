/*
 * Checks how picture files are found, decoded, merged with alpha, written as bitmaps and opened as
 * DDS. A fake decoder replaces the real one, so the reading tests control which paths succeed and
 * how often a decode fails, and can see what was asked for. The bitmap and DDS tests use real
 * files in a temporary folder instead and compare exact bytes.
 */
#include "Renderer/BitmapFile.h"
#include "Renderer/DdsFileOpen.h"
#include "Renderer/ImageFileReader.h"
#include "Renderer/ImageTexture.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// Decodes from a table of in-memory pictures and records every path asked.
class FakeDecoder {
 public:
  // Installs a decoder that captures this object, so the object must stay at one address while
  // installed. A second instance would replace the first, and the destructor of either clears the
  // decoder for both; keep one alive at a time.
  FakeDecoder() {
    Kit::SetImageFileDecoder([this](const std::string& path, Kit::DecodedImage& image) {
      mAsked.push_back(path);
      // Planned failures come before the lookup, so even a picture in the table can fail a few
      // times and then decode.
      if (mFailuresLeft > 0) {
        --mFailuresLeft;
        return false;
      }
      const auto found = mImages.find(path);
      if (found == mImages.end()) {
        return false;
      }
      image = found->second;
      return true;
    });
  }
  ~FakeDecoder() { Kit::SetImageFileDecoder(nullptr); }

  // Pixels count up from firstPixel, so a test can tell from a value which pixel it came from:
  // pixel 5 of a picture starting at 0x11223300 is 0x11223305.
  void Add(const std::string& path, int w, int h, uint32_t firstPixel) {
    Kit::DecodedImage image;
    image.mWidth = w;
    image.mHeight = h;
    for (int i = 0; i < w * h; ++i) {
      image.mPixels.push_back(firstPixel + static_cast<uint32_t>(i));
    }
    mImages[path] = image;
  }

  std::map<std::string, Kit::DecodedImage> mImages;
  std::vector<std::string> mAsked;
  int mFailuresLeft = 0;
};

// A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ImageFilesTest, ReadImageBitsPathsTable) {
  struct Case {
    const char* path;
    bool ok;
    const char* decoded;  // the path the decoder is asked for, or null
  };
  // A .png ending is cut off before the decoder is asked, while .bmp and .dds are turned away
  // without asking it. The dot in my.images belongs to a folder, before either kind of slash, and
  // must not be taken for an extension.
  const Case cases[] = {
      {"images/a.png", true, "images/a"},   {"images/a", true, "images/a"},
      {"images/a.bmp", false, nullptr},     {"images/a.dds", false, nullptr},
      {"my.images/b", true, "my.images/b"}, {"my.images\\b", true, "my.images\\b"},
  };
  for (const Case& c : cases) {
    // A new decoder for each row starts with an empty list of asked paths, which the checks below
    // rely on.
    FakeDecoder decoder;
    decoder.Add("images/a", 2, 1, 0x80FF4020u);
    decoder.Add("my.images/b", 1, 1, 1);
    decoder.Add("my.images\\b", 1, 1, 1);
    std::vector<uint32_t> pixels;
    int w = 0;
    int h = 0;
    EXPECT_EQ(Kit::ReadImageBits(c.path, pixels, w, h, false), c.ok) << c.path;
    if (c.decoded) {
      // Has to be an ASSERT, since front() on an empty list is undefined.
      ASSERT_FALSE(decoder.mAsked.empty()) << c.path;
      EXPECT_EQ(decoder.mAsked.front(), c.decoded);
    } else {
      EXPECT_TRUE(decoder.mAsked.empty()) << c.path;
      EXPECT_TRUE(pixels.empty());
    }
  }
}

TEST(ImageFilesTest, SwapGivesOpenGlByteOrder) {
  FakeDecoder decoder;
  decoder.Add("a", 1, 1, 0x80FF4020u);
  std::vector<uint32_t> pixels;
  int w = 0;
  int h = 0;
  // The value 0x80FF4020 holds alpha, red, green, blue from the top down. Swapped, it lies in
  // memory as red FF, green 40, blue 20, alpha 80.
  ASSERT_TRUE(Kit::ReadImageBits("a.png", pixels, w, h, true));
  const auto* bytes = reinterpret_cast<const unsigned char*>(pixels.data());
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0x40);
  EXPECT_EQ(bytes[2], 0x20);
  EXPECT_EQ(bytes[3], 0x80);
  ASSERT_TRUE(Kit::ReadImageBits("a.png", pixels, w, h, false));
  EXPECT_EQ(pixels[0], 0x80FF4020u);
  EXPECT_EQ(w, 1);
}

TEST(ImageFilesTest, FailedDecodeRetriesOnlyWhileTheJpegOpens) {
  KitTest::TempFolder folder;
  const std::string base = folder.File("photo");
  FakeDecoder decoder;
  decoder.Add(base, 1, 1, 5);
  decoder.mFailuresLeft = 2;
  std::vector<uint32_t> pixels;
  int w = 0;
  int h = 0;
  // The decoder knows the picture but no .jpg exists on disk yet, so the first failure is final
  // and one call is recorded.
  EXPECT_FALSE(Kit::ReadImageBits(base + ".jpg", pixels, w, h, false));
  EXPECT_EQ(decoder.mAsked.size(), 1u);

  // The temporary stream closes at the end of this statement, so the file is on disk before the
  // read. Its content does not matter, as the fake decoder never opens it.
  std::ofstream(base + ".jpg") << "partial";
  decoder.mAsked.clear();
  decoder.mFailuresLeft = 2;
  ASSERT_TRUE(Kit::ReadImageBits(base + ".jpg", pixels, w, h, false));
  // Two planned failures and the success that follows make three calls.
  EXPECT_EQ(decoder.mAsked.size(), 3u);

  // A file that never decodes gives up after a bounded number of tries.
  decoder.mAsked.clear();
  // More failures than the reader may try, so the call ends by its own limit and not because the
  // decoder recovers.
  decoder.mFailuresLeft = 1000;
  EXPECT_FALSE(Kit::ReadImageBits(base + ".jpg", pixels, w, h, false));
  EXPECT_LT(decoder.mAsked.size(), 100u);
}

TEST(ImageFilesTest, ColourAndAlphaFiles) {
  FakeDecoder decoder;
  decoder.Add("colour", 4, 4, 0x11223300u);
  decoder.Add("alpha4x4", 4, 4, 0x000000A0u);
  decoder.Add("alpha4x2", 4, 2, 0x000000B0u);
  std::vector<uint32_t> pixels;
  int w = 0;
  int h = 0;

  ASSERT_TRUE(Kit::LoadImageWithAlpha("colour.png", "alpha4x4.png", pixels, w, h, false));
  ASSERT_EQ(pixels.size(), 16u);
  // Alpha comes from the lowest byte of the alpha picture's pixel. 0x000000A0 puts A0 over the 11
  // of 0x11223300, and the colour bytes stay as they are.
  EXPECT_EQ(pixels[0], 0xA0223300u);
  EXPECT_EQ(pixels[15], 0xAF22330Fu);

  // An alpha file of the wrong size leaves the colour pixels with their own alpha.
  ASSERT_TRUE(Kit::LoadImageWithAlpha("colour.png", "alpha4x2.png", pixels, w, h, false));
  EXPECT_EQ(pixels[5], 0x11223305u);
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 4);

  ASSERT_TRUE(Kit::LoadImageWithAlpha("colour.png", "", pixels, w, h, false));
  EXPECT_EQ(pixels[0], 0x11223300u);

  // Without the colour file the alpha file stands in for both.
  ASSERT_TRUE(Kit::LoadImageWithAlpha("missing.png", "alpha4x2.png", pixels, w, h, false));
  // The pixel keeps its own colour, and its lowest byte is also used as alpha: 0x000000B1 becomes
  // 0xB10000B1.
  EXPECT_EQ(pixels[1], 0xB10000B1u);
  EXPECT_EQ(h, 2);

  EXPECT_FALSE(Kit::LoadImageWithAlpha("missing.png", "", pixels, w, h, false));
  EXPECT_FALSE(Kit::LoadImageWithAlpha("missing.png", "missing-too.png", pixels, w, h, false));
  // A failed load also clears the pixels left by the successful call before it.
  EXPECT_TRUE(pixels.empty());
}

TEST(ImageFilesTest, BitmapGoldenBytesFor3x2) {
  KitTest::TempFolder folder;
  const std::string path = folder.File("Screenshot.bmp");
  // A top-down buffer with a pitch wider than the rows.
  const uint32_t pixels[2][4] = {{0xFF010203u, 0xFF040506u, 0xFF070809u, 0xDEADBEEFu},
                                 {0x80111213u, 0x80141516u, 0x80171819u, 0xDEADBEEFu}};
  // The pitch of 16 bytes is four pixels for rows of three, so the 0xDEADBEEF column must be
  // stepped over. Source alpha is dropped, as the file has 24 bits per pixel.
  ASSERT_TRUE(Kit::SaveBitmapFile(&pixels[0][0], 3, 2, 16, path, true));

  std::string expected;
  // Three pixels take 9 bytes, padded to 12, so two rows make 24 bytes of image data and 54 + 24 =
  // 78 bytes of file.
  const unsigned char header[54] = {'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0,  0,
                                    3,   0,   0,  0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0,  0, 24, 0,
                                    0,   0,   0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0,  0, 0,  0};
  expected.append(reinterpret_cast<const char*>(header), sizeof header);
  // Bottom row first: blue, green, red per pixel, three padding bytes.
  expected += std::string("\x13\x12\x11\x16\x15\x14\x19\x18\x17\0\0\0", 12);
  // The length is passed explicitly because the zero padding would otherwise end the string early.
  expected += std::string("\x03\x02\x01\x06\x05\x04\x09\x08\x07\0\0\0", 12);
  EXPECT_EQ(ReadAll(path), expected);

  // With the last argument false the buffer is taken as already bottom-up, so its first row comes
  // straight after the header.
  ASSERT_TRUE(Kit::SaveBitmapFile(&pixels[0][0], 3, 2, 16, path, false));
  EXPECT_EQ(ReadAll(path).substr(54, 3), std::string("\x03\x02\x01", 3));
  EXPECT_FALSE(
      Kit::SaveBitmapFile(&pixels[0][0], 3, 2, 16, folder.File("no/such/folder/x.bmp"), true));
}

// Exists only to give OpenDdsFile a concrete texture on which to record size and format; its
// overrides do nothing or report failure.
class CountingTexture : public Kit::ImageTexture {
 public:
  bool IsOnDevice() override { return false; }
  void Upload() override {}
  bool Create(int, int) override { return false; }
  bool LoadDDS(const std::string&, int, int) override { return false; }
  bool LoadFromImageFile(const std::string&, int, int) override { return false; }
};

TEST(ImageFilesTest, OpenDdsFileSkipsTheHeader) {
  KitTest::TempFolder folder;
  const std::string path = folder.File("tex.dds");
  // The header is 128 filler bytes, so the opening cannot depend on what it says: the size comes
  // from the arguments.
  std::string bytes(128, 'h');
  bytes += "payload!payload!";
  std::ofstream(path, std::ios::binary) << bytes;
  std::ofstream(folder.File("short.dds"), std::ios::binary) << "DDS ";

  CountingTexture texture;
  int size = -1;
  // The next call fails because a four-byte file is shorter than the header. The one after asks
  // for 64 x 32, which is 16 * 8 blocks of 16 bytes, or 2048, against a payload of 16.
  EXPECT_FALSE(Kit::OpenDdsFile(texture, folder.File("missing.dds"), 64, 32, size));
  EXPECT_FALSE(Kit::OpenDdsFile(texture, folder.File("short.dds"), 4, 4, size));
  // A payload shorter than the blocks of the size is refused.
  EXPECT_FALSE(Kit::OpenDdsFile(texture, path, 64, 32, size));
  EXPECT_EQ(texture.GetFormat(), 0);

  // The file comes back placed just after the header, so the caller reads the payload without
  // seeking. At 4 x 4 that payload is a single 16-byte block, the value size receives.
  const Kit::PakFile file = Kit::OpenDdsFile(texture, path, 4, 4, size);
  ASSERT_TRUE(file);
  EXPECT_EQ(size, 16);
  char payload[16] = {};
  EXPECT_EQ(Kit::p_fread(payload, 1, 16, file.Get()), 16u);
  EXPECT_EQ(std::string(payload, 16), "payload!payload!");
  EXPECT_EQ(texture.GetWidth(), 4);
  EXPECT_EQ(texture.GetHeight(), 4);
  EXPECT_EQ(texture.GetFormat(), 6);
}

}  // namespace
