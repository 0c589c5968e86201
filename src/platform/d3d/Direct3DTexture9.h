/*
 * Serves the texture's level-based calls by passing level 0 on to one shared surface and refusing
 * other levels with D3DERR_INVALIDCALL.
 */
#pragma once
// A texture of the software device: one level, held as one surface.

#include "platform/d3d/D3D9Types.h"
#include "platform/d3d/Direct3DSurface9.h"

#include <memory>

namespace Kit {

class Direct3DTexture9 {
 public:
  explicit Direct3DTexture9(std::shared_ptr<Direct3DSurface9> level0) : mLevel0(std::move(level0)) {
    // The raster queue keeps its band history for a target that is a texture level, since a later
    // scene may sample it. level0 must not be null: it is used at once.
    mLevel0->MarkTextureLevel();
  }

  uint32_t GetLevelCount() const { return 1; }
  HRESULT GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) const {
    return level == 0 ? mLevel0->GetDesc(desc) : D3DERR_INVALIDCALL;
  }
  HRESULT GetSurfaceLevel(uint32_t level, std::shared_ptr<Direct3DSurface9>* surface) const {
    // The caller receives shared ownership, so the surface can outlive this texture.
    if (level != 0 || !surface) return D3DERR_INVALIDCALL;
    *surface = mLevel0;
    return D3D_OK;
  }
  HRESULT LockRect(uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) {
    return level == 0 ? mLevel0->LockRect(locked, rect, flags) : D3DERR_INVALIDCALL;
  }
  HRESULT UnlockRect(uint32_t level) {
    return level == 0 ? mLevel0->UnlockRect() : D3DERR_INVALIDCALL;
  }

  const std::shared_ptr<Direct3DSurface9>& Surface() const { return mLevel0; }

 private:
  std::shared_ptr<Direct3DSurface9> mLevel0;
};

}  // namespace Kit
