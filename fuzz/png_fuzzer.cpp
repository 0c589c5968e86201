// PNG files through the decoder the image loader picks for ".png".
#include "FuzzInput.h"

#include "resources/ImageLib.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = KitFuzz::WriteInput(data, size, "input.png");
  if (const std::unique_ptr<Kit::ImageLib::Image> image =
          Kit::ImageLib::LoadImageFile(path, false)) {
    // Every pixel of the size the decoder answered must be there.
    if (image->mPixels.size() !=
        static_cast<std::size_t>(image->mWidth) * static_cast<std::size_t>(image->mHeight))
      __builtin_trap();
  }
  return 0;
}
