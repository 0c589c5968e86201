/*
 * Reads a Direct3D 8 render target back by copying it into an image surface that the inherited
 * GetPixels can lock.
 */
#include "Renderer/DirectX8/D3D8Texture.h"

#include "Renderer/DirectX/D3D9Renderer.h"

namespace Kit {

bool D3D8Texture::CopyRenderTarget(std::shared_ptr<Direct3DSurface9>& surface) {
  const auto renderer = Owner();
  if (!renderer || !renderer->GetDevice() || !GetFrameBuffer().Target()) return false;
  const auto& device = renderer->GetDevice();
  // CopyRects converts no formats, so the surface matches the target; without a rectangle list it
  // copies everything.
  return Succeeded(device->CreateImageSurface(static_cast<std::uint32_t>(mWidth),
                                              static_cast<std::uint32_t>(mHeight), D3DFMT_A8R8G8B8,
                                              &surface)) &&
         Succeeded(device->CopyRects(GetFrameBuffer().Target(), nullptr, 0, surface, nullptr));
}

}  // namespace Kit
