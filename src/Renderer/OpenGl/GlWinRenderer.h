#pragma once

#include "Renderer/OpenGl/GlRendererDesktop.h"

#include <memory>

namespace Kit {

class GlContext;
class NativeWindow;

// The window binding of the OpenGL renderer: the pixel format and context
// of the window, the extension entry points, buffer swaps.
class GlWinRenderer : public GlRendererDesktop {
 public:
  GlWinRenderer();
  ~GlWinRenderer() override;

  bool Init(OsData* data, int w, int h) override;
  bool Shutdown() override;

  void BlendColor(float r, float g, float b, float a) override;
  void CompressedTexImage2D(GLenum target, GLint level, GLenum format, GLsizei w, GLsizei h,
                            GLint border, GLsizei size, const void* data) override;
  void ClientActiveTexture(int unit) override;
  void GenFramebuffers(GLsizei n, GLuint* names) override;
  void GenRenderbuffers(GLsizei n, GLuint* names) override;
  void DeleteFramebuffers(GLsizei n, const GLuint* names) override;
  void DeleteRenderbuffers(GLsizei n, const GLuint* names) override;
  void GetCompressedTexImage(GLenum target, GLint level, void* data) override;
  bool SwapInterval(int interval) override;
  int GetSwapInterval() override;
  bool HasCurrentContext() override;
  void BindRenderbuffer(int target, GLuint name) override;
  void RenderbufferStorage(int target, int format, GLsizei w, GLsizei h) override;
  int CheckFramebufferStatus(int target) override;
  void BindFramebuffer(int target, GLuint name) override;
  void FramebufferTexture2D(int target, int attachment, GLenum textureTarget, GLuint texture,
                            GLint level) override;
  void FramebufferRenderbuffer(int target, int attachment, int renderbufferTarget,
                               GLuint name) override;
  void SwapWindowBuffers() override;

 protected:
  void ActiveTexture(int unit) override;

 private:
  struct EntryPoints;
  bool LoadEntryPoints();

  NativeWindow* mWindow = nullptr;
  std::unique_ptr<GlContext> mContext;
  std::unique_ptr<EntryPoints> mEntries;
};

}  // namespace Kit
