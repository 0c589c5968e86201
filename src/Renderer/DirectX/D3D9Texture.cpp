/*
 * Keeps an image either as pending CPU pixels or as a device texture, and moves it between the
 * two. UploadPixels turns the pending buffer into a managed texture, LoadDDS fills one straight
 * from a file, and GetPixels reads back from whichever side holds the current content. Render
 * targets live in the default pool, so they register with the renderer, give up their device
 * objects before a reset and are rebuilt from the stored size afterwards.
 */
#include "Renderer/DirectX/D3D9Texture.h"

#include "Renderer/BitmapFile.h"
#include "Renderer/DdsFileOpen.h"
#include "Renderer/DirectX/D3D9Renderer.h"
#include "Renderer/PixelBlit.h"
#include "Renderer/DxtDecoder.h"
#include "Renderer/RenderTypes.h"
#include "Renderer/RendererLock.h"
#include "app/core/System.h"

#include <cstring>
#include <vector>

namespace Kit {

// Null when there is no renderer or it is of another kind; the Direct3D 8 renderer passes the cast
// because it derives from D3D9Renderer.
std::shared_ptr<D3D9Renderer> D3D9Texture::Owner() {
  return std::dynamic_pointer_cast<D3D9Renderer>(System::GetRenderer());
}

D3D9Texture::~D3D9Texture() {
  // Runs while mSelf is still set, because unregistering a render target passes it to the
  // renderer.
  Release();
  mFrameBuffer.Destroy();
  mSelf.reset();
}

bool D3D9Texture::UploadPixels() {
  if (mVersion < mRequiredVersion) return true;
  // An empty buffer means nothing is pending, so repeated calls cost little and only report
  // whether a device texture exists.
  if (mPixels.empty()) return mDeviceTexture != nullptr;
  const auto renderer = Owner();
  if (!renderer || !renderer->GetDevice()) return false;
  RendererLock lock;
  std::shared_ptr<Direct3DTexture9> texture;
  D3DLOCKED_RECT locked{};
  if (!Succeeded(renderer->GetDevice()->CreateTexture(
          static_cast<std::uint32_t>(mWidth), static_cast<std::uint32_t>(mHeight), 1, 0,
          D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr)) ||
      !Succeeded(texture->LockRect(0, &locked, nullptr, 0))) {
    // The old device texture goes, but mPixels stays filled, so a later call can try the upload
    // again.
    ReleaseDeviceTexture();
    return false;
  }
  // Copied row by row because the driver may pad rows: 100 pixels take 400 bytes in mPixels, while
  // Pitch may be larger.
  for (int row = 0; row < mHeight; ++row)
    std::memcpy(static_cast<std::uint8_t*>(locked.pBits) + static_cast<size_t>(row) * locked.Pitch,
                mPixels.data() + static_cast<size_t>(row) * mWidth,
                static_cast<size_t>(mWidth) * 4);
  texture->UnlockRect(0);
  mDeviceTexture = texture;
  // IsOnDevice stays false until this buffer is empty, so it is cleared only once the texture is
  // filled and unlocked.
  mPixels.clear();
  mPixels.shrink_to_fit();
  mDataSize = mWidth * mHeight * 4;
  mFormat = 0;
  return true;
}

bool D3D9Texture::DumpToFile(const std::string& path) {
  if (mWidth <= 0 || mHeight <= 0) return false;
  std::vector<std::uint32_t> pixels(static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight));
  if (!GetPixels(0, 0, mWidth, mHeight, pixels.data())) return false;
  // Texture rows run from the top; the bitmap stores them bottom first.
  return SaveBitmapFile(pixels.data(), mWidth, mHeight, mWidth * 4, path, true);
}

