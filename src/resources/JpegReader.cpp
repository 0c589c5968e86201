#include "resources/ImageLib.h"

#include "app/core/InputLimits.h"
#include "app/core/PakInterfaceBase.h"

#include <cstddef>
#include <cstdio>
// The IJG header expects the stdio types to be declared already.
#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>

namespace Kit::ImageLib {

namespace {

constexpr size_t kBufferSize = 4096;

struct ErrorHandler {
  jpeg_error_mgr mPublic;
  std::jmp_buf mJump;
};

void ErrorExit(j_common_ptr info) {
  (*info->err->output_message)(info);
  std::longjmp(reinterpret_cast<ErrorHandler*>(info->err)->mJump, 1);
}

// Reads the file through the file layer a block at a time.
struct PakSource {
  jpeg_source_mgr mPublic;
  PakFileHandle* mFile;
  JOCTET mBuffer[kBufferSize];
  bool mStarted;
  bool mEnded;
};

void InitSource(j_decompress_ptr info) {
  reinterpret_cast<PakSource*>(info->src)->mStarted = false;
}

boolean FillInputBuffer(j_decompress_ptr info) {
  auto* const source = reinterpret_cast<PakSource*>(info->src);
  size_t count = p_fread(source->mBuffer, 1, kBufferSize, source->mFile);
  if (count == 0) {
    if (!source->mStarted) ERREXIT(info, JERR_INPUT_EMPTY);
    // A file cut short ends as if its end marker had come, so the rows
    // decoded so far are kept.
    WARNMS(info, JWRN_JPEG_EOF);
    source->mEnded = true;
    source->mBuffer[0] = 0xFF;
    source->mBuffer[1] = JPEG_EOI;
    count = 2;
  }
  source->mPublic.next_input_byte = source->mBuffer;
  source->mPublic.bytes_in_buffer = count;
  source->mStarted = true;
  return TRUE;
}

void SkipInputData(j_decompress_ptr info, long count) {
  auto* const source = reinterpret_cast<PakSource*>(info->src);
  while (count > static_cast<long>(source->mPublic.bytes_in_buffer)) {
    count -= static_cast<long>(source->mPublic.bytes_in_buffer);
    FillInputBuffer(info);
  }
  if (count > 0) {
    source->mPublic.next_input_byte += count;
    source->mPublic.bytes_in_buffer -= static_cast<size_t>(count);
  }
}

void TermSource(j_decompress_ptr) {}

void Convert(const JSAMPLE* row, int components, std::uint32_t* out, int width) {
  for (int x = 0; x < width; ++x) {
    if (components == 1) {
      out[x] = 0xFF000000u | (static_cast<std::uint32_t>(row[x]) * 0x010101u);
    } else {
      const JSAMPLE* const p = row + x * 3;
      out[x] = 0xFF000000u | (static_cast<std::uint32_t>(p[0]) << 16) |
               (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
    }
  }
}

// The part that may longjmp; it owns nothing with a destructor (the image
// lives in the caller's frame).
bool Decompress(jpeg_decompress_struct& info, ErrorHandler& errors, const PakSource& source,
                std::unique_ptr<Image>& image) {
  if (setjmp(errors.mJump)) return false;

  // The decoder's own buffers (a progressive file's coefficients) stay
  // within what a file may ask; more ends in its error exit.
  info.mem->max_memory_to_use = static_cast<long>(InputLimits::kMaxBlockBytes);
  jpeg_read_header(&info, TRUE);
  if (!ImageSizeAllowed(info.image_width, info.image_height)) return false;
  if (info.num_components == 1) {
    info.out_color_space = JCS_GRAYSCALE;
  } else if (info.num_components == 3) {
    info.out_color_space = JCS_RGB;
  } else {
    return false;
  }
  jpeg_start_decompress(&info);
  const int width = static_cast<int>(info.output_width);
  const int height = static_cast<int>(info.output_height);
  const int components = info.output_components;
  if (components != 1 && components != 3) return false;
  image = MakeImage(width, height);
  if (!image) return false;

  JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                             info.output_width * components, 1);
  // A single-scan file read to its end has no more rows to give: the rows
  // decoded so far stay on top and the rest is left as it is, rather than
  // decoding the whole remaining height out of nothing.
  const bool singleScan = !jpeg_has_multiple_scans(&info);
  while (info.output_scanline < info.output_height) {
    if (singleScan && source.mEnded) break;
    const int y = static_cast<int>(info.output_scanline);
    jpeg_read_scanlines(&info, row, 1);
    Convert(row[0], components, image->mPixels.data() + static_cast<size_t>(y) * width, width);
  }
  if (info.output_scanline < info.output_height)
    jpeg_abort_decompress(&info);
  else
    jpeg_finish_decompress(&info);
  return true;
}

void InstallSource(jpeg_decompress_struct& info, PakSource& source, PakFileHandle* file) {
  source.mPublic.init_source = InitSource;
  source.mPublic.fill_input_buffer = FillInputBuffer;
  source.mPublic.skip_input_data = SkipInputData;
  source.mPublic.resync_to_restart = jpeg_resync_to_restart;
  source.mPublic.term_source = TermSource;
  source.mPublic.bytes_in_buffer = 0;
  source.mPublic.next_input_byte = nullptr;
  source.mFile = file;
  source.mStarted = false;
  source.mEnded = false;
  info.src = &source.mPublic;
}

// One decompressor over one open file; freed on every way out.
struct Decompressor {
  jpeg_decompress_struct mInfo;
  ErrorHandler mErrors;
  PakSource mSource;
  PakFileHandle* mFile;

  explicit Decompressor(PakFileHandle* file) : mFile(file) {
    mInfo.err = jpeg_std_error(&mErrors.mPublic);
    mErrors.mPublic.error_exit = ErrorExit;
    jpeg_create_decompress(&mInfo);
    InstallSource(mInfo, mSource, file);
  }
  ~Decompressor() {
    jpeg_destroy_decompress(&mInfo);
    p_fclose(mFile);
  }
};

}  // namespace

std::unique_ptr<Image> LoadJpegImage(const std::string& path) {
  PakFileHandle* const file = p_fopen(path.c_str(), "rb");
  if (!file) return nullptr;
  Decompressor decompressor(file);
  std::unique_ptr<Image> image;
  if (!Decompress(decompressor.mInfo, decompressor.mErrors, decompressor.mSource, image))
    return nullptr;
  return image;
}

}  // namespace Kit::ImageLib
