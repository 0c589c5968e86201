/*
 * Fills a GL texture from files, from memory or as an empty render target, and keeps the size and
 * texture corners that drawing uses. Pixels go to the texture's CPU buffer first; the upload to GL
 * happens later, when the renderer binds the image or works through its queue. Render targets are
 * drawn between BeginRenderTarget and EndRenderTarget.
 */
#include "Renderer/OpenGl/GlImage.h"

#include "Renderer/ImageFileReader.h"
#include "Renderer/OpenGl/GlRenderer.h"
#include "Renderer/OpenGl/GlTexture.h"
#include "Renderer/RendererLock.h"
#include "app/core/System.h"

#include <vector>

namespace Kit {

void GlImage::Reset() {
  mTexture.reset();
  mLoaded = false;
  ClearAtlasRegion();
  Image::Reset();
}

// Drops this image's reference before asking for a replacement. Without a renderer the old texture
// stays.
std::shared_ptr<GlTexture> GlImage::NewTexture() {
  const auto renderer = System::GetRenderer();
  if (!renderer) return {};
  mTexture.reset();
  mTexture = std::dynamic_pointer_cast<GlTexture>(renderer->CreateTexture());
  return mTexture;
}

std::shared_ptr<ImageTexture> GlImage::CreateTexture(int w, int h) {
  NewTexture();
  if (mTexture && !mTexture->Create(w, h)) {
    mTexture.reset();
    mLoaded = false;
  }
  return mTexture;
}

std::shared_ptr<ImageTexture> GlImage::GetTexture() { return mTexture; }

// A texture of another kind fails the cast and leaves the image with none. The loaded flag is
// raised only once the texture's version has reached the required one.
bool GlImage::SetTexture(std::shared_ptr<ImageTexture> texture) {
  auto own = std::dynamic_pointer_cast<GlTexture>(texture);
  if (own == mTexture) return true;
  mTexture = std::move(own);
  if (mTexture && mTexture->GetVersion() >= mTexture->GetRequiredVersion()) mLoaded = true;
  return true;
}

bool GlImage::LoadFromFiles(const std::string& colorPath, const std::string& alphaPath) {
  const auto renderer = System::GetRenderer();
  if (!renderer) return false;
  std::vector<std::uint32_t> pixels;
  int w = 0, h = 0;
  const bool decoded = LoadImageWithAlpha(colorPath, alphaPath, pixels, w, h, true);
  // A failed decode still gives a drawable image, but the method returns false at the end.
  if (!decoded) MakePlaceholder(pixels, w, h);
  RendererLock lock;
  int version = 0;
  if (mTexture) version = mTexture->IncrementVersion();
  bool written = false;
  // An atlas image can be rewritten in place only while the shared texture is still off the
  // device; after that it leaves the atlas and gets its own texture.
  if (mInAtlas) {
    if (mTexture && !mTexture->IsOnDevice()) {
      if (!mTexture->HasCpuBuffer() ||
          !mTexture->BlitPixels(pixels.data(), w, h, mAtlasX, mAtlasY, mRotated))
        return false;
      written = true;
    } else {
      ClearAtlasRegion();
    }
  }
  if (!written) {
    if (!mTexture || mTexture->IsOnDevice()) NewTexture();
    if (!mTexture) return false;
    int tw = 0, th = 0;
    TextureSizeFor(*renderer, w, h, tw, th);
    // An exact fit hands the pixels over whole; otherwise they are copied to the top left of a
    // larger texture.
    if (tw == w && th == h) {
      if (!mTexture->AdoptPixels(pixels, w, h)) return false;
      mCorners = FQuad(0.0f, 0.0f, 1.0f, 1.0f);
    } else if (!mTexture->Create(tw, th) ||
               !mTexture->BlitPixels(pixels.data(), w, h, 0, 0, false)) {
      return false;
    }
  }
  mWidth = w;
  mHeight = h;
  mLoaded = true;
  SetSource(colorPath, alphaPath);
  if (mTexture->GetRequiredVersion() <= version) {
    if (const auto gl = std::dynamic_pointer_cast<GlRenderer>(renderer))
      gl->QueueTextureUpload(mTexture);
  }
  return decoded;
}

bool GlImage::Create(int w, int h, int) {
  const auto renderer = System::GetRenderer();
  if (!renderer || w <= 0 || h <= 0) return false;
  Reset();
  int tw = 0, th = 0;
  float u = 1.0f, v = 1.0f;
  RenderTargetSize(renderer->GetMaxTextureSize(), w, h, tw, th, u, v);
  if (!mTexture || mTexture.use_count() > 1) NewTexture();
  if (!mTexture || !mTexture->CreateRenderTarget(tw, th, false)) return false;
  // Upside down: the framebuffer holds the image's top row last.
  mCorners[0] = {0.0f, v};
  mCorners[1] = {u, v};
  mCorners[2] = {u, 0.0f};
  mCorners[3] = {0.0f, 0.0f};
  mWidth = w;
  mHeight = h;
  // Rows of the texture that the image leaves unused: 64 texture rows for 50 image rows give 14.
  SetReadBackRowOffset(th - h);
  mLoaded = true;
  return true;
}

bool GlImage::CreateFromPixels(int w, int h, const std::uint32_t* pixels) {
  const auto renderer = System::GetRenderer();
  if (!pixels || !renderer || w <= 0 || h <= 0) return false;
  Reset();
  int tw = 0, th = 0;
  TextureSizeFor(*renderer, w, h, tw, th);
  if (!mTexture || mTexture->IsOnDevice()) CreateTexture(tw, th);
  if (!mTexture) return false;
  // The texture holds RGBA bytes: red and blue change places.
  std::vector<std::uint32_t> rgba(pixels, pixels + static_cast<size_t>(w) * h);
  // Alpha and green stay in place: 0x80112233 becomes 0x80332211.
  for (auto& p : rgba) p = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
  if (mTexture->HasCpuBuffer()) mTexture->BlitPixels(rgba.data(), w, h, 0, 0, false);
  FinishFromPixels(w, h);
  return true;
}

bool GlImage::ReadPixels(int x, int y, int w, int h, std::uint32_t* out) {
  return mTexture && mTexture->GetPixels(x, y, w, h, out);
}

void GlImage::BeginRenderTarget() {
  if (mTexture) mTexture->GetFramebuffer().Bind();
}

void GlImage::EndRenderTarget() {
  if (mTexture) mTexture->GetFramebuffer().Unbind();
}

}  // namespace Kit