bool D3D9Texture::LoadDDS(const std::string& pathWithoutExtension, int w, int h) {
  RendererLock lock;
  const auto renderer = Owner();
  if (!renderer || !renderer->GetDevice()) return false;
  // The opener takes the caller's size and the DXT5 format at once; a load
  // that fails later puts the old ones back beside the old device texture.
  const int oldW = mWidth, oldH = mHeight, oldFormat = mFormat;
  int payload = 0;
  PakFile file = OpenDdsFile(*this, pathWithoutExtension + ".dds", w, h, payload);
  if (!file) return false;
  std::shared_ptr<Direct3DTexture9> texture;
  std::shared_ptr<Direct3DSurface9> surface;
  D3DLOCKED_RECT locked{};
  const bool lockedSurface = Succeeded(renderer->GetDevice()->CreateTexture(
                                 static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), 1, 0,
                                 D3DFMT_DXT5, D3DPOOL_MANAGED, &texture, nullptr)) &&
                             Succeeded(texture->GetSurfaceLevel(0, &surface)) &&
                             Succeeded(surface->LockRect(&locked, nullptr, 0));
  // The level holds w x h bytes of blocks; a longer payload is refused
  // before anything is read.
  const bool read = lockedSurface && payload > 0 && payload <= w * h &&
                    p_fread(locked.pBits, 1, static_cast<size_t>(payload), file.Get()) ==
                        static_cast<size_t>(payload);
  // Unlocked and closed before the result is looked at, so success and failure leave the same way.
  // The new texture is still a local here, and the old one remains in mDeviceTexture.
  if (lockedSurface) surface->UnlockRect();
  surface.reset();
  file.Close();
  if (!read) {
    SetSize(oldW, oldH);
    mFormat = oldFormat;
    return false;
  }
  // The blocks replace whatever the texture held, pending pixels included.
  ReleaseDeviceTexture();
  // Cleared only after ReleaseDeviceTexture, which needs the flag to know that it must unregister.
  mRenderTarget = false;
  mPixels.clear();
  mPixels.shrink_to_fit();
  mDeviceTexture = texture;
  // DXT5 packs a 4x4 block into 16 bytes, one byte per pixel: 64 x 64 takes 4096 bytes, against
  // 16384 as A8R8G8B8.
  mDataSize = w * h;
  return true;
}

void D3D9Texture::Release() {
  RendererLock lock;
  ReleaseDeviceTexture();
  mPixels.clear();
  mPixels.shrink_to_fit();
  mDataSize = 0;
  // The size falls back to 1 x 1, so callers that want a size must set it after Release, as
  // CreateRenderTarget does.
  mWidth = mHeight = 1;
  mRenderTarget = false;
}

// Drops only the device side. Size, CPU pixels, the render-target flag and the registration
// survive, which is what lets RecreateRenderTarget work. Callers such as Release already hold a
// RendererLock, so that lock has to nest.
void D3D9Texture::ReleaseDeviceObjects() {
  RendererLock lock;
  mFrameBuffer.Destroy();
  mDeviceTexture.reset();
}

// The permanent form of ReleaseDeviceObjects: a render target also leaves the renderer's list and
// is no longer rebuilt.
void D3D9Texture::ReleaseDeviceTexture() {
  ReleaseDeviceObjects();
  if (mRenderTarget)
    if (const auto renderer = Owner()) renderer->UnregisterRenderTarget(mSelf);
}

// Builds at the current mWidth and mHeight, so the size must be set first.
bool D3D9Texture::MakeRenderTargetTexture() {
  const auto renderer = Owner();
  if (!renderer || !renderer->GetDevice()) return false;
  // The frame buffer must be emptied first, since its Create refuses while it still holds a
  // target.
  ReleaseDeviceObjects();
  if (!Succeeded(renderer->GetDevice()->CreateTexture(
          static_cast<std::uint32_t>(mWidth), static_cast<std::uint32_t>(mHeight), 1,
          D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &mDeviceTexture, nullptr)))
    return false;
  if (!mFrameBuffer.Create(renderer.get(), mDeviceTexture)) {
    ReleaseDeviceObjects();
    return false;
  }
  return true;
}

bool D3D9Texture::CreateRenderTarget(int w, int h) {
  RendererLock lock;
  // The renderer is handed mSelf, so SetSelf must have been called with a live shared pointer.
  if (!mSelf.lock()) return false;
  Release();
  // Render targets must have power-of-two sides whatever the device supports: 256 x 128 passes,
  // 300 x 200 does not. The former content is already gone by then.
  if (!SizeSupported(w, h, false)) return false;
  SetSize(w, h);
  if (!MakeRenderTargetTexture()) {
    // mRenderTarget is still false here, so this does not unregister a target that was never
    // registered.
    Release();
    return false;
  }
  if (const auto renderer = Owner()) renderer->RegisterRenderTarget(mSelf);
  mRenderTarget = true;
  mDataSize = w * h * 4;
  return true;
}

// Default-pool objects must be gone before a device reset can succeed.
void D3D9Texture::ReleaseRenderTargetSurfaces() {
  if (mRenderTarget) ReleaseDeviceObjects();
}

// The rebuilt target has its old size but not its old picture, which has to be drawn again.
void D3D9Texture::RecreateRenderTarget() {
  if (mRenderTarget) MakeRenderTargetTexture();
}

