/*
 * Builds PNG, JPEG, TGA and GIF files in memory, as byte strings, from small pictures or palette
 * indexes. PNG and JPEG go through libpng and libjpeg, fed with channels cut from the pixel words,
 * while TGA and GIF are put together byte by byte. The GIF encoder searches for no repeats: it
 * writes each index as its own LZW code and only tracks how wide a code the decoder expects next.
 * The makers share no state, and WriteBytes puts such a string on disk.
 */
#include "support/ImageMaker.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
// The IJG header expects the stdio types to be declared already.
#include <jpeglib.h>

namespace KitTest {

namespace {

// The io pointer is the output string that MakePng hands to png_set_write_fn.
void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))
      ->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

// Shift 24 gives alpha, 16 red, 8 green and 0 blue.
std::uint8_t Channel(std::uint32_t pixel, int shift) {
  return static_cast<std::uint8_t>((pixel >> shift) & 0xFF);
}

// Low byte first, as both TGA and GIF store their sizes: 300 becomes 0x2C, 0x01.
void PutU16(std::string& out, int value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

// Writes LZW codes least significant bit first into sub-blocks of up to
// 255 bytes.
class GifCodeWriter {
 public:
  // New codes go above the bits still waiting. Codes 4, 1 and 5 of 3 bits each add up to 0x14C:
  // byte 0x4C goes out and one bit, 1, waits. At most 7 bits wait between calls, so a 12-bit code
  // fits the 32-bit word easily.
  void Put(int code, int bits) {
    mBits |= static_cast<std::uint32_t>(code) << mCount;
    mCount += bits;
    while (mCount >= 8) {
      mBytes.push_back(static_cast<char>(mBits & 0xFF));
      mBits >>= 8;
      mCount -= 8;
    }
  }
  // The last partial byte is filled up with zero bits. Each sub-block starts with its length, so
  // 300 bytes become blocks of 255 and 45, and a zero length ends the data.
  std::string Finish() {
    if (mCount > 0) mBytes.push_back(static_cast<char>(mBits & 0xFF));
    std::string blocks;
    for (size_t i = 0; i < mBytes.size(); i += 255) {
      const size_t n = std::min<size_t>(255, mBytes.size() - i);
      blocks += static_cast<char>(n);
      blocks.append(mBytes, i, n);
    }
    return blocks + '\0';
  }

 private:
  std::string mBytes;
  std::uint32_t mBits = 0;
  int mCount = 0;
};

}  // namespace

TestPicture MakeGradient(int width, int height) {
  TestPicture picture{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Alpha stays within 128 to 255, so no pixel is fully transparent; at x 1, y 0 it is 255 -
      // 37 = 218.
      const std::uint32_t a = 255 - ((x * 37 + y * 11) & 0x7F);
      // Red runs from 0 to 255 across the width, 0, 85, 170, 255 for four pixels; the max keeps a
      // picture one pixel wide from dividing by zero.
      const std::uint32_t r = (x * 255) / std::max(1, width - 1);
      const std::uint32_t g = (y * 255) / std::max(1, height - 1);
      const std::uint32_t b = (x * 16 + y * 64) & 0xFF;
      picture.mPixels.push_back((a << 24) | (r << 16) | (g << 8) | b);
    }
  }
  return picture;
}

