/*
 * Ties one SDL window to one OpenGL context. RequestPixelFormat only sets SDL attributes, so it
 * has to run before the window is made; Create then builds the context and makes it current, and
 * swaps go to the stored window. The static calls work on whichever context is current on the
 * calling thread. The window is borrowed, so it must outlive this object, which deletes only the
 * context.
 */
#include "platform/gl/GlContext.h"

#include "platform/system/PresentCount.h"
#include "platform/window/NativeWindow.h"

#include <SDL.h>

namespace Kit {

void GlContext::RequestPixelFormat(int colorBits, int depthBits) {
  // Bits per colour channel: 32 gives 8, 24 gives 24 / 3 = 8, and 16 gives 5 by integer division.
  const int channel = colorBits >= 32 ? 8 : colorBits / 3;
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channel);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channel);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channel);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
}

std::unique_ptr<GlContext> GlContext::Create(NativeWindow* window) {
  if (!window || !window->GetSdlWindow()) return nullptr;
  SDL_Window* sdlWindow = window->GetSdlWindow();
  if ((SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_OPENGL) == 0) return nullptr;
  SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
  if (!context) return nullptr;
  std::unique_ptr<GlContext> result(new GlContext(sdlWindow, context));
  // On failure the unique_ptr runs the destructor, which deletes the new context.
  if (!result->MakeCurrent()) return nullptr;
  return result;
}

GlContext::~GlContext() {
  // Detaches only its own context, so another one current on this thread stays current.
  if (SDL_GL_GetCurrentContext() == mContext)
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(mWindow), nullptr);
  SDL_GL_DeleteContext(mContext);
}

bool GlContext::MakeCurrent() {
  return SDL_GL_MakeCurrent(static_cast<SDL_Window*>(mWindow), mContext) == 0;
}

// SDL answers for the current context, so this one must be current first.
GlContext::PixelFormat GlContext::GetPixelFormat() const {
  PixelFormat format;
  int alpha = 0, doubleBuffer = 0;
  SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &format.redBits);
  SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &format.greenBits);
  SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &format.blueBits);
  SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &alpha);
  SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &format.depthBits);
  SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &doubleBuffer);
  format.colorBits = format.redBits + format.greenBits + format.blueBits + alpha;
  format.doubleBuffer = doubleBuffer != 0;
  return format;
}

void GlContext::SwapBuffers() {
  SDL_GL_SwapWindow(static_cast<SDL_Window*>(mWindow));
  CountPresent();
}

bool GlContext::ExtensionSupported(const char* name) {
  return SDL_GL_ExtensionSupported(name) == SDL_TRUE;
}

void* GlContext::GetProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

bool GlContext::HasCurrentContext() { return SDL_GL_GetCurrentContext() != nullptr; }

void GlContext::ReleaseCurrent() {
  if (SDL_Window* window = SDL_GL_GetCurrentWindow()) SDL_GL_MakeCurrent(window, nullptr);
}

bool GlContext::SetSwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

int GlContext::GetSwapInterval() { return SDL_GL_GetSwapInterval(); }

}  // namespace Kit
