/*
 * Holds the texture of an image and sets up the renderer's state for drawing with it. The texture
 * is shared, so several images can use one atlas, and its pending pixels are uploaded when
 * GetTexture hands it out.
 */
#include "Renderer/DirectX/D3DImage.h"

#include "Renderer/DirectX/D3D9Renderer.h"
#include "Renderer/DirectX/D3D9Texture.h"
#include "Renderer/RendererCommon.h"
#include "app/core/System.h"

namespace Kit {

void D3DImage::Reset() { mTexture.reset(); }

bool D3DImage::Bind(int stage) {
  const auto renderer = System::GetRenderer();
  if (!mTexture || !renderer) return false;
  // The next stage is emptied before the wanted one is selected again, since the state calls below
  // name no stage.
  renderer->SetTextureStage(stage + 1);
  renderer->BindMaterial(nullptr);
  renderer->SetTextureStage(stage);
  if (auto* common = dynamic_cast<RendererCommon*>(renderer.get())) common->ApplyDefaultMaterial();
  if (auto* d3d = dynamic_cast<D3D9Renderer*>(renderer.get())) d3d->SetTexCoordIndex(0);
  renderer->SetColorOp(StageOp::Modulate);
  renderer->SetAlphaOp(StageOp::Modulate);
  renderer->SetMinFilter(TextureFilter::Linear);
  renderer->SetMagFilter(TextureFilter::Linear);
  renderer->SetBlendFunc(BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
  return true;
}

std::shared_ptr<ImageTexture> D3DImage::NewTexture() {
  const auto renderer = System::GetRenderer();
  if (!renderer) return {};
  mTexture = renderer->CreateTexture();
  return mTexture;
}

std::shared_ptr<ImageTexture> D3DImage::CreateTexture(int w, int h) {
  // A texture that could not be created at this size is dropped, so the caller gets null.
  if (NewTexture() && !mTexture->Create(w, h)) mTexture.reset();
  return mTexture;
}

std::shared_ptr<ImageTexture> D3DImage::GetTexture() {
  if (mTexture) mTexture->Upload();
  return mTexture;
}

bool D3DImage::SetTexture(std::shared_ptr<ImageTexture> texture) {
  if (texture != mTexture) {
    // Read before the move empties the argument. Setting the same texture again leaves mLoaded as
    // it was.
    mLoaded = texture && texture->IsOnDevice();
    mTexture = std::move(texture);
  }
  return true;
}

bool D3DImage::CountTextureUse(RendererCommon& renderer) {
  auto texture = std::dynamic_pointer_cast<D3D9Texture>(mTexture);
  // The frame number sits on the texture, not the image, so images sharing an atlas count it once
  // a frame.
  if (!texture || !texture->IsOnDevice() ||
      texture->LastCountedFrame() == renderer.GetFrameNumber())
    return false;
  // Shared: another image of the atlas holds it as well (besides this
  // image and the local copy).
  renderer.CountTextureUse(texture->LastCountedFrame(), texture->GetDataSize(),
                           texture.use_count() > 2);
  return true;
}

}  // namespace Kit