std::string MakePng(const TestPicture& picture, PngKind kind, bool interlaced) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here, which ends in an empty string.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, AppendToString, NoFlush);

  const int colorType = kind == PngKind::Rgba || kind == PngKind::Rgba16 ? PNG_COLOR_TYPE_RGBA
                        : kind == PngKind::Rgb                           ? PNG_COLOR_TYPE_RGB
                        : kind == PngKind::Grey                          ? PNG_COLOR_TYPE_GRAY
                                                                         : PNG_COLOR_TYPE_PALETTE;
  const int depth = kind == PngKind::Rgba16 ? 16 : 8;
  png_set_IHDR(png, info, picture.mWidth, picture.mHeight, depth, colorType,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);

  std::vector<std::uint32_t> palette;
  std::vector<std::vector<png_byte>> rows(picture.mHeight);
  for (int y = 0; y < picture.mHeight; ++y) {
    for (int x = 0; x < picture.mWidth; ++x) {
      const std::uint32_t p = picture.mPixels[static_cast<size_t>(y) * picture.mWidth + x];
      std::vector<png_byte>& row = rows[y];
      switch (kind) {
        case PngKind::Rgba:
          row.insert(row.end(), {Channel(p, 16), Channel(p, 8), Channel(p, 0), Channel(p, 24)});
          break;
        case PngKind::Rgba16:
          // Both bytes of a 16-bit sample are the same, 0x80 becoming 0x8080, so the byte order
          // makes no difference.
          for (int shift : {16, 8, 0, 24})
            row.insert(row.end(), {Channel(p, shift), Channel(p, shift)});
          break;
        case PngKind::Rgb:
          row.insert(row.end(), {Channel(p, 16), Channel(p, 8), Channel(p, 0)});
          break;
        case PngKind::Grey:
          row.push_back(Channel(p, 8));
          break;
        case PngKind::Palette: {
          // Entries are numbered in order of first appearance and compared with alpha included, so
          // the same colour with two alphas takes two entries.
          size_t index = 0;
          while (index < palette.size() && palette[index] != p) ++index;
          if (index == palette.size()) palette.push_back(p);
          row.push_back(static_cast<png_byte>(index));
          break;
        }
      }
    }
  }
  if (kind == PngKind::Palette) {
    std::vector<png_color> colors;
    std::vector<png_byte> alphas;
    for (std::uint32_t p : palette) {
      colors.push_back({Channel(p, 16), Channel(p, 8), Channel(p, 0)});
      alphas.push_back(Channel(p, 24));
    }
    png_set_PLTE(png, info, colors.data(), static_cast<int>(colors.size()));
    png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
  }
  // Taken once all rows are filled, as a growing row may move its data; the rows must then live
  // until png_write_png has run.
  std::vector<png_bytep> pointers;
  for (auto& row : rows) pointers.push_back(row.data());
  png_set_rows(png, info, pointers.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::string MakeJpeg(const TestPicture& picture, int quality, bool grey) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // With a null buffer and size 0, libjpeg allocates the output itself, which is why it is
  // released with free below.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = picture.mWidth;
  info.image_height = picture.mHeight;
  info.input_components = grey ? 1 : 3;
  info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  // Needs in_color_space set already, as the defaults are chosen from it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row;
  for (int y = 0; y < picture.mHeight; ++y) {
    row.clear();
    for (int x = 0; x < picture.mWidth; ++x) {
      const std::uint32_t p = picture.mPixels[static_cast<size_t>(y) * picture.mWidth + x];
      if (grey) {
        row.push_back(Channel(p, 8));
      } else {
        row.insert(row.end(), {Channel(p, 16), Channel(p, 8), Channel(p, 0)});
      }
    }
    JSAMPROW pointer = row.data();
    jpeg_write_scanlines(&info, &pointer, 1);
  }
  // Buffer and size are final only after this call, so the copy is taken afterwards.
  jpeg_finish_compress(&info);
  std::string out(reinterpret_cast<const char*>(buffer), size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return out;
}

// The header is 18 bytes, then the id, whose length must fit one byte. Pixels go out in stored
// order whatever the descriptor says; in the default 0x28, 0x20 marks rows from the top and 8 is
// the number of alpha bits.
std::string MakeTga(const TestPicture& picture, int descriptor, const std::string& imageId) {
  std::string out;
  out += static_cast<char>(imageId.size());
  out += '\0';    // no colour map
  out += '\x02';  // uncompressed true colour
  out.append(5, '\0');
  PutU16(out, 0);
  PutU16(out, 0);
  PutU16(out, picture.mWidth);
  PutU16(out, picture.mHeight);
  out += static_cast<char>(32);
  out += static_cast<char>(descriptor);
  out += imageId;
  for (std::uint32_t p : picture.mPixels) {
    // TGA keeps its channels as blue, green, red, alpha.
    for (int shift : {0, 8, 16, 24}) out += static_cast<char>(Channel(p, shift));
  }
  return out;
}

std::string MakeGif(const GifSpec& spec) {
  // The smallest power of two that holds the palette, at least two entries: 5 colours give 3 bits,
  // a table of 8 padded with black, and a size field of 2, as GIF stores the bits less one.
  int tableBits = 1;
  while ((1u << tableBits) < spec.mPalette.size()) ++tableBits;
  const int sizeField = tableBits - 1;

  std::string out = "GIF89a";
  PutU16(out, spec.mWidth);
  PutU16(out, spec.mHeight);
  out += static_cast<char>(spec.mLocalTable ? 0x00 : 0x80 | sizeField);
  out += '\0';
  out += '\0';
  std::string table;
  for (size_t i = 0; i < (size_t{1} << tableBits); ++i) {
    const std::uint32_t c = i < spec.mPalette.size() ? spec.mPalette[i] : 0;
    table += static_cast<char>(Channel(c, 16));
    table += static_cast<char>(Channel(c, 8));
    table += static_cast<char>(Channel(c, 0));
  }
  if (!spec.mLocalTable) out += table;
  if (spec.mTransparent >= 0) {
    // The graphic control extension: four bytes of data, with the transparency flag set, no delay,
    // and the transparent index. It has to stand before the image it applies to.
    out += "\x21\xF9\x04";
    out += '\x01';
    out += '\0';
    out += '\0';
    out += static_cast<char>(spec.mTransparent);
    out += '\0';
  }
  out += ',';
  PutU16(out, 0);
  PutU16(out, 0);
  PutU16(out, spec.mWidth);
  PutU16(out, spec.mHeight);
  // Interlacing only sets the flag here; mIndexes is written as given, so its rows must already be
  // in the order of the interlace passes.
  out +=
      static_cast<char>((spec.mLocalTable ? 0x80 | sizeField : 0) | (spec.mInterlaced ? 0x40 : 0));
  if (spec.mLocalTable) out += table;

  // GIF allows no code size below 2, even for a table of two colours.
  const int minCodeSize = spec.mMinCodeSize > 0 ? spec.mMinCodeSize : std::max(2, tableBits);
  out += static_cast<char>(minCodeSize);
  const int clear = 1 << minCodeSize;
  GifCodeWriter writer;
  int codeSize = minCodeSize + 1;
  // The codes clear and clear + 1 are reserved for clearing the table and ending the data, so
  // indexes must stay below clear.
  int nextFree = clear + 2;
  bool first = true;
  writer.Put(clear, codeSize);
  // Literal codes only; the table grows exactly as the decoder's does, and
  // a clear code comes before it fills.
  for (std::uint8_t index : spec.mIndexes) {
    writer.Put(index, codeSize);
    // The first code after a clear adds no table entry in the decoder, as it has no code before it
    // to join.
    if (first) {
      first = false;
      continue;
    }
    // With a minimum size of 2, nextFree starts at 6; the second index makes it 7, the third 8, a
    // power of two, so the fourth is written in 4 bits instead of 3.
    ++nextFree;
    if (nextFree >= 4095) {
      // Written in the old width, since the decoder narrows its codes only after reading the
      // clear. Restarting at 4095 keeps the width from passing 12 bits, the limit of GIF.
      writer.Put(clear, codeSize);
      codeSize = minCodeSize + 1;
      nextFree = clear + 2;
      first = true;
    } else if ((nextFree & (nextFree - 1)) == 0) {
      ++codeSize;
    }
  }
  writer.Put(clear + 1, codeSize);
  out += writer.Finish();
  out += ';';
  return out;
}

// Replaces an existing file. A stream that failed to open stays failed through the write, so the
// one check covers both.
bool WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

}  // namespace KitTest
