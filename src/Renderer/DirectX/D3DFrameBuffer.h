#pragma once

#include "platform/d3d/Direct3DDevice9.h"

#include <memory>

namespace Kit {

class D3D9Renderer;

// The record through which a texture becomes a render target: its level-0
// surface, a depth surface of its size, and the device's own target and
// depth surface saved while drawing into it.
class D3DFrameBuffer {
 public:
  bool Create(D3D9Renderer* renderer, const std::shared_ptr<Direct3DTexture9>& texture);
  bool Begin();
  bool End();
  void Restore();
  void Destroy();
  bool IsActive() const { return mActive; }
  const std::shared_ptr<Direct3DSurface9>& Target() const { return mTarget; }

 private:
  D3D9Renderer* mRenderer = nullptr;
  std::shared_ptr<Direct3DSurface9> mTarget;
  std::shared_ptr<Direct3DSurface9> mDepth;
  std::shared_ptr<Direct3DSurface9> mSavedTarget;
  std::shared_ptr<Direct3DSurface9> mSavedDepth;
  bool mActive = false;
};

}  // namespace Kit
