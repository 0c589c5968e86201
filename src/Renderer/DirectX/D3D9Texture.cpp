#include "Renderer/DirectX/D3D9Texture.h"

#include "Renderer/DirectX/D3D9Renderer.h"
#include "Renderer/RendererLock.h"
#include "app/core/System.h"

#include <cstring>

namespace Kit {

bool CopyPixelBlock(std::uint32_t* dst, int dw, int dh, int pitch, const std::uint32_t* src, int sw, int sh, int x,
                    int y, bool rotated) {
  if (!dst || !src || x < 0 || y < 0) return false;
  auto* bytes = reinterpret_cast<std::uint8_t*>(dst);
  if (!rotated) {
    if (dw < sw + x || dh < sh + y) return false;
    for (int row = 0; row < sh; ++row)
      std::memcpy(bytes + static_cast<size_t>(y + row) * pitch + static_cast<size_t>(x) * 4,
                  src + static_cast<size_t>(row) * sw, static_cast<size_t>(sw) * 4);
    return true;
  }
  if (dw < sh + x || dh < sw + y) return false;
  for (int i = 0; i < sw; ++i) {
    auto* row = reinterpret_cast<std::uint32_t*>(bytes + static_cast<size_t>(y + i) * pitch) + x;
    for (int j = 0; j < sh; ++j) row[j] = src[static_cast<size_t>(sh - 1 - j) * sw + i];
  }
  return true;
}

std::shared_ptr<D3D9Renderer> D3D9Texture::Owner() {
  return std::dynamic_pointer_cast<D3D9Renderer>(System::GetRenderer());
}

D3D9Texture::~D3D9Texture() {
  Release();
  mFrameBuffer.Destroy();
  mSelf.reset();
}

bool D3D9Texture::UploadPixels() {
  if (mVersion < mRequiredVersion) return true;
  if (mPixels.empty()) return mDeviceTexture != nullptr;
  const auto renderer = Owner();
  if (!renderer || !renderer->GetDevice()) return false;
  RendererLock lock;
  std::shared_ptr<Direct3DTexture9> texture;
  D3DLOCKED_RECT locked{};
  if (!Succeeded(renderer->GetDevice()->CreateTexture(static_cast<std::uint32_t>(mWidth),
                                                      static_cast<std::uint32_t>(mHeight), 1, 0, D3DFMT_A8R8G8B8,
                                                      D3DPOOL_MANAGED, &texture, nullptr)) ||
      !Succeeded(texture->LockRect(0, &locked, nullptr, 0))) {
    ReleaseDeviceTexture();
    return false;
  }
  for (int row = 0; row < mHeight; ++row)
    std::memcpy(static_cast<std::uint8_t*>(locked.pBits) + static_cast<size_t>(row) * locked.Pitch,
                mPixels.data() + static_cast<size_t>(row) * mWidth, static_cast<size_t>(mWidth) * 4);
  texture->UnlockRect(0);
  mDeviceTexture = texture;
  mPixels.clear();
  mPixels.shrink_to_fit();
  mDataSize = mWidth * mHeight * 4;
  mFormat = 0;
  return true;
}

// Loading from image and DDS files and dumping to bitmaps need the image
// decoders and the bitmap writer, which this build does not have yet: these
// report failure and change nothing.
bool D3D9Texture::DumpToFile(const std::string&) { return false; }
bool D3D9Texture::LoadDDS(const std::string&, int, int) { return false; }
bool D3D9Texture::LoadFromImageFile(const std::string&, int, int) { return false; }

void D3D9Texture::Release() {
  RendererLock lock;
  ReleaseDeviceTexture();
  mPixels.clear();
  mPixels.shrink_to_fit();
  mDataSize = 0;
  mWidth = mHeight = 1;
  mRenderTarget = false;
}

void D3D9Texture::ReleaseDeviceObjects() {
  RendererLock lock;
  mFrameBuffer.Destroy();
  mDeviceTexture.reset();
}

void D3D9Texture::ReleaseDeviceTexture() {
  ReleaseDeviceObjects();
  if (mRenderTarget)
    if (const auto renderer = Owner()) renderer->UnregisterRenderTarget(mSelf);
}

bool D3D9Texture::MakeRenderTargetTexture() {
  const auto renderer = Owner();
  if (!renderer || !renderer->GetDevice()) return false;
  ReleaseDeviceObjects();
  if (!Succeeded(renderer->GetDevice()->CreateTexture(static_cast<std::uint32_t>(mWidth),
                                                      static_cast<std::uint32_t>(mHeight), 1, D3DUSAGE_RENDERTARGET,
                                                      D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &mDeviceTexture, nullptr)))
    return false;
  if (!mFrameBuffer.Create(renderer.get(), mDeviceTexture)) {
    ReleaseDeviceObjects();
    return false;
  }
  return true;
}

bool D3D9Texture::CreateRenderTarget(int w, int h) {
  RendererLock lock;
  if (!mSelf.lock()) return false;
  Release();
  if (!SizeSupported(w, h, false)) return false;
  SetSize(w, h);
  if (!MakeRenderTargetTexture()) {
    Release();
    return false;
  }
  if (const auto renderer = Owner()) renderer->RegisterRenderTarget(mSelf);
  mRenderTarget = true;
  mDataSize = w * h * 4;
  return true;
}

void D3D9Texture::ReleaseRenderTargetSurfaces() {
  if (mRenderTarget) ReleaseDeviceObjects();
}

void D3D9Texture::RecreateRenderTarget() {
  if (mRenderTarget) MakeRenderTargetTexture();
}

bool D3D9Texture::WritePixels(const std::uint32_t* pixels, int w, int h, int x, int y, bool rotated) {
  RendererLock lock;
  if (!mPixels.empty())
    return CopyPixelBlock(mPixels.data(), mWidth, mHeight, mWidth * 4, pixels, w, h, x, y, rotated);
  if (!mDeviceTexture || mRenderTarget) return false;
  D3DLOCKED_RECT locked{};
  if (!Succeeded(mDeviceTexture->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD))) return false;
  const bool ok = CopyPixelBlock(static_cast<std::uint32_t*>(locked.pBits), mWidth, mHeight, locked.Pitch, pixels, w,
                                 h, x, y, rotated);
  mDeviceTexture->UnlockRect(0);
  return ok;
}

