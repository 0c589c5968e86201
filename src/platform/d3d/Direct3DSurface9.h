#pragma once
// One surface of the software device: 32-bit pixels (A8R8G8B8, X8R8G8B8),
// DXT5 blocks, or a depth surface whose contents the device never reads.

#include "platform/d3d/D3D9Types.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Kit {

class Direct3DDevice9;
struct RasterHistory;

// A number larger than any given before, for telling when pixels changed.
uint64_t NextChangeStamp();

class Direct3DSurface9 {
 public:
  Direct3DSurface9(std::weak_ptr<Direct3DDevice9> device, uint32_t width, uint32_t height,
                   D3DFORMAT format, D3DPOOL pool, uint32_t usage);

  HRESULT GetDesc(D3DSURFACE_DESC* desc) const;
  // rect null locks the whole surface; a DXT5 rectangle must lie on 4x4 blocks.
  HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags);
  HRESULT UnlockRect();

  // Device side.
  uint32_t Width() const { return mWidth; }
  uint32_t Height() const { return mHeight; }
  D3DFORMAT Format() const { return mFormat; }
  D3DPOOL Pool() const { return mPool; }
  uint32_t Usage() const { return mUsage; }
  int Pitch() const { return mPitch; }
  bool IsLocked() const { return mLocked; }
  bool IsLost() const { return mLost; }
  void MarkLost() { mLost = true; }
  // 32-bit pixels for drawing into; null for block and depth formats. The
  // caller may write any of them: every row counts as changed.
  uint32_t* Pixels();
  // The same pixels, to be read only.
  const uint32_t* ReadPixels() const;
  // The same pixels for the raster queue, which says itself which rows it
  // changes (MarkRowsChanged).
  uint32_t* RasterPixels();
  // The change stamp (NextChangeStamp) of the last change to any of the rows
  // row0..row1-1, and of the last change from outside the raster queue.
  uint64_t LastChange(int row0, int row1) const;
  uint64_t LastOutsideChange() const { return mChanged; }
  // Whether rows have stamps of their own (else all share the last
  // outside change's).
  bool HasRowStamps() const { return !mRowsChanged.empty(); }
  void MarkRowsChanged(int row0, int row1, uint64_t stamp);
  // What the raster queue last drew into this surface, band by band.
  RasterHistory& History();
  // Whether the surface is a texture's, and so may be sampled.
  void MarkTextureLevel() { mTextureLevel = true; }
  bool IsTextureLevel() const { return mTextureLevel; }
  // Whether every texel as sampled has alpha 255: worked out when first
  // asked after the texels may have changed, then remembered. A render
  // target is drawn into behind the surface's back and never counts.
  bool Opaque();
  // Whether every texel is the same one (then given), worked out and
  // remembered alike.
  bool Uniform(uint32_t& texel);
  // 32-bit pixels for sampling: DXT5 blocks are decoded on first use after
  // every unlock.
  const uint32_t* SamplePixels();
  // The surface's own memory; not where its pixels are while they are lent
  // out (LendPixels).
  std::vector<uint8_t>& Bytes() {
    mOpaqueKnown = false;
    mChanged = NextChangeStamp();
    return mData;
  }
  // Moves a colour surface's pixels, contents and all, into memory lent to
  // it (pitch bytes a row, width x height pixels; the window's own surface,
  // for the back buffer), or home again with null. Until then the lent
  // memory must stay valid.
  void LendPixels(uint32_t* memory, int pitch);
  bool PixelsLent() const { return mLent != nullptr; }
  ~Direct3DSurface9();
  Direct3DSurface9(const Direct3DSurface9&) = delete;
  Direct3DSurface9& operator=(const Direct3DSurface9&) = delete;
  const std::weak_ptr<Direct3DDevice9>& Device() const { return mDevice; }

 private:
  void KnowTexels();

  std::weak_ptr<Direct3DDevice9> mDevice;
  uint32_t mWidth, mHeight;
  D3DFORMAT mFormat;
  D3DPOOL mPool;
  uint32_t mUsage;
  int mPitch = 0;
  std::vector<uint8_t> mData;
  uint32_t* mLent = nullptr;
  std::vector<uint32_t> mDecoded;
  bool mDecodedValid = false;
  bool mOpaqueKnown = false;
  bool mOpaque = false;
  bool mUniform = false;
  uint32_t mUniformTexel = 0;
  bool mLocked = false;
  bool mLockedForWriting = false;
  bool mLost = false;
  bool mTextureLevel = false;
  uint64_t mChanged;
  // Per row, when the raster queue last changed it; empty until it draws
  // here.
  std::vector<uint64_t> mRowsChanged;
  std::unique_ptr<RasterHistory> mHistory;
};

}  // namespace Kit
