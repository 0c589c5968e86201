/*
 * Declares the renderer that supplies the desktop OpenGL code with a window, a context and the
 * extension calls. Init has to succeed before the GL overrides have any effect, and Shutdown,
 * which the destructor also runs, returns the object to its unbound state.
 */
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
  // Constructor and destructor are defined in the source file, where GlContext and EntryPoints are
  // complete types, as the unique_ptr members require.
  GlWinRenderer();
  ~GlWinRenderer() override;

  bool Init(OsData* data, int w, int h) override;
  bool Shutdown() override;

  void BlendColor(float r, float g, float b, float a) override;
  void CompressedTexImage2D(GlEnum target, GlInt level, GlEnum format, GlSize w, GlSize h,
                            GlInt border, GlSize size, const void* data) override;
  void ClientActiveTexture(int unit) override;
  void GenFramebuffers(GlSize n, GlName* names) override;
  void GenRenderbuffers(GlSize n, GlName* names) override;
  void DeleteFramebuffers(GlSize n, const GlName* names) override;
  void DeleteRenderbuffers(GlSize n, const GlName* names) override;
  void GetCompressedTexImage(GlEnum target, GlInt level, void* data) override;
  bool SwapInterval(int interval) override;
  int GetSwapInterval() override;
  bool HasCurrentContext() override;
  void BindRenderbuffer(int target, GlName name) override;
  void RenderbufferStorage(int target, int format, GlSize w, GlSize h) override;
  int CheckFramebufferStatus(int target) override;
  void BindFramebuffer(int target, GlName name) override;
  void FramebufferTexture2D(int target, int attachment, GlEnum textureTarget, GlName texture,
                            GlInt level) override;
  void FramebufferRenderbuffer(int target, int attachment, int renderbufferTarget,
                               GlName name) override;
  void SwapWindowBuffers() override;

 protected:
  void ActiveTexture(int unit) override;

 private:
  struct EntryPoints;
  bool LoadEntryPoints();

  // Not owned: Init takes it from the OsWinData and Shutdown only clears it.
  NativeWindow* mWindow = nullptr;
  // Owned; while it is set, a further Init is refused.
  std::unique_ptr<GlContext> mContext;
  // Null, or a table in which every entry was found.
  std::unique_ptr<EntryPoints> mEntries;
};

}  // namespace Kit
