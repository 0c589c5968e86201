/*
 * Moves images between files, system memory and OpenGL textures. Loading fills mPixels and queues
 * the texture; UploadPixels later creates the device texture on a thread with a current context
 * and drops the memory copy. Reading uses mPixels while it holds data and turns to the device
 * otherwise. Render targets skip the memory stage and are created directly on the device. The
 * loading and releasing methods take RendererLock again in nested calls, so it has to admit the
 * thread that already holds it.
 */
#include "Renderer/OpenGl/GlTexture.h"

#include "Renderer/BitmapFile.h"
#include "Renderer/DdsFileOpen.h"
#include "Renderer/DxtDecoder.h"
#include "Renderer/ImageFileReader.h"
#include "Renderer/OpenGl/GlRenderer.h"
#include "Renderer/PixelBlit.h"
#include "Renderer/RenderTypes.h"
#include "Renderer/RendererCommon.h"
#include "Renderer/RendererLock.h"
#include "app/core/System.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

namespace Kit {
namespace {

constexpr GLenum kCompressedRgbaDxt5 = 0x83F3;  // GL_COMPRESSED_RGBA_S3TC_DXT5_EXT

// Subtracting 1 flips the lowest set bit and those below it, so only a single-bit value gives 0:
// 64 & 63 is 0, but 96 & 95 is 64.
bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

// Relies on the DXT formats having consecutive values from DXT1 to DXT5.
bool IsCompressed(int format) {
  return format >= TextureFormat::DXT1 && format <= TextureFormat::DXT5;
}

}  // namespace

// Null when there is no renderer or when it is not an OpenGL one, so callers test the result.
std::shared_ptr<GlRenderer> GlTexture::Owner() {
  return std::dynamic_pointer_cast<GlRenderer>(System::GetRenderer());
}

GlTexture::~GlTexture() {
  Release();
  mSelf.reset();
}

// Without a renderer the limit is 1024 per side; zero and negative sizes are refused.
bool GlTexture::SizeSupported(int w, int h, bool powerOfTwoRequired) const {
  const auto renderer = Owner();
  const int max = renderer ? renderer->GetMaxTextureSize() : 1024;
  if (w <= 0 || h <= 0 || w > max || h > max) return false;
  return !powerOfTwoRequired || (IsPowerOfTwo(w) && IsPowerOfTwo(h));
}

// Hands over mSelf, a weak reference. With no OpenGL renderer nothing is queued and the pixels
// simply stay in memory.
void GlTexture::QueueUpload() {
  if (const auto renderer = Owner()) renderer->QueueTextureUpload(mSelf);
}

// Only records the values; sending them to GL is the work of GlRenderer::SetTextureSampler.
void GlTexture::SetAppliedSampler(int minFilter, int magFilter, int wrapS, int wrapT) {
  mAppliedMin = minFilter;
  mAppliedMag = magFilter;
  mAppliedWrapS = wrapS;
  mAppliedWrapT = wrapT;
}

void GlTexture::GetAppliedSampler(int& minFilter, int& magFilter, int& wrapS, int& wrapT) const {
  minFilter = mAppliedMin;
  magFilter = mAppliedMag;
  wrapS = mAppliedWrapS;
  wrapT = mAppliedWrapT;
}

// Succeeds at once if the texture already has a GL name. False means that no device texture exists
// afterwards.
bool GlTexture::UploadPixels() {
  if (mName) return true;
  if (mPixels.empty() || mVersion < mRequiredVersion) return false;
  RendererLock lock;
  const auto renderer = Owner();
  // Without a context on this thread the queued upload runs at the next
  // EndFrame of the thread that owns it.
  if (!renderer || !renderer->HasCurrentContext()) return false;
  // Discards older errors so that the checks below judge this upload alone.
  GlRenderer::ClearGlError();
  glGenTextures(1, &mName);
  renderer->BindUnitTexture(mName);
  // Only level 0 is uploaded, while GL's default minifying filter expects mipmaps, so the filter
  // has to be set before the texture can be sampled.
  renderer->SetTextureSampler(*this, TextureFilter::Point, TextureFilter::Point, AddressMode::Clamp,
                              AddressMode::Clamp);
  bool ok = GlRenderer::NoGlError();
  if (ok && mFormat == TextureFormat::DXT5) {
    renderer->CompressedTexImage2D(GL_TEXTURE_2D, 0, kCompressedRgbaDxt5, mWidth, mHeight, 0,
                                   mPayloadSize, mPixels.data());
    // DXT5 packs 4 x 4 pixels into 16 bytes, one byte per pixel: 256 x 256 takes 65536.
    mDataSize = mWidth * mHeight;
  } else if (ok) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, mWidth, mHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 mPixels.data());
    mDataSize = mWidth * mHeight * 4;
  }
  ok = ok && GlRenderer::NoGlError();
  // Leaves the unit empty; the texture bound before the upload is not restored.
  renderer->BindUnitTexture(0);
  if (!ok) {
    // The pixels stay for a later attempt.
    ReleaseDeviceTexture();
    return false;
  }
  // An empty mPixels together with a GL name is what sends GetPixels to the device from now on.
  mPixels.clear();
  mPixels.shrink_to_fit();
  return true;
}