bool D3D9Texture::WritePixels(const std::uint32_t* pixels, int w, int h, int x, int y,
                              bool rotated) {
  if (!pixels) return false;
  RendererLock lock;
  // Pending pixels are the current copy, so they are edited in place and reach the device with the
  // next upload.
  if (!mPixels.empty())
    return BlitPixels(mPixels.data(), mWidth, mHeight, mWidth * 4, pixels, w, h, x, y, rotated);
  // A default-pool render target cannot be locked for writing.
  if (!mDeviceTexture || mRenderTarget) return false;
  D3DLOCKED_RECT locked{};
  if (!Succeeded(mDeviceTexture->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD))) return false;
  const bool ok = BlitPixels(static_cast<std::uint32_t*>(locked.pBits), mWidth, mHeight,
                             locked.Pitch, pixels, w, h, x, y, rotated);
  mDeviceTexture->UnlockRect(0);
  return ok;
}

bool D3D9Texture::ReadSurface(Direct3DSurface9& surface, int x, int y, int w, int h,
                              std::uint32_t* out) const {
  const bool compressed = mFormat >= TextureFormat::DXT1 && mFormat <= TextureFormat::DXT5;
  const TRect<int> requested{x, y, w, h};
  TRect<int> lockedRect = requested;
  D3DLOCKED_RECT locked{};
  const auto lock = [&](const TRect<int>& r) {
    // RECT holds edges, not sizes: x 4, y 8, w 16, h 16 becomes left 4, top 8, right 20, bottom
    // 24.
    const RECT rect{r.x, r.y, r.x + r.w, r.y + r.h};
    return Succeeded(surface.LockRect(&locked, &rect, D3DLOCK_READONLY));
  };
  bool ok = !compressed && lock(requested);
  if (!ok) {
    // Compressed data can only be locked on block borders: columns 5 to 10 need the blocks that
    // cover 4 to 11.
    lockedRect = AlignToBlocks(x, y, w, h);
    ok = lock(lockedRect);
  }
  if (!ok) {
    lockedRect = TRect<int>{0, 0, mWidth, mHeight};
    if (!lock(lockedRect)) return false;
  }
  const auto* source = static_cast<const std::uint8_t*>(locked.pBits);
  // Raw pixels are copied from the requested corner, which a wider lock
  // puts further in.
  if (!compressed)
    source += static_cast<std::ptrdiff_t>(y - lockedRect.y) * locked.Pitch +
              static_cast<std::ptrdiff_t>(x - lockedRect.x) * 4;
  const bool decoded = DecodeRegion(source, mFormat, locked.Pitch, requested, lockedRect, out);
  // UnlockRect stands first in the condition so that the surface is unlocked even when decoding
  // failed.
  return Succeeded(surface.UnlockRect()) && decoded;
}

bool D3D9Texture::GetPixels(int x, int y, int w, int h, std::uint32_t* out) {
  // The rectangle must lie wholly inside the texture; nothing is clipped. The caller's buffer
  // needs room for w * h words, packed without padding.
  if (!out || x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > mWidth || y + h > mHeight) return false;
  RendererLock lock;
  // Pending CPU pixels win over an older device texture.
  if (!IsOnDevice()) {
    if (mPixels.empty()) return false;
    for (int row = 0; row < h; ++row)
      std::memcpy(out + static_cast<size_t>(row) * w,
                  mPixels.data() + static_cast<size_t>(y + row) * mWidth + x,
                  static_cast<size_t>(w) * 4);
    return true;
  }
  std::shared_ptr<Direct3DSurface9> surface;
  if (mRenderTarget) {
    if (!CopyRenderTarget(surface)) return false;
  } else if (!Succeeded(mDeviceTexture->GetSurfaceLevel(0, &surface))) {
    return false;
  }
  return ReadSurface(*surface, x, y, w, h, out);
}

// GetRenderTargetData needs a system-memory surface of the target's size and format, so the whole
// target is copied even for one pixel.
bool D3D9Texture::CopyRenderTarget(std::shared_ptr<Direct3DSurface9>& surface) {
  const auto renderer = Owner();
  if (!renderer || !renderer->GetDevice() || !mFrameBuffer.Target()) return false;
  const auto& device = renderer->GetDevice();
  return Succeeded(device->CreateOffscreenPlainSurface(
             static_cast<std::uint32_t>(mWidth), static_cast<std::uint32_t>(mHeight),
             D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &surface, nullptr)) &&
         Succeeded(device->GetRenderTargetData(mFrameBuffer.Target(), surface));
}

}  // namespace Kit
