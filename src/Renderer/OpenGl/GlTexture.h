#pragma once

#include "Renderer/ImageTexture.h"
#include "Renderer/OpenGl/GlFramebuffer.h"

#include "Renderer/OpenGl/GlHandles.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Kit {

class GlRenderer;

// An image texture held as a GL texture object. Its pixels wait in a CPU
// buffer (RGBA bytes, or DXT5 blocks) until the thread that owns the GL
// context uploads them; a render target has a framebuffer instead.
class GlTexture : public ImageTexture {
 public:
  ~GlTexture() override;

  bool IsOnDevice() override { return mName != 0 && mPixels.empty(); }
  void Upload() override { UploadPixels(); }
  bool UploadPixels();
  bool Create(int w, int h) override;
  // Takes the caller's RGBA pixels (the caller's vector is left empty).
  bool AdoptPixels(std::vector<std::uint32_t>& pixels, int w, int h);
  bool LoadFromImageFile(const std::string& path, int w, int h) override;
  bool LoadDDS(const std::string& pathWithoutExtension, int w, int h) override;
  bool CreateRenderTarget(int w, int h, bool withDepth);
  void ReleaseDeviceTexture();
  void Release();
  // 0xAARRGGBB words, rows top first in the texture's own row order (for a
  // render target: the order the framebuffer was drawn in).
  bool GetPixels(int x, int y, int w, int h, std::uint32_t* out);
  bool DumpToFile(const std::string& path) override;
  // Copies RGBA pixels into the CPU buffer; false when there is none or the
  // block does not fit.
  bool BlitPixels(const std::uint32_t* pixels, int w, int h, int x, int y, bool rotated);

  bool HasCpuBuffer() const { return !mPixels.empty(); }
  bool IsRenderTarget() const { return mRenderTarget; }
  GlName GetName() const { return mName; }
  void SetName(GlName name) { mName = name; }
  void SetAppliedSampler(int minFilter, int magFilter, int wrapS, int wrapT);
  void GetAppliedSampler(int& minFilter, int& magFilter, int& wrapS, int& wrapT) const;
  GlFramebuffer& GetFramebuffer() { return mFramebuffer; }
  void SetSelf(const std::weak_ptr<GlTexture>& self) { mSelf = self; }
  int& LastCountedFrame() { return mLastCountedFrame; }

 private:
  static std::shared_ptr<GlRenderer> Owner();
  bool SizeSupported(int w, int h, bool powerOfTwoRequired) const;
  void QueueUpload();
  bool ReadFromDevice(int x, int y, int w, int h, std::uint32_t* out);
  bool ReadCompressed(const std::uint8_t* blocks, int x, int y, int w, int h,
                      std::uint32_t* out) const;

  GlName mName = 0;
  int mAppliedMin = 0;
  int mAppliedMag = 0;
  int mAppliedWrapS = 1;
  int mAppliedWrapT = 1;
  std::vector<std::uint32_t> mPixels;
  int mPayloadSize = 0;
  GlFramebuffer mFramebuffer;
  std::weak_ptr<GlTexture> mSelf;
  bool mRenderTarget = false;
  int mLastCountedFrame = 0;
};

}  // namespace Kit
