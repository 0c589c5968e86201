/*
 * Starts SDL's video without a display, makes windows on it and copies a software device's back
 * buffer into plain memory. The outcome of the constructor, kept in mReady, decides whether the
 * destructor shuts the video down again, and SDL's text for a failed start or window is kept in
 * mError.
 */
#include "support/HeadlessVideo.h"

#include <SDL.h>

#include "platform/d3d/Direct3DDevice9.h"
#include "platform/d3d/Direct3DSurface9.h"

namespace KitTest {

HeadlessVideo::HeadlessVideo() {
  // Must come before the video starts, as SDL picks its driver then; the override priority also
  // beats an SDL_VIDEODRIVER environment variable.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
  mReady = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (!mReady) mError = SDL_GetError();
}

HeadlessVideo::~HeadlessVideo() {
  if (mReady) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<Kit::NativeWindow> HeadlessVideo::OpenWindow(const wchar_t* title, int width,
                                                             int height) {
  std::unique_ptr<Kit::NativeWindow> window = Kit::NativeWindow::Create(
      title, Kit::NativeWindow::Placement{0, 0, width, height}, false,
      [](Kit::HWND, std::uint32_t, Kit::WPARAM, Kit::LPARAM) -> Kit::LRESULT { return 0; });
  if (!window) mError = SDL_GetError();
  return window;
}

std::vector<std::uint32_t> ReadBackBuffer(Kit::Direct3DDevice9& device) {
  std::shared_ptr<Kit::Direct3DSurface9> back;
  std::shared_ptr<Kit::Direct3DSurface9> copy;
  device.GetBackBuffer(0, 0, Kit::D3DBACKBUFFER_TYPE_MONO, &back);
  if (!back) return {};
  device.CreateOffscreenPlainSurface(back->Width(), back->Height(), Kit::D3DFMT_A8R8G8B8,
                                     Kit::D3DPOOL_SYSTEMMEM, &copy, nullptr);
  // The pixels are read from the system-memory copy, so a failed transfer gives an empty result.
  if (!copy || device.GetRenderTargetData(back, copy) != Kit::D3D_OK) return {};
  const std::uint32_t* const pixels = copy->Pixels();
  return std::vector<std::uint32_t>(pixels, pixels + std::size_t{back->Width()} * back->Height());
}

}  // namespace KitTest