// The size checks come before Release, so a refused size leaves the present image untouched. The
// blank image is not queued here.
bool GlTexture::Create(int w, int h) {
  if (!SizeSupported(w, h, false)) return false;
  const auto renderer = Owner();
  if (renderer && !renderer->SupportsNonPowerOfTwo() && !SizeSupported(w, h, true)) return false;
  RendererLock lock;
  Release();
  mPixels.assign(static_cast<size_t>(w) * h, 0u);
  SetSize(w, h);
  mDataSize = w * h * 4;
  return true;
}

// Takes over the caller's buffer by swapping instead of copying. On success the caller's vector is
// empty; on refusal it is unchanged.
bool GlTexture::AdoptPixels(std::vector<std::uint32_t>& pixels, int w, int h) {
  if (!SizeSupported(w, h, false) || pixels.size() < static_cast<size_t>(w) * h) return false;
  const auto renderer = Owner();
  if (renderer && !renderer->SupportsNonPowerOfTwo() && !SizeSupported(w, h, true)) return false;
  RendererLock lock;
  Release();
  mPixels.swap(pixels);
  pixels.clear();
  SetSize(w, h);
  mDataSize = w * h * 4;
  return true;
}

// The w and h arguments serve the size checks only; the stored size is the one the reader reports.
bool GlTexture::LoadFromImageFile(const std::string& path, int w, int h) {
  if (!SizeSupported(w, h, false)) return false;
  const auto renderer = Owner();
  if (renderer && !renderer->SupportsNonPowerOfTwo() && !SizeSupported(w, h, true)) return false;
  RendererLock lock;
  if (IsOnDevice()) Release();
  mPixels.clear();
  int width = 0, height = 0;
  if (!ReadImageBits(path, mPixels, width, height, true)) return false;
  SetSize(width, height);
  mDataSize = width * height * 4;
  mFormat = TextureFormat::Raw;
  QueueUpload();
  return true;
}

bool GlTexture::LoadDDS(const std::string& pathWithoutExtension, int w, int h) {
  RendererLock lock;
  // The DDS opener sets the size and format only when the file opens; keep
  // the old ones for the failure path.
  const int oldW = mWidth, oldH = mHeight, oldFormat = mFormat;
  int payload = 0;
  // A file that doesn't open ends the call before Release, so the present image survives.
  PakFile file = OpenDdsFile(*this, pathWithoutExtension + ".dds", w, h, payload);
  if (!file) return false;
  SetSize(oldW, oldH);
  mFormat = oldFormat;
  Release();
  // Rounds the byte count up to whole 32-bit words: 10 bytes need 3 words.
  std::vector<std::uint32_t> buffer((static_cast<size_t>(payload) + 3) / 4);
  const size_t read =
      payload > 0 ? p_fread(buffer.data(), 1, static_cast<size_t>(payload), file.Get()) : 0;
  file.Close();
  if (payload <= 0 || read != static_cast<size_t>(payload)) return false;
  // Swapped in only after the complete payload was read, so a truncated file is never queued.
  mPixels.swap(buffer);
  mPayloadSize = payload;
  SetSize(w, h);
  mFormat = TextureFormat::DXT5;
  mDataSize = w * h;
  QueueUpload();
  return true;
}

