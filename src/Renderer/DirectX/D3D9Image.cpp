/*
 * Fills a Direct3D 9 texture from image files, from memory or as an empty render target, and
 * records the size and texture corners to draw with. Each way needs a live renderer and sets
 * mLoaded after the texture work has succeeded. Reading pixels and target begin and end pass
 * straight to the texture, and answer false when there is none of the Direct3D 9 kind.
 */
#include "Renderer/DirectX/D3D9Image.h"

#include "Renderer/DirectX/D3D9Texture.h"
#include "Renderer/ImageFileReader.h"
#include "Renderer/Renderer.h"
#include "Renderer/RendererLock.h"
#include "app/core/System.h"

#include <vector>

namespace Kit {

D3D9Texture* D3D9Image::Texture() const { return dynamic_cast<D3D9Texture*>(mTexture.get()); }

// Files that cannot be decoded still load a placeholder picture, but the result is false, so false
// does not mean that the image is empty. Decoding happens before the lock is taken, so file
// reading does not hold up other users of the renderer.
bool D3D9Image::LoadFromFiles(const std::string& colorPath, const std::string& alphaPath) {
  const auto renderer = System::GetRenderer();
  if (!renderer) return false;
  std::vector<std::uint32_t> pixels;
  int w = 0, h = 0;
  const bool decoded = LoadImageWithAlpha(colorPath, alphaPath, pixels, w, h, false);
  if (!decoded) MakePlaceholder(pixels, w, h);
  RendererLock lock;
  if (mTexture) mTexture->IncrementVersion();
  // An image in an atlas writes into its own region and keeps sharing the texture; without a
  // usable texture it leaves the atlas and loads like any other.
  if (mInAtlas) {
    if (auto* texture = Texture()) {
      if (!texture->WritePixels(pixels.data(), w, h, mAtlasX, mAtlasY, mRotated)) return false;
      FinishLoad(w, h, colorPath, alphaPath);
      return decoded;
    }
    ClearAtlasRegion();
  }
  if (!mTexture || mTexture->IsOnDevice()) NewTexture();
  auto* texture = Texture();
  if (!texture) return false;
  int tw = 0, th = 0;
  TextureSizeFor(*renderer, w, h, tw, th);
  // When the texture size equals the picture size, the pixel buffer is handed over whole and the
  // corners span the full texture.
  if (tw == w && th == h) {
    if (!texture->AdoptPixels(pixels, w, h)) return false;
    mCorners = FQuad(0.0f, 0.0f, 1.0f, 1.0f);
  } else if (!texture->Create(tw, th) || !texture->WritePixels(pixels.data(), w, h, 0, 0, false)) {
    return false;
  }
  FinishLoad(w, h, colorPath, alphaPath);
  return decoded;
}

void D3D9Image::FinishLoad(int w, int h, const std::string& colorPath,
                           const std::string& alphaPath) {
  mWidth = w;
  mHeight = h;
  mLoaded = true;
  SetSource(colorPath, alphaPath);
}

bool D3D9Image::Create(int w, int h, int) {
  const auto renderer = System::GetRenderer();
  if (!renderer || w <= 0 || h <= 0) return false;
  Reset();
  int tw = 0, th = 0;
  float u = 1.0f, v = 1.0f;
  RenderTargetSize(renderer->GetMaxTextureSize(), w, h, tw, th, u, v);
  // A texture that others share is left to them, since turning it into a render target would take
  // their pixels away.
  if (!mTexture || mTexture.use_count() > 1) NewTexture();
  auto* texture = Texture();
  if (!texture || !texture->CreateRenderTarget(tw, th)) return false;
  mCorners = FQuad(0.0f, 0.0f, u, v);
  mWidth = w;
  mHeight = h;
  // The content comes from drawing, so no source path is kept.
  mPath.clear();
  mLoaded = true;
  return true;
}

bool D3D9Image::CreateFromPixels(int w, int h, const std::uint32_t* pixels) {
  const auto renderer = System::GetRenderer();
  if (!pixels || !renderer || w <= 0 || h <= 0) return false;
  Reset();
  int tw = 0, th = 0;
  TextureSizeFor(*renderer, w, h, tw, th);
  if (!mTexture || mTexture->IsOnDevice()) CreateTexture(tw, th);
  auto* texture = Texture();
  if (!texture || !texture->WritePixels(pixels, w, h, 0, 0, false)) return false;
  FinishFromPixels(w, h);
  return true;
}

bool D3D9Image::ReadPixels(int x, int y, int w, int h, std::uint32_t* out) {
  auto* texture = Texture();
  return texture && texture->GetPixels(x, y, w, h, out);
}

bool D3D9Image::BeginRenderTarget() {
  auto* texture = Texture();
  return texture && texture->GetFrameBuffer().Begin();
}

bool D3D9Image::EndRenderTarget() {
  auto* texture = Texture();
  return texture && texture->GetFrameBuffer().End();
}

}  // namespace Kit
