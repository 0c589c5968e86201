/*
 * Ties the desktop OpenGL renderer to one native window. Init creates the context, checks its
 * pixel format and the multitexture extension, then resolves the extension functions into one
 * table. The wrappers forward their calls through that table and do nothing while it is absent,
 * before Init or after Shutdown. The framebuffer wrappers take indices into mFramebufferNames
 * instead of GL constants and translate them on the way. Shutdown releases GL objects while both
 * the table and the context still exist.
 */
#include "Renderer/OpenGl/GlWinRenderer.h"

#include "app/core/OsData.h"
#include "platform/gl/GlContext.h"
#include "platform/system/MessageBox.h"
#include "platform/window/NativeWindow.h"

#include <GL/gl.h>

namespace Kit {

// Functions looked up at run time, because the Windows OpenGL library exports only the 1.1 calls
// directly. APIENTRY has to stay on each pointer: on 32-bit Windows it selects the calling
// convention, and a mismatch corrupts the stack.
struct GlWinRenderer::EntryPoints {
  void(APIENTRY* blendColor)(GLfloat, GLfloat, GLfloat, GLfloat) = nullptr;
  void(APIENTRY* compressedTexImage2D)(GLenum, GLint, GLenum, GLsizei, GLsizei, GLint, GLsizei,
                                       const void*) = nullptr;
  void(APIENTRY* activeTexture)(GLenum) = nullptr;
  void(APIENTRY* clientActiveTexture)(GLenum) = nullptr;
  void(APIENTRY* genFramebuffers)(GLsizei, GLuint*) = nullptr;
  void(APIENTRY* genRenderbuffers)(GLsizei, GLuint*) = nullptr;
  void(APIENTRY* deleteFramebuffers)(GLsizei, const GLuint*) = nullptr;
  void(APIENTRY* deleteRenderbuffers)(GLsizei, const GLuint*) = nullptr;
  void(APIENTRY* getCompressedTexImage)(GLenum, GLint, void*) = nullptr;
  void(APIENTRY* bindRenderbuffer)(GLenum, GLuint) = nullptr;
  void(APIENTRY* renderbufferStorage)(GLenum, GLenum, GLsizei, GLsizei) = nullptr;
  GLenum(APIENTRY* checkFramebufferStatus)(GLenum) = nullptr;
  void(APIENTRY* bindFramebuffer)(GLenum, GLuint) = nullptr;
  void(APIENTRY* framebufferTexture2D)(GLenum, GLenum, GLenum, GLuint, GLint) = nullptr;
  void(APIENTRY* framebufferRenderbuffer)(GLenum, GLenum, GLenum, GLuint) = nullptr;
};

namespace {

// Function is deduced from the field passed in, so the cast always has that field's exact
// signature. The field is overwritten with null when the lookup fails.
template <typename Function>
bool Load(Function& function, const char* name) {
  function = reinterpret_cast<Function>(GlContext::GetProcAddress(name));
  return function != nullptr;
}

}  // namespace

GlWinRenderer::GlWinRenderer() = default;

// Running Shutdown here, before the base destructor, means the table is still alive and virtual
// calls still reach this class's wrappers.
GlWinRenderer::~GlWinRenderer() { Shutdown(); }

// Fills a local table and publishes it only when it is complete, so the wrappers can test mEntries
// alone and never a single pointer. The "&& ok" stands after each Load call, so one missing
// function does not stop the later lookups.
bool GlWinRenderer::LoadEntryPoints() {
  auto entries = std::make_unique<EntryPoints>();
  bool ok = Load(entries->blendColor, "glBlendColorEXT");
  ok = Load(entries->compressedTexImage2D, "glCompressedTexImage2DARB") && ok;
  ok = Load(entries->activeTexture, "glActiveTextureARB") && ok;
  // Tries the core name first. A missing core name alone is no failure: ok turns false here only
  // if the ARB name is missing too.
  if (!Load(entries->clientActiveTexture, "glClientActiveTexture"))
    ok = Load(entries->clientActiveTexture, "glClientActiveTextureARB") && ok;
  ok = Load(entries->genFramebuffers, "glGenFramebuffersEXT") && ok;
  ok = Load(entries->genRenderbuffers, "glGenRenderbuffersEXT") && ok;
  ok = Load(entries->deleteFramebuffers, "glDeleteFramebuffersEXT") && ok;
  ok = Load(entries->deleteRenderbuffers, "glDeleteRenderbuffersEXT") && ok;
  ok = Load(entries->getCompressedTexImage, "glGetCompressedTexImage") && ok;
  ok = Load(entries->bindRenderbuffer, "glBindRenderbufferEXT") && ok;
  ok = Load(entries->renderbufferStorage, "glRenderbufferStorageEXT") && ok;
  ok = Load(entries->checkFramebufferStatus, "glCheckFramebufferStatusEXT") && ok;
  ok = Load(entries->bindFramebuffer, "glBindFramebufferEXT") && ok;
  ok = Load(entries->framebufferTexture2D, "glFramebufferTexture2DEXT") && ok;
  ok = Load(entries->framebufferRenderbuffer, "glFramebufferRenderbufferEXT") && ok;
  if (ok) mEntries = std::move(entries);
  return ok;
}

// Fails without side effects when data is null or of another type, has no window handle, or a
// context already exists; a second Init therefore needs a Shutdown in between.
bool GlWinRenderer::Init(OsData* data, int w, int h) {
  auto* window = dynamic_cast<OsWinData*>(data);
  if (!window || !window->mHwnd || mContext) return false;
  mWindow = window->mHwnd;
  mContext = GlContext::Create(mWindow);
  if (!mContext) {
    Shutdown();
    return false;
  }
  // The limits are tested on the format the context reports. A 16-bit 5-6-5 format, for example,
  // fails on redBits 5 < 8.
  const GlContext::PixelFormat format = mContext->GetPixelFormat();
  // 32 colour bits: eight bits for each of red, green and blue.
  if (format.depthBits < 16 || format.redBits < 8 || format.greenBits < 8 || format.blueBits < 8) {
    Shutdown();
    return false;
  }
  // Tested ahead of LoadEntryPoints so that a missing extension gets its own message rather than
  // the general driver one.
  if (!GlContext::ExtensionSupported("GL_ARB_multitexture")) {
    ShowMessageBox("GL_ARB_multitexture extension was not found", "ERROR", true);
    Shutdown();
    return false;
  }
  if (!LoadEntryPoints()) {
    ShowMessageBox(
        "OpenGL drivers on your desktop are not up to date. Please update your graphics card "
        "drivers.",
        "ERROR", true);
    Shutdown();
    return false;
  }
  mViewportWidth = w;
  mViewportHeight = h;
  return InitGl(w, h);
}

// The order matters. GL deletes act on the current context, so it is made current first;
// ReleaseGlObjects comes before mEntries.reset() because the delete wrappers do nothing without
// the table; the context goes last.
bool GlWinRenderer::Shutdown() {
  if (mContext) mContext->MakeCurrent();
  ReleaseGlObjects();
  mEntries.reset();
  mContext.reset();
  mWindow = nullptr;
  return true;
}

void GlWinRenderer::BlendColor(float r, float g, float b, float a) {
  if (mEntries) mEntries->blendColor(r, g, b, a);
}

void GlWinRenderer::CompressedTexImage2D(GLenum target, GLint level, GLenum format, GLsizei w,
                                         GLsizei h, GLint border, GLsizei size, const void* data) {
  if (mEntries) mEntries->compressedTexImage2D(target, level, format, w, h, border, size, data);
}

// GL numbers its texture units consecutively, so unit 2 becomes GL_TEXTURE0 + 2. mCurrentUnit is
// recorded even without a table and holds only eight bits.
void GlWinRenderer::ActiveTexture(int unit) {
  if (mEntries) mEntries->activeTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  mCurrentUnit = static_cast<std::uint8_t>(unit);
}

// Selects the unit for texture coordinate arrays, a GL state separate from the active texture
// unit, so mCurrentUnit stays as it is.
void GlWinRenderer::ClientActiveTexture(int unit) {
  if (mEntries) mEntries->clientActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
}

// Without a table the names array is left unwritten.
void GlWinRenderer::GenFramebuffers(GLsizei n, GLuint* names) {
  if (mEntries) mEntries->genFramebuffers(n, names);
}

void GlWinRenderer::GenRenderbuffers(GLsizei n, GLuint* names) {
  if (mEntries) mEntries->genRenderbuffers(n, names);
}

void GlWinRenderer::DeleteFramebuffers(GLsizei n, const GLuint* names) {
  if (mEntries) mEntries->deleteFramebuffers(n, names);
}

void GlWinRenderer::DeleteRenderbuffers(GLsizei n, const GLuint* names) {
  if (mEntries) mEntries->deleteRenderbuffers(n, names);
}

// GL writes the whole compressed level, so data must have room for all its blocks.
void GlWinRenderer::GetCompressedTexImage(GLenum target, GLint level, void* data) {
  if (mEntries) mEntries->getCompressedTexImage(target, level, data);
}

bool GlWinRenderer::SwapInterval(int interval) {
  return mContext && GlContext::SetSwapInterval(interval);
}

int GlWinRenderer::GetSwapInterval() { return mContext ? GlContext::GetSwapInterval() : 0; }

bool GlWinRenderer::HasCurrentContext() { return GlContext::HasCurrentContext(); }

void GlWinRenderer::BindRenderbuffer(int target, GLuint name) {
  if (mEntries) mEntries->bindRenderbuffer(static_cast<GLenum>(mFramebufferNames[target]), name);
}

// Both target and format are table indices here; the width and height pass through unchanged.
void GlWinRenderer::RenderbufferStorage(int target, int format, GLsizei w, GLsizei h) {
  if (mEntries)
    mEntries->renderbufferStorage(static_cast<GLenum>(mFramebufferNames[target]),
                                  static_cast<GLenum>(mFramebufferNames[format]), w, h);
}

// Compares as signed values because the name table holds signed entries. A missing table and every
// status other than complete or unsupported come back as kStatusIncomplete.
int GlWinRenderer::CheckFramebufferStatus(int target) {
  if (!mEntries) return kStatusIncomplete;
  const GLenum status =
      mEntries->checkFramebufferStatus(static_cast<GLenum>(mFramebufferNames[target]));
  if (static_cast<GLint>(status) == mFramebufferNames[kFramebufferComplete]) return kStatusComplete;
  if (static_cast<GLint>(status) == mFramebufferNames[kFramebufferUnsupported])
    return kStatusUnsupported;
  return kStatusIncomplete;
}

void GlWinRenderer::BindFramebuffer(int target, GLuint name) {
  if (mEntries) mEntries->bindFramebuffer(static_cast<GLenum>(mFramebufferNames[target]), name);
}

// textureTarget is already a GL constant and is passed on as it is, while target and attachment
// are translated.
void GlWinRenderer::FramebufferTexture2D(int target, int attachment, GLenum textureTarget,
                                         GLuint texture, GLint level) {
  if (mEntries)
    mEntries->framebufferTexture2D(static_cast<GLenum>(mFramebufferNames[target]),
                                   static_cast<GLenum>(mFramebufferNames[attachment]),
                                   textureTarget, texture, level);
}

// Unlike the texture variant, all three selector arguments are table indices.
void GlWinRenderer::FramebufferRenderbuffer(int target, int attachment, int renderbufferTarget,
                                            GLuint name) {
  if (mEntries)
    mEntries->framebufferRenderbuffer(static_cast<GLenum>(mFramebufferNames[target]),
                                      static_cast<GLenum>(mFramebufferNames[attachment]),
                                      static_cast<GLenum>(mFramebufferNames[renderbufferTarget]),
                                      name);
}

void GlWinRenderer::SwapWindowBuffers() {
  if (mContext) mContext->SwapBuffers();
}

}  // namespace Kit
