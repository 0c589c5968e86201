#pragma once

#include "Renderer/DirectX/D3DFrameBuffer.h"
#include "Renderer/DirectX/D3DTexture.h"
#include "platform/d3d/Direct3DTexture9.h"

#include <memory>

namespace Kit {

class D3D9Renderer;

// An image texture held by the Direct3D 9 device: managed A8R8G8B8 or DXT5
// textures, or a default-pool render target that is rebuilt after every
// device reset.
class D3D9Texture : public D3DTexture {
 public:
  ~D3D9Texture() override;

  bool IsOnDevice() override { return mDeviceTexture && mPixels.empty(); }
  void Upload() override { UploadPixels(); }
  bool UploadPixels() override;
  bool DumpToFile(const std::string& path) override;
  bool LoadDDS(const std::string& pathWithoutExtension, int w, int h) override;
  void Release() override;

  void ReleaseDeviceObjects();
  void ReleaseDeviceTexture();
  bool CreateRenderTarget(int w, int h);
  void ReleaseRenderTargetSurfaces();
  void RecreateRenderTarget();
  bool WritePixels(const std::uint32_t* pixels, int w, int h, int x, int y, bool rotated);
  bool GetPixels(int x, int y, int w, int h, std::uint32_t* out);

  void SetSelf(const std::weak_ptr<D3D9Texture>& self) { mSelf = self; }
  const std::shared_ptr<Direct3DTexture9>& GetDeviceTexture() const { return mDeviceTexture; }
  bool IsRenderTarget() const { return mRenderTarget; }
  D3DFrameBuffer& GetFrameBuffer() { return mFrameBuffer; }
  int& LastCountedFrame() { return mLastCountedFrame; }

 protected:
  static std::shared_ptr<D3D9Renderer> Owner();
  bool MakeRenderTargetTexture();
  // Reads the requested rectangle of a locked surface: exact when the
  // pixels are raw, else (or when that lock fails) on whole 4x4 blocks, at
  // last the whole surface.
  bool ReadSurface(Direct3DSurface9& surface, int x, int y, int w, int h, std::uint32_t* out) const;
  // Copies the render target into a surface the CPU can lock; the two
  // Direct3D versions have different calls for it.
  virtual bool CopyRenderTarget(std::shared_ptr<Direct3DSurface9>& surface);

  int mLastCountedFrame = 0;
  bool mRenderTarget = false;
  std::shared_ptr<Direct3DTexture9> mDeviceTexture;
  std::weak_ptr<D3D9Texture> mSelf;
  D3DFrameBuffer mFrameBuffer;
};

}  // namespace Kit
