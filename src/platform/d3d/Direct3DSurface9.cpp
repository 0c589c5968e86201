/*
 * Holds the pixels of one surface and keeps track of when they changed, so that other code can
 * tell stale copies from current ones. Pixels live in the surface's own buffer or, for colour
 * formats, in memory lent to it, and the accessors choose between the two. Changes from outside
 * the raster queue stamp the surface as a whole, while the queue stamps the rows it draws;
 * LastChange combines both. Decoded DXT5 texels and the opaque and uniform answers are worked out
 * on demand and dropped when a write lock is taken.
 */
#include "platform/d3d/Direct3DSurface9.h"

#include "platform/d3d/Direct3DDevice9.h"
#include "platform/d3d/Dxt5.h"
#include "platform/d3d/RasterHistory.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace Kit {
namespace {

bool IsColorFormat(D3DFORMAT f) { return f == D3DFMT_A8R8G8B8 || f == D3DFMT_X8R8G8B8; }

}  // namespace

// One counter serves all surfaces, so stamps from different surfaces can be compared. The first
// stamp is 1, which leaves 0 free to mean "none yet". Relaxed order is enough for distinct, rising
// numbers, but a stamp does not publish the pixel writes to other threads.
uint64_t NextChangeStamp() {
  static std::atomic<uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

Direct3DSurface9::Direct3DSurface9(std::weak_ptr<Direct3DDevice9> device, uint32_t width,
                                   uint32_t height, D3DFORMAT format, D3DPOOL pool, uint32_t usage)
    : mDevice(std::move(device)),
      mWidth(width),
      mHeight(height),
      mFormat(format),
      mPool(pool),
      mUsage(usage),
      mChanged(NextChangeStamp()) {
  if (IsColorFormat(format)) {
    mPitch = static_cast<int>(width) * 4;
    mData.assign(static_cast<size_t>(mPitch) * height, 0);
  } else if (format == D3DFMT_DXT5) {
    // A DXT5 block is 16 bytes for 4x4 texels, and partial blocks at the edges are stored whole: a
    // 10x10 surface has 3 blocks a row, a pitch of 48 and 144 bytes. Other formats, such as depth,
    // get no memory, and so LockRect refuses them.
    mPitch = static_cast<int>((width + 3) / 4) * 16;
    mData.assign(static_cast<size_t>(mPitch) * ((height + 3) / 4), 0);
  }
}

// Defined here because the header only declares RasterHistory, and unique_ptr needs the complete
// type to delete it.
Direct3DSurface9::~Direct3DSurface9() = default;

HRESULT Direct3DSurface9::GetDesc(D3DSURFACE_DESC* desc) const {
  if (!desc) return D3DERR_INVALIDCALL;
  *desc = D3DSURFACE_DESC{mFormat, mUsage, mPool, mWidth, mHeight};
  return D3D_OK;
}

HRESULT Direct3DSurface9::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) {
  if (!locked || mLocked || mLost || mData.empty()) return D3DERR_INVALIDCALL;
  // Like the hardware, a default-pool texture can only be drawn into.
  if (mPool == D3DPOOL_DEFAULT && (mUsage & D3DUSAGE_RENDERTARGET)) return D3DERR_INVALIDCALL;
  RECT r{0, 0, static_cast<int32_t>(mWidth), static_cast<int32_t>(mHeight)};
  if (rect) {
    r = *rect;
    if (r.left < 0 || r.top < 0 || r.left >= r.right || r.top >= r.bottom ||
        r.right > static_cast<int32_t>(mWidth) || r.bottom > static_cast<int32_t>(mHeight))
      return D3DERR_INVALIDCALL;
    if (mFormat == D3DFMT_DXT5) {
      // A side may end inside a block only at the surface's own edge: with width 10, right may be
      // 4, 8 or 10, but not 9.
      const bool rightOk = r.right % 4 == 0 || r.right == static_cast<int32_t>(mWidth);
      const bool bottomOk = r.bottom % 4 == 0 || r.bottom == static_cast<int32_t>(mHeight);
      if (r.left % 4 || r.top % 4 || !rightOk || !bottomOk) return D3DERR_INVALIDCALL;
    }
  }
  // Primitives still queued may read or write these pixels.
  if (auto device = mDevice.lock()) device->FlushPending();
  size_t offset;
  // For DXT5 the offset counts block rows and blocks: left 8, top 4 with pitch 48 gives 1 * 48 + 2
  // * 16 = 80.
  if (mFormat == D3DFMT_DXT5)
    offset = static_cast<size_t>(r.top / 4) * mPitch + static_cast<size_t>(r.left / 4) * 16;
  else
    offset = static_cast<size_t>(r.top) * mPitch + static_cast<size_t>(r.left) * 4;
  locked->Pitch = mPitch;
  locked->pBits = (mLent ? reinterpret_cast<uint8_t*>(mLent) : mData.data()) + offset;
  mLocked = true;
  mLockedForWriting = !(flags & D3DLOCK_READONLY);
  // A read-only lock keeps the decoded texels and the stamp, so a caller that passes
  // D3DLOCK_READONLY must not write.
  if (mLockedForWriting) {
    mDecodedValid = mOpaqueKnown = false;
    mChanged = NextChangeStamp();
  }
  return D3D_OK;
}