bool D3D9Texture::GetPixels(int x, int y, int w, int h, std::uint32_t* out) {
  if (!out || x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > mWidth || y + h > mHeight) return false;
  RendererLock lock;
  if (!IsOnDevice()) {
    if (mPixels.empty()) return false;
    for (int row = 0; row < h; ++row)
      std::memcpy(out + static_cast<size_t>(row) * w, mPixels.data() + static_cast<size_t>(y + row) * mWidth + x,
                  static_cast<size_t>(w) * 4);
    return true;
  }
  // Block-compressed content is read back only once a decoder is present.
  if (mFormat >= 2 && mFormat <= 6) return false;
  std::shared_ptr<Direct3DSurface9> surface;
  if (mRenderTarget) {
    const auto renderer = Owner();
    if (!renderer || !renderer->GetDevice() || !mFrameBuffer.Target()) return false;
    if (!Succeeded(renderer->GetDevice()->CreateOffscreenPlainSurface(static_cast<std::uint32_t>(mWidth),
                                                                      static_cast<std::uint32_t>(mHeight),
                                                                      D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &surface,
                                                                      nullptr)) ||
        !Succeeded(renderer->GetDevice()->GetRenderTargetData(mFrameBuffer.Target(), surface)))
      return false;
  } else {
    mDeviceTexture->GetSurfaceLevel(0, &surface);
  }
  const RECT rect{x, y, x + w, y + h};
  D3DLOCKED_RECT locked{};
  if (!Succeeded(surface->LockRect(&locked, &rect, D3DLOCK_READONLY)) &&
      !Succeeded(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY)))
    return false;
  const bool whole = locked.pBits == surface->Bytes().data() && (x != 0 || y != 0);
  for (int row = 0; row < h; ++row) {
    const auto* src = static_cast<const std::uint8_t*>(locked.pBits) + static_cast<size_t>(row + (whole ? y : 0)) * locked.Pitch +
                      static_cast<size_t>(whole ? x : 0) * 4;
    std::memcpy(out + static_cast<size_t>(row) * w, src, static_cast<size_t>(w) * 4);
  }
  return Succeeded(surface->UnlockRect());
}

}  // namespace Kit
