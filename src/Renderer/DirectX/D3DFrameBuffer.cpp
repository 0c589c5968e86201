/*
 * Redirects drawing into a texture's level-0 surface. Create prepares the surfaces, Begin saves
 * the device's own target and opens a scene, and End closes it and puts the saved surfaces back.
 * Destroy may come at any point, even inside an open scene.
 */
#include "Renderer/DirectX/D3DFrameBuffer.h"

#include "Renderer/DirectX/D3D9Renderer.h"

namespace Kit {

bool D3DFrameBuffer::Create(D3D9Renderer* renderer,
                            const std::shared_ptr<Direct3DTexture9>& texture) {
  // A record still holding a target is refused; Destroy must empty it first.
  if (mTarget || !renderer || !renderer->GetDevice() || !texture) return false;
  mRenderer = renderer;
  texture->GetSurfaceLevel(0, &mTarget);
  D3DSURFACE_DESC desc{};
  mTarget->GetDesc(&desc);
  if (!Succeeded(renderer->GetDevice()->CreateDepthStencilSurface(
          desc.Width, desc.Height, D3DFMT_D16, 0, 0, 1, &mDepth, nullptr))) {
    mTarget.reset();
    mRenderer = nullptr;
    return false;
  }
  return true;
}

bool D3DFrameBuffer::Begin() {
  // A nested Begin is refused, since it would save the texture itself as the surface to return to.
  if (mActive || !mTarget || !mRenderer || !mRenderer->GetDevice()) return false;
  const auto& device = mRenderer->GetDevice();
  device->GetRenderTarget(0, &mSavedTarget);
  if (!Succeeded(device->GetDepthStencilSurface(&mSavedDepth))) {
    mSavedTarget.reset();
    return false;
  }
  // Drawing into a texture runs without a depth buffer.
  if (!Succeeded(mRenderer->SetTargetSurfaces(mTarget, nullptr))) {
    mSavedTarget.reset();
    mSavedDepth.reset();
    return false;
  }
  if (!Succeeded(device->BeginScene())) {
    Restore();
    return false;
  }
  mActive = true;
  return true;
}

bool D3DFrameBuffer::End() {
  if (!mActive) return false;
  const bool ok = Succeeded(mRenderer->GetDevice()->EndScene());
  // The device's surfaces return even when EndScene failed; only the result tells.
  Restore();
  mActive = false;
  return ok;
}

void D3DFrameBuffer::Restore() {
  if (mRenderer && mRenderer->GetDevice()) mRenderer->SetTargetSurfaces(mSavedTarget, mSavedDepth);
  mSavedTarget.reset();
  mSavedDepth.reset();
}

void D3DFrameBuffer::Destroy() {
  // An open scene is ended first, so the device does not keep drawing into a surface being let go.
  if (mActive && mRenderer && mRenderer->GetDevice()) {
    mRenderer->GetDevice()->EndScene();
    Restore();
  }
  mActive = false;
  mSavedTarget.reset();
  mSavedDepth.reset();
  mTarget.reset();
  mDepth.reset();
  mRenderer = nullptr;
}

}  // namespace Kit
