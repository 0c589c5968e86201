#pragma once

// A rendered frame compared with its expected picture in tests/data. With
// KIT_UPDATE_RENDER_PICTURES=1 the frame is written as the new expected
// picture first; look at it before committing it.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ios>
#include <string>
#include <vector>

#include "resources/ImageLib.h"
#include "support/ImageMaker.h"
#include "support/PixelCompare.h"

namespace KitTest {

// The path of a file below tests/data.
inline std::string TestDataPath(const std::string& relative) {
  const char* data = std::getenv("KIT_TEST_DATA");
  return std::string(data ? data : "tests/data") + "/" + relative;
}

// Fails for every pixel whose red, green or blue is off by more than
// tolerance (the first ten are named).
inline void ExpectMatchesPicture(const std::vector<std::uint32_t>& got, int width, int height,
                                 const std::string& relative, int tolerance = 2) {
  const std::string path = TestDataPath(relative);
  if (const char* update = std::getenv("KIT_UPDATE_RENDER_PICTURES");
      update && std::string(update) == "1") {
    TestPicture picture;
    picture.mWidth = width;
    picture.mHeight = height;
    picture.mPixels = got;
    for (auto& p : picture.mPixels) p |= 0xFF000000u;
    ASSERT_TRUE(WriteBytes(path, MakePng(picture, PngKind::Rgb))) << path;
  }
  const auto expected = Kit::ImageLib::LoadPngImage(path);
  ASSERT_TRUE(expected) << path;
  ASSERT_EQ(expected->mWidth, width) << path;
  ASSERT_EQ(expected->mHeight, height) << path;
  ASSERT_EQ(got.size(), static_cast<std::size_t>(width) * height) << path;
  int wrong = 0;
  for (int i = 0; i < width * height; ++i) {
    if (RgbDistance(got[i], expected->mPixels[i]) > tolerance && ++wrong <= 10) {
      ADD_FAILURE() << relative << ": pixel " << i % width << "," << i / width << " is " << std::hex
                    << got[i] << ", expected " << expected->mPixels[i];
    }
  }
  EXPECT_EQ(wrong, 0) << relative;
}

}  // namespace KitTest
