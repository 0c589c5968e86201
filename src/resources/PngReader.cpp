/*
 * Decodes a PNG file into an Image with four bytes per pixel, in the order blue, green, red,
 * alpha. LoadPngImage reads the whole file into memory, and libpng then pulls its bytes from there
 * through ReadFromMemory. DecodeRows does the work that can fail inside libpng and reports any
 * such failure as false. The caller keeps the byte buffer, the guard and the image, so all three
 * outlive a jump out of libpng.
 */
#include "resources/ImageLib.h"
#include "app/core/PakFile.h"

#include "app/core/InputLimits.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace Kit::ImageLib {

namespace {

constexpr std::uint64_t kMaxDeflateRatio = 1032;
constexpr auto kMaxSide = static_cast<png_uint_32>(InputLimits::kMaxImageSide);

struct MemoryInput {
  const std::vector<std::uint8_t>* mBytes;
  size_t mPos;
};

// mPos never passes the end, so the subtraction cannot wrap around. png_error does not return: it
// jumps to the setjmp in DecodeRows.
void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* const input = static_cast<MemoryInput*>(png_get_io_ptr(png));
  if (input->mBytes->size() - input->mPos < length) png_error(png, "Read Error");
  std::memcpy(out, input->mBytes->data() + input->mPos, length);
  input->mPos += length;
}

void SilentWarning(png_structp, png_const_charp) {}

// libpng's structures, freed on every way out.
struct PngReadGuard {
  png_structp mPng = nullptr;
  png_infop mInfo = nullptr;
  ~PngReadGuard() { png_destroy_read_struct(&mPng, mInfo ? &mInfo : nullptr, nullptr); }
};

// Everything that may longjmp lives here, so no object with a destructor is
// skipped by the jump.
bool DecodeRows(png_structp png, png_infop info, size_t fileSize, std::unique_ptr<Image>& image) {
  if (setjmp(png_jmpbuf(png))) return false;

  png_read_info(png, info);
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int depth = 0;
  int colorType = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colorType, nullptr, nullptr, nullptr);
  if (!ImageSizeAllowed(width, height)) return false;
  // Deflate packs at most 1032 bytes into one, so a file too short for the
  // rows it announces is refused before the picture is made.
  const std::uint64_t bitsPerPixel =
      static_cast<std::uint64_t>(png_get_channels(png, info)) * static_cast<unsigned>(depth);
  const std::uint64_t rawBytes =
      static_cast<std::uint64_t>(height) * (1 + (width * bitsPerPixel + 7) / 8);
  // Example: 200 x 200 RGB at 8 bits needs 200 * (1 + 600) = 120200 bytes, the 1 being each row's
  // filter byte. A 100-byte file allows 101 * 1032 = 104232, so it is refused.
  if (rawBytes > (static_cast<std::uint64_t>(fileSize) + 1) * kMaxDeflateRatio) return false;

  png_set_expand(png);
  png_set_strip_16(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);

  if (width > 0x7FFFFFFF || height > 0x7FFFFFFF) return false;
  image = MakeImage(static_cast<int>(width), static_cast<int>(height));
  // The rows are written straight into mPixels, so a row must be exactly width pixels of four
  // bytes.
  if (!image || png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) return false;

  // An interlaced picture takes several passes over the same rows, each filling in more pixels.
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) {
      png_read_row(
          png, reinterpret_cast<png_bytep>(image->mPixels.data() + static_cast<size_t>(y) * width),
          nullptr);
    }
  }
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

std::unique_ptr<Image> LoadPngImage(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return nullptr;

  PngReadGuard guard;
  guard.mPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, SilentWarning);
  if (!guard.mPng) return nullptr;
  guard.mInfo = png_create_info_struct(guard.mPng);
  if (!guard.mInfo) return nullptr;

  MemoryInput input{&bytes, 0};
  png_set_read_fn(guard.mPng, &input, ReadFromMemory);
  std::unique_ptr<Image> image;
  png_set_user_limits(guard.mPng, kMaxSide, kMaxSide);
  if (!DecodeRows(guard.mPng, guard.mInfo, bytes.size(), image)) return nullptr;
  return image;
}

}  // namespace Kit::ImageLib
