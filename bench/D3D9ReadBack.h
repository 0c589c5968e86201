#pragma once
// What the Direct3D 9 device drew, read back for a benchmark's check: its
// back buffer copied into system memory, as 0x00RRGGBB rows top first;
// empty when the copy fails.

#include "Renderer/DirectX/D3D9Renderer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace KitBench {

inline std::vector<std::uint32_t> D3D9Picture(Kit::D3D9Renderer& d3d, int width, int height) {
  std::shared_ptr<Kit::Direct3DSurface9> back, copy;
  d3d.GetDevice()->GetBackBuffer(0, 0, Kit::D3DBACKBUFFER_TYPE_MONO, &back);
  d3d.GetDevice()->CreateOffscreenPlainSurface(width, height, Kit::D3DFMT_A8R8G8B8,
                                               Kit::D3DPOOL_SYSTEMMEM, &copy, nullptr);
  if (d3d.GetDevice()->GetRenderTargetData(back, copy) != Kit::D3D_OK) return {};
  const std::uint32_t* px = copy->Pixels();
  std::vector<std::uint32_t> picture(px, px + static_cast<std::size_t>(width) * height);
  for (std::uint32_t& p : picture) p &= 0xFFFFFFu;
  return picture;
}

}  // namespace KitBench