// The old contents are released first and are lost even if creation fails. Both sides must be
// powers of two here, whatever the renderer supports.
bool GlTexture::CreateRenderTarget(int w, int h, bool withDepth) {
  RendererLock lock;
  Release();
  const auto renderer = Owner();
  if (!renderer || !SizeSupported(w, h, true)) return false;
  bool ok =
      withDepth ? mFramebuffer.CreateWithDepth(renderer, w, h) : mFramebuffer.Create(renderer);
  ok = ok && mFramebuffer.Bind();
  if (ok) {
    glGenTextures(1, &mName);
    renderer->BindUnitTexture(mName);
    renderer->SetTextureSampler(*this, TextureFilter::Linear, TextureFilter::Linear,
                                AddressMode::Clamp, AddressMode::Clamp);
    // A null pointer reserves storage without filling it, so the contents are undefined until
    // something is drawn.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    SetSize(w, h);
    const bool attached = mFramebuffer.AttachTexture(this);
    // Unbind stands first so that it runs even when attaching failed.
    ok = mFramebuffer.Unbind() && attached;
  }
  if (!ok) {
    Release();
    return false;
  }
  // Set after the last possible Release, which would clear it again.
  mRenderTarget = true;
  mFormat = TextureFormat::Raw;
  mDataSize = w * h * 4;
  return true;
}

// Keeps mPixels, which lets UploadPixels clean up after a GL error without losing the image.
void GlTexture::ReleaseDeviceTexture() {
  RendererLock lock;
  const auto renderer = Owner();
  if (!renderer) return;
  // Leaves the queue first, so no pending upload can recreate the name released next.
  renderer->CancelTextureUpload(this);
  renderer->ReleaseTextureName(*this);
  mFramebuffer.Release();
}

void GlTexture::Release() {
  RendererLock lock;
  ReleaseDeviceTexture();
  mPixels.clear();
  mPixels.shrink_to_fit();
  mPayloadSize = 0;
  mDataSize = 0;
  mRenderTarget = false;
  // An empty texture counts as 1 x 1, so dividing by its size stays defined.
  SetSize(1, 1);
}

// Changes the memory copy only, so it fails once an upload has emptied mPixels.
bool GlTexture::BlitPixels(const std::uint32_t* pixels, int w, int h, int x, int y, bool rotated) {
  RendererLock lock;
  if (mPixels.empty() || mFormat != TextureFormat::Raw) return false;
  // The qualifier is needed because the plain name would find this member function.
  return Kit::BlitPixels(mPixels.data(), mWidth, mHeight, mWidth * 4, pixels, w, h, x, y, rotated);
}

bool GlTexture::ReadCompressed(const std::uint8_t* blocks, int x, int y, int w, int h,
                               std::uint32_t* out) const {
  const int blockSize = DxtBlockSize(mFormat);
  if (!blockSize) return false;
  // Bytes in one row of blocks, with partial blocks rounded up: width 10 at 16 bytes per block
  // gives 3 blocks, or 48 bytes.
  const int pitch = (mWidth + 3) / 4 * blockSize;
  const TRect<int> blockRect = AlignToBlocks(x, y, w, h);
  // For that pitch and a block rectangle starting at x 4, y 8, the offset is 2 * 48 + 1 * 16 = 112
  // bytes.
  const std::uint8_t* first = blocks + static_cast<size_t>(blockRect.y / 4) * pitch +
                              static_cast<size_t>(blockRect.x / 4) * blockSize;
  return DecodeRegion(first, mFormat, pitch, TRect<int>{x, y, w, h}, blockRect, out);
}

