#pragma once
// The OpenGL rendering context of one window, over SDL: the pixel-format
// request, the context with a compatibility profile, buffer swaps, the swap
// interval and the look-up of extensions and entry points.

#include <memory>

namespace Kit {

class NativeWindow;

class GlContext {
 public:
  // What the context's default framebuffer really has.
  struct PixelFormat {
    int colorBits = 0;  // red + green + blue + alpha
    int redBits = 0, greenBits = 0, blueBits = 0;
    int depthBits = 0;
    bool doubleBuffer = false;
  };

  // Asks for an RGBA, double-buffered format with at least colorBits colour
  // and depthBits depth bits and a compatibility-profile context; takes
  // effect for windows and contexts made afterwards.
  static void RequestPixelFormat(int colorBits, int depthBits);
  // A context for the window, made current on this thread; null when the
  // window has no GL support or the driver refuses.
  static std::unique_ptr<GlContext> Create(NativeWindow* window);

  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  bool MakeCurrent();
  PixelFormat GetPixelFormat() const;
  void SwapBuffers();

  // Whole-word match in the extension list of the current context.
  static bool ExtensionSupported(const char* name);
  static void* GetProcAddress(const char* name);
  static bool HasCurrentContext();
  static void ReleaseCurrent();
  static bool SetSwapInterval(int interval);
  static int GetSwapInterval();

 private:
  GlContext(void* window, void* context) : mWindow(window), mContext(context) {}

  void* mWindow;   // SDL_Window
  void* mContext;  // SDL_GLContext
};

}  // namespace Kit
