#pragma once

#include "Renderer/DirectX/D3D9Texture.h"

namespace Kit {

// A texture of the Direct3D 8 backend: the Direct3D texture whose render
// targets are read back through a system-memory image surface and
// CopyRects.
class D3D8Texture : public D3D9Texture {
 protected:
  bool CopyRenderTarget(std::shared_ptr<Direct3DSurface9>& surface) override;
};

}  // namespace Kit
