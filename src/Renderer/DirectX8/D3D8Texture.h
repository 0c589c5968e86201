#pragma once

#include "Renderer/DirectX/D3D9Texture.h"

namespace Kit {

// A texture of the Direct3D 8 backend: the Direct3D texture whose DDS load
// locks the whole level and whose render targets are read back through a
// system-memory image surface and CopyRects.
class D3D8Texture : public D3D9Texture {
 public:
  bool LoadDDS(const std::string& pathWithoutExtension, int w, int h) override;
  bool GetPixels(int x, int y, int w, int h, std::uint32_t* out) override;

 private:
  bool ReadSurface(Direct3DSurface9& surface, int x, int y, int w, int h, std::uint32_t* out) const;
};

}  // namespace Kit