// Compressed textures are fetched whole and decoded; raw ones go through the shared read-back
// framebuffer. Needs a current context.
bool GlTexture::ReadFromDevice(int x, int y, int w, int h, std::uint32_t* out) {
  const auto renderer = Owner();
  if (!renderer) return false;
  if (IsCompressed(mFormat)) {
    std::vector<std::uint8_t> blocks(static_cast<size_t>(std::max(mDataSize, mWidth * mHeight)));
    renderer->BindUnitTexture(mName);
    GlRenderer::ClearGlError();
    renderer->GetCompressedTexImage(GL_TEXTURE_2D, 0, blocks.data());
    const bool read = GlRenderer::NoGlError();
    renderer->BindUnitTexture(0);
    return read && ReadCompressed(blocks.data(), x, y, w, h, out);
  }
  if (mFormat != TextureFormat::Raw) return false;
  const auto& readBack = renderer->GetReadBackFramebuffer();
  if (!readBack || !readBack->Bind()) return false;
  // A render target was drawn upside down (GL rows run bottom up): its row
  // y from the top is GL row height - 1 - y.
  const int glY = mRenderTarget ? mHeight - y - h : y;
  // In a render target 64 rows high, a 4-row region at y 10 starts at GL row 50.
  bool ok = readBack->AttachTexture(this) && readBack->ReadPixels(x, glY, w, h, out);
  // Unbind is evaluated first, so a failed read still leaves the framebuffer unbound.
  ok = readBack->Unbind() && ok;
  if (!ok) return false;
  // The rows arrive bottom first and are swapped in pairs; with 5 rows, 0 and 4 then 1 and 3
  // change places and row 2 stays.
  if (mRenderTarget)
    for (int top = 0, bottom = h - 1; top < bottom; ++top, --bottom)
      std::swap_ranges(out + static_cast<size_t>(top) * w, out + static_cast<size_t>(top + 1) * w,
                       out + static_cast<size_t>(bottom) * w);
  // The memory path in GetPixels makes the same swap, so raw images come out in one channel order
  // from either source.
  for (int i = 0; i < w * h; ++i) out[i] = RendererCommon::SwapRedBlue(out[i]);
  return true;
}

// The region must lie inside the image, and out needs room for w * h pixels, packed without gaps
// between rows.
bool GlTexture::GetPixels(int x, int y, int w, int h, std::uint32_t* out) {
  if (!out || x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > mWidth || y + h > mHeight) return false;
  RendererLock lock;
  if (mName && mPixels.empty()) return ReadFromDevice(x, y, w, h, out);
  if (mPixels.empty()) return false;
  if (IsCompressed(mFormat))
    return ReadCompressed(reinterpret_cast<const std::uint8_t*>(mPixels.data()), x, y, w, h, out);
  if (mFormat != TextureFormat::Raw) return false;
  for (int row = 0; row < h; ++row) {
    const std::uint32_t* src = mPixels.data() + static_cast<size_t>(y + row) * mWidth + x;
    for (int col = 0; col < w; ++col)
      out[static_cast<size_t>(row) * w + col] = RendererCommon::SwapRedBlue(src[col]);
  }
  return true;
}

// Also works after an upload, since GetPixels can read the device. A released texture has no
// pixels, so nothing is written for it.
bool GlTexture::DumpToFile(const std::string& path) {
  if (mWidth <= 0 || mHeight <= 0) return false;
  std::vector<std::uint32_t> pixels(static_cast<size_t>(mWidth) * mHeight);
  if (!GetPixels(0, 0, mWidth, mHeight, pixels.data())) return false;
  return SaveBitmapFile(pixels.data(), mWidth, mHeight, mWidth * 4, path, true);
}

}  // namespace Kit