HRESULT Direct3DSurface9::UnlockRect() {
  if (!mLocked) return D3DERR_INVALIDCALL;
  mLocked = false;
  // The writes lie between the lock and now.
  if (mLockedForWriting) mChanged = NextChangeStamp();
  return D3D_OK;
}

uint32_t* Direct3DSurface9::Pixels() {
  mChanged = NextChangeStamp();
  return RasterPixels();
}

const uint32_t* Direct3DSurface9::ReadPixels() const {
  if (!IsColorFormat(mFormat)) return nullptr;
  return mLent ? mLent : reinterpret_cast<const uint32_t*>(mData.data());
}

// Leaves mChanged alone, unlike Pixels, so the caller has to report its rows through
// MarkRowsChanged.
uint32_t* Direct3DSurface9::RasterPixels() {
  mOpaqueKnown = false;
  return const_cast<uint32_t*>(ReadPixels());
}

uint64_t Direct3DSurface9::LastChange(int row0, int row1) const {
  uint64_t last = mChanged;
  row0 = std::max(row0, 0);
  // Without row stamps the range becomes empty and the last outside change is the answer. With
  // mChanged 7 and row stamps 5 and 9, row 0 gives 7 and rows 0 to 1 give 9.
  row1 = std::min(row1, static_cast<int>(mRowsChanged.size()));
  for (int y = row0; y < row1; ++y) last = std::max(last, mRowsChanged[static_cast<size_t>(y)]);
  return last;
}

void Direct3DSurface9::MarkRowsChanged(int row0, int row1, uint64_t stamp) {
  // Rows not yet drawn start from the last outside change.
  if (mRowsChanged.empty()) mRowsChanged.assign(mHeight, mChanged);
  row0 = std::max(row0, 0);
  row1 = std::min(row1, static_cast<int>(mHeight));
  for (int y = row0; y < row1; ++y) mRowsChanged[static_cast<size_t>(y)] = stamp;
}

RasterHistory& Direct3DSurface9::History() {
  if (!mHistory) mHistory = std::make_unique<RasterHistory>();
  return *mHistory;
}

void Direct3DSurface9::LendPixels(uint32_t* memory, int pitch) {
  if (!IsColorFormat(mFormat) || memory == mLent) return;
  const int ownPitch = static_cast<int>(mWidth) * 4;
  // The pixels move, unchanged.
  auto* from = reinterpret_cast<const uint8_t*>(ReadPixels());
  auto* to = memory ? reinterpret_cast<uint8_t*>(memory) : mData.data();
  const int toPitch = memory ? pitch : ownPitch;
  // Rows are copied singly because the pitches may differ: at width 100, row 2 moves from byte 800
  // to byte 832 if the lent pitch is 416. mPitch must keep the old value until the copy is done.
  for (uint32_t y = 0; y < mHeight; ++y)
    std::memmove(to + static_cast<ptrdiff_t>(y) * toPitch,
                 from + static_cast<ptrdiff_t>(y) * mPitch, static_cast<size_t>(mWidth) * 4);
  mLent = memory;
  mPitch = toPitch;
}

const uint32_t* Direct3DSurface9::SamplePixels() {
  if (IsColorFormat(mFormat))
    return mLent ? mLent : reinterpret_cast<const uint32_t*>(mData.data());
  if (mFormat != D3DFMT_DXT5) return nullptr;
  if (!mDecodedValid) {
    // Decoded texels are packed at mWidth per row, so Pitch(), which measures rows of blocks, does
    // not apply to them.
    mDecoded.resize(static_cast<size_t>(mWidth) * mHeight);
    DecodeDxt5Surface(mData.data(), mPitch, static_cast<int>(mWidth), static_cast<int>(mHeight),
                      mDecoded.data());
    mDecodedValid = true;
  }
  return mDecoded.data();
}

bool Direct3DSurface9::Opaque() {
  KnowTexels();
  return mOpaque;
}

// texel is filled in even when the result is false, and means something only when it is true.
bool Direct3DSurface9::Uniform(uint32_t& texel) {
  KnowTexels();
  texel = mUniformTexel;
  return mUniform;
}

void Direct3DSurface9::KnowTexels() {
  if (mOpaqueKnown) return;
  mOpaqueKnown = true;
  mOpaque = mUniform = false;
  if (mUsage & D3DUSAGE_RENDERTARGET) return;
  const uint32_t* texels = SamplePixels();
  if (!texels) return;
  const size_t count = static_cast<size_t>(mWidth) * mHeight;
  // In blocks, so that the checks for giving up cost little.
  const uint32_t first = texels[0];
  uint32_t all = 0xFF000000u, differs = 0;
  // Stops once both answers are settled as no, which later texels cannot reverse. ANDing keeps
  // alpha at 255 only if each texel has it, and ORing the XORs stays 0 only if each equals the
  // first: 0xFF102030 then 0x80102030 leaves alpha 0x80 and differs 0x80000000, so neither holds.
  for (size_t i = 0; i < count && ((all & 0xFF000000u) == 0xFF000000u || !differs); i += 64)
    for (size_t k = i; k < std::min(count, i + 64); ++k) {
      all &= texels[k];
      differs |= texels[k] ^ first;
    }
  mOpaque = (all & 0xFF000000u) == 0xFF000000u;
  mUniform = !differs;
  mUniformTexel = first;
}

}  // namespace Kit
