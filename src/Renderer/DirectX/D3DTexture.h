#pragma once

#include "Renderer/ImageTexture.h"

#include <cstdint>
#include <vector>

namespace Kit {

// The texture base shared by the Direct3D backends: the CPU pixel buffer
// (0xAARRGGBB words waiting for upload), the image-file load, pixel adoption
// and the size check.
class D3DTexture : public ImageTexture {
 public:
  virtual void Release() = 0;
  // Moves the CPU buffer to the device; false when that failed.
  virtual bool UploadPixels() = 0;

  // Reads the image file into the CPU buffer (taking the file's own size)
  // and uploads it; w and h are the size the resource description expects.
  bool LoadFromImageFile(const std::string& path, int w, int h) override;

  // Takes the caller's pixels (the caller's vector is left empty).
  bool AdoptPixels(std::vector<std::uint32_t>& pixels, int w, int h);
  bool Create(int w, int h) override;
  bool HasCpuPixels() const { return !mPixels.empty(); }

 protected:
  static bool SizeSupported(int w, int h, bool nonPowerOfTwo);
  // Frees the CPU buffer and the device texture before new content.
  void DropContent();

  std::vector<std::uint32_t> mPixels;
};

}  // namespace Kit
