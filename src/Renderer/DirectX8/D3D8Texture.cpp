#include "Renderer/DirectX8/D3D8Texture.h"

#include "Renderer/DdsFileOpen.h"
#include "Renderer/DirectX/D3D9Renderer.h"
#include "Renderer/DxtDecoder.h"
#include "Renderer/RenderTypes.h"
#include "Renderer/RendererLock.h"

#include <cstring>

namespace Kit {

bool D3D8Texture::LoadDDS(const std::string& pathWithoutExtension, int w, int h) {
  RendererLock lock;
  const auto renderer = Owner();
  if (!renderer || !renderer->GetDevice()) return false;
  const int oldW = mWidth, oldH = mHeight, oldFormat = mFormat;
  int payload = 0;
  PakFileHandle* file = OpenDdsFile(*this, pathWithoutExtension + ".dds", w, h, payload);
  if (!file) return false;
  std::shared_ptr<Direct3DTexture9> texture;
  std::shared_ptr<Direct3DSurface9> surface;
  D3DLOCKED_RECT locked{};
  bool ok = Succeeded(renderer->GetDevice()->CreateTexture(static_cast<std::uint32_t>(w),
                                                           static_cast<std::uint32_t>(h), 1, 0, D3DFMT_DXT5,
                                                           D3DPOOL_MANAGED, &texture, nullptr)) &&
            Succeeded(texture->GetSurfaceLevel(0, &surface)) && Succeeded(surface->LockRect(&locked, nullptr, 0));
  const bool lockedSurface = ok;
  // The level holds w x h bytes of blocks; a longer payload is refused.
  ok = ok && payload > 0 && payload <= w * h &&
       p_fread(locked.pBits, 1, static_cast<std::size_t>(payload), file) == static_cast<std::size_t>(payload);
  if (lockedSurface) surface->UnlockRect();
  p_fclose(file);
  if (!ok) {
    SetSize(oldW, oldH);
    mFormat = oldFormat;
    return false;
  }
  mPixels.clear();
  mDeviceTexture = texture;
  mDataSize = w * h;
  return true;
}

bool D3D8Texture::ReadSurface(Direct3DSurface9& surface, int x, int y, int w, int h, std::uint32_t* out) const {
  const bool compressed = mFormat >= TextureFormat::DXT1 && mFormat <= TextureFormat::DXT5;
  const TRect<int> requested{x, y, w, h};
  D3DLOCKED_RECT locked{};
  TRect<int> lockedRect = requested;
  bool ok = false;
  if (!compressed) {
    const RECT rect{x, y, x + w, y + h};
    ok = Succeeded(surface.LockRect(&locked, &rect, D3DLOCK_READONLY));
  }
  if (!ok) {
    lockedRect = AlignToBlocks(x, y, w, h);
    const RECT rect{lockedRect.x, lockedRect.y, lockedRect.x + lockedRect.w, lockedRect.y + lockedRect.h};
    ok = Succeeded(surface.LockRect(&locked, &rect, D3DLOCK_READONLY));
  }
  if (!ok) {
    // The last attempt locks the whole surface by passing no rectangle.
    lockedRect = TRect<int>{0, 0, mWidth, mHeight};
    if (!Succeeded(surface.LockRect(&locked, nullptr, D3DLOCK_READONLY))) return false;
  }
  const bool decoded = DecodeRegion(static_cast<const std::uint8_t*>(locked.pBits), mFormat, locked.Pitch, requested,
                                    lockedRect, out);
  return Succeeded(surface.UnlockRect()) && decoded;
}

bool D3D8Texture::GetPixels(int x, int y, int w, int h, std::uint32_t* out) {
  if (!out || x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > mWidth || y + h > mHeight) return false;
  RendererLock lock;
  if (!IsOnDevice()) {
    if (mPixels.empty()) return false;
    for (int row = 0; row < h; ++row)
      std::memcpy(out + static_cast<size_t>(row) * w, mPixels.data() + static_cast<size_t>(y + row) * mWidth + x,
                  static_cast<size_t>(w) * 4);
    return true;
  }
  std::shared_ptr<Direct3DSurface9> surface;
  if (IsRenderTarget()) {
    const auto renderer = Owner();
    if (!renderer || !renderer->GetDevice() || !GetFrameBuffer().Target()) return false;
    const auto& device = renderer->GetDevice();
    if (!Succeeded(device->CreateImageSurface(static_cast<std::uint32_t>(mWidth), static_cast<std::uint32_t>(mHeight),
                                              D3DFMT_A8R8G8B8, &surface)) ||
        !Succeeded(device->CopyRects(GetFrameBuffer().Target(), nullptr, 0, surface, nullptr)))
      return false;
  } else if (!Succeeded(GetDeviceTexture()->GetSurfaceLevel(0, &surface))) {
    return false;
  }
  return ReadSurface(*surface, x, y, w, h, out);
}

}  // namespace Kit
