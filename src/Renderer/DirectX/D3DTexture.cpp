/*
 * Fills the CPU pixel buffer from a blank image, a caller's vector or an image file. Each way
 * checks the size first, then drops the old content under the renderer lock and sets the new size.
 */
#include "Renderer/DirectX/D3DTexture.h"

#include "Renderer/ImageFileReader.h"
#include "Renderer/RenderTypes.h"
#include "Renderer/Renderer.h"
#include "Renderer/RendererLock.h"
#include "app/core/System.h"

namespace Kit {
namespace {

// A power of two shares no bit with the number below it: 64 & 63 is 0, while 96 & 95 is 64.
bool PowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

}  // namespace

bool D3DTexture::SizeSupported(int w, int h, bool nonPowerOfTwo) {
  const auto renderer = System::GetRenderer();
  if (!renderer || w <= 0 || h <= 0) return false;
  const int max = renderer->GetMaxTextureSize();
  if (w > max || h > max) return false;
  return nonPowerOfTwo || (PowerOfTwo(w) && PowerOfTwo(h));
}

void D3DTexture::DropContent() {
  mPixels.clear();
  mPixels.shrink_to_fit();
  // The buffer must be emptied first: IsOnDevice is false while pixels are pending, and the old
  // device texture would then be kept.
  if (IsOnDevice()) Release();
}

bool D3DTexture::AdoptPixels(std::vector<std::uint32_t>& pixels, int w, int h) {
  const auto renderer = System::GetRenderer();
  if (!renderer || !SizeSupported(w, h, renderer->SupportsNonPowerOfTwo())) return false;
  if (pixels.size() < static_cast<size_t>(w) * static_cast<size_t>(h)) return false;
  RendererLock lock;
  DropContent();
  // Swapped rather than copied; a refused call above leaves the caller's vector untouched.
  mPixels.swap(pixels);
  pixels.clear();
  SetSize(w, h);
  return true;
}

bool D3DTexture::Create(int w, int h) {
  const auto renderer = System::GetRenderer();
  if (!renderer || !SizeSupported(w, h, renderer->SupportsNonPowerOfTwo())) return false;
  RendererLock lock;
  DropContent();
  // Set after DropContent, because Release puts the size back to 1 x 1.
  SetSize(w, h);
  mPixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0u);
  return true;
}

bool D3DTexture::LoadFromImageFile(const std::string& path, int w, int h) {
  const auto renderer = System::GetRenderer();
  if (!renderer || !SizeSupported(w, h, renderer->SupportsNonPowerOfTwo())) return false;
  RendererLock lock;
  DropContent();
  int width = 0, height = 0;
  if (!ReadImageBits(path, mPixels, width, height, false)) return false;
  SetSize(width, height);
  mDataSize = width * height * 4;
  mFormat = TextureFormat::Raw;
  return UploadPixels();
}

}  // namespace Kit
