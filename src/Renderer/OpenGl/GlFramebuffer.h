#pragma once

#include "Renderer/OpenGl/GlHandles.h"

#include <cstdint>
#include <memory>

namespace Kit {

class GlRenderer;
class GlTexture;

// A framebuffer object, with an optional depth renderbuffer, through which
// a texture is drawn into or read back. One framebuffer is bound at a time;
// only that one attaches textures, reads pixels or unbinds.
class GlFramebuffer {
 public:
  GlFramebuffer() = default;
  ~GlFramebuffer();
  GlFramebuffer(const GlFramebuffer&) = delete;
  GlFramebuffer& operator=(const GlFramebuffer&) = delete;

  bool Create(const std::shared_ptr<GlRenderer>& renderer);
  bool CreateWithDepth(const std::shared_ptr<GlRenderer>& renderer, int w, int h);
  bool Bind();
  bool Unbind();
  // Null unbinds the current unit's texture and succeeds.
  bool AttachTexture(GlTexture* texture);
  // GL_RGBA bytes, rows bottom first, as GL stores them.
  bool ReadPixels(int x, int y, int w, int h, std::uint32_t* out);
  void Release();

  bool IsBound() const { return sBound == this; }
  GlName GetName() const { return mName; }
  static GlFramebuffer* GetBound() { return sBound; }

 private:
  GlName mName = 0;
  GlName mDepthName = 0;
  std::weak_ptr<GlRenderer> mRenderer;
  int mWidth = -1;
  int mHeight = -1;

  static GlFramebuffer* sBound;
};

}  // namespace Kit
