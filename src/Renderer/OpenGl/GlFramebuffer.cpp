/*
 * Owns the GL names of a framebuffer and its optional depth buffer, and records in one static
 * pointer which object is bound. Attaching, reading and unbinding check that pointer first, so
 * Bind has to come before them. The renderer is held weakly: once it is gone, Bind and Unbind fail
 * and Release merely forgets the names.
 */
#include "Renderer/OpenGl/GlFramebuffer.h"

#include "Renderer/OpenGl/GlRenderer.h"
#include "Renderer/OpenGl/GlTexture.h"

#include <GL/gl.h>

namespace Kit {

GlFramebuffer* GlFramebuffer::sBound = nullptr;

GlFramebuffer::~GlFramebuffer() {
  Release();
  mRenderer.reset();
}

// Starts with Release, so calling it again on a live object does not leak the earlier names.
bool GlFramebuffer::Create(const std::shared_ptr<GlRenderer>& renderer) {
  Release();
  if (!renderer) return false;
  mRenderer = renderer;
  GlRenderer::ClearGlError();
  renderer->GenFramebuffers(1, &mName);
  return GlRenderer::NoGlError();
}

// Storage and attachment apply to the bound objects, hence the Bind in the middle. Any failed step
// releases everything, and the size is recorded on success alone.
bool GlFramebuffer::CreateWithDepth(const std::shared_ptr<GlRenderer>& renderer, int w, int h) {
  bool ok = Create(renderer);
  if (ok) {
    renderer->GenRenderbuffers(1, &mDepthName);
    ok = GlRenderer::NoGlError() && Bind();
  }
  if (ok) {
    renderer->RenderbufferStorage(GlRenderer::kRenderbuffer, GlRenderer::kDepthComponent24, w, h);
    renderer->FramebufferRenderbuffer(GlRenderer::kFramebuffer, GlRenderer::kDepthAttachment,
                                      GlRenderer::kRenderbuffer, mDepthName);
    ok = GlRenderer::NoGlError();
  }
  if (!ok) {
    Release();
    return false;
  }
  mWidth = w;
  mHeight = h;
  Unbind();
  return true;
}

// Fails if this object is already bound. Binding over another framebuffer replaces it, and that
// one's Unbind then returns false.
bool GlFramebuffer::Bind() {
  const auto renderer = mRenderer.lock();
  if (!renderer || sBound == this) return false;
  if (mName) renderer->BindFramebuffer(GlRenderer::kFramebuffer, mName);
  if (mDepthName) {
    GlRenderer::ClearGlError();
    renderer->BindRenderbuffer(GlRenderer::kRenderbuffer, mDepthName);
    if (!GlRenderer::NoGlError()) {
      renderer->BindFramebuffer(GlRenderer::kFramebuffer, 0);
      return false;
    }
  }
  sBound = this;
  return true;
}

bool GlFramebuffer::Unbind() {
  const auto renderer = mRenderer.lock();
  if (!renderer || sBound != this) return false;
  GlRenderer::ClearGlError();
  renderer->BindFramebuffer(GlRenderer::kFramebuffer, 0);
  if (mDepthName) renderer->BindRenderbuffer(GlRenderer::kRenderbuffer, 0);
  if (!GlRenderer::NoGlError()) return false;
  sBound = nullptr;
  return true;
}

bool GlFramebuffer::AttachTexture(GlTexture* texture) {
  const auto renderer = mRenderer.lock();
  if (!renderer || sBound != this) return false;
  if (!texture) {
    renderer->BindUnitTexture(0);
    return true;
  }
  // The depth buffer and the colour texture must match in size; a width of -1 means there is no
  // depth buffer and any size passes.
  if (mWidth != -1 && (texture->GetWidth() != mWidth || texture->GetHeight() != mHeight))
    return false;
  renderer->BindUnitTexture(texture->GetName());
  renderer->FramebufferTexture2D(GlRenderer::kFramebuffer, GlRenderer::kColorAttachment0,
                                 GL_TEXTURE_2D, texture->GetName(), 0);
  const int status = renderer->CheckFramebufferStatus(GlRenderer::kFramebuffer);
  renderer->BindUnitTexture(0);
  return status == GlRenderer::kStatusComplete;
}

bool GlFramebuffer::ReadPixels(int x, int y, int w, int h, std::uint32_t* out) {
  if (sBound != this || !out) return false;
  GlRenderer::ClearGlError();
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out);
  return GlRenderer::NoGlError();
}

// Unbinds before deleting, while the names are still valid. Zeroed names make a second call
// harmless.
void GlFramebuffer::Release() {
  const auto renderer = mRenderer.lock();
  if (renderer) {
    if (sBound == this) Unbind();
    if (mName) renderer->DeleteFramebuffers(1, &mName);
    if (mDepthName) renderer->DeleteRenderbuffers(1, &mDepthName);
  }
  // A framebuffer whose renderer is gone cannot stay the bound one.
  if (sBound == this) sBound = nullptr;
  mName = mDepthName = 0;
  mWidth = mHeight = -1;
}

}  // namespace Kit
