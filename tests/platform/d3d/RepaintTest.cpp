#include "platform/d3d/Direct3D9.h"
#include "platform/window/NativeWindow.h"
#include "support/HeadlessVideo.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace Kit {
namespace {

// The pixel at (x, y) of the window's surface, as the desktop would show it.
std::uint32_t SurfacePixel(NativeWindow& window, int x, int y) {
  SDL_Surface* surface = SDL_GetWindowSurface(window.GetSdlWindow());
  if (!surface) return 0xDEADBEEFu;
  const auto* row = static_cast<const std::uint8_t*>(surface->pixels) +
                    static_cast<std::size_t>(y) * surface->pitch;
  return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
}

D3DPRESENT_PARAMETERS Params(NativeWindow& window, uint32_t width, uint32_t height) {
  D3DPRESENT_PARAMETERS params{};
  params.BackBufferWidth = width;
  params.BackBufferHeight = height;
  params.BackBufferFormat = D3DFMT_X8R8G8B8;
  params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  params.Windowed = 1;
  params.hDeviceWindow = window.GetSdlWindow();
  return params;
}

// The back buffer's pixel at (x, y), read back through the device.
std::uint32_t BackBufferPixel(Direct3DDevice9& device, int x, int y) {
  std::shared_ptr<Direct3DSurface9> back, copy;
  if (device.GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back) != D3D_OK) return 0xDEADBEEFu;
  device.CreateOffscreenPlainSurface(back->Width(), back->Height(), D3DFMT_A8R8G8B8,
                                     D3DPOOL_SYSTEMMEM, &copy, nullptr);
  if (device.GetRenderTargetData(back, copy) != D3D_OK) return 0xDEADBEEFu;
  D3DLOCKED_RECT locked{};
  if (copy->LockRect(&locked, nullptr, D3DLOCK_READONLY) != D3D_OK) return 0xDEADBEEFu;
  const std::uint32_t pixel =
      static_cast<const std::uint32_t*>(locked.pBits)[y * locked.Pitch / 4 + x] & 0xFFFFFFu;
  copy->UnlockRect();
  return pixel;
}

// The desktop loses what an uncovered window showed; the device shows the
// frame it last presented again, and nothing before its first frame. The
// back buffer is smaller than the window, so each frame is scaled into the
// window's surface, which the desktop's loss is played on here.
TEST(WindowRepaintTest, AnUncoveredWindowShowsTheLastPresentedFrameAgain) {
  KitTest::HeadlessVideo video;
  ASSERT_TRUE(video.Ready()) << video.Error();
  const std::unique_ptr<NativeWindow> window = video.OpenWindow(L"repaint", 16, 12);
  ASSERT_TRUE(window);
  const std::unique_ptr<Direct3D9> d3d(Direct3DCreate9(D3D_SDK_VERSION));
  ASSERT_TRUE(d3d);
  D3DPRESENT_PARAMETERS params = Params(*window, 8, 6);
  std::shared_ptr<Direct3DDevice9> device;
  ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, params.hDeviceWindow, 0, &params, &device),
            D3D_OK);

  window->ShowLastFrame();  // nothing presented yet: nothing to show
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF2000u, 1.0f, 0), D3D_OK);
  ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  ASSERT_EQ(SurfacePixel(*window, 3, 4), 0xFF2000u);

  SDL_Surface* surface = SDL_GetWindowSurface(window->GetSdlWindow());
  ASSERT_NE(surface, nullptr);
  SDL_FillRect(surface, nullptr, 0);
  ASSERT_EQ(SurfacePixel(*window, 3, 4), 0u);
  window->ShowLastFrame();
  EXPECT_EQ(SurfacePixel(*window, 3, 4), 0xFF2000u);
  EXPECT_EQ(SurfacePixel(*window, 15, 11), 0xFF2000u);

  // Once the device is gone the window has nothing to show again.
  device.reset();
  SDL_FillRect(surface, nullptr, 0);
  window->ShowLastFrame();
  EXPECT_EQ(SurfacePixel(*window, 3, 4), 0u);
}

// A back buffer of the window's size is drawn in the window's own surface
// from the first present on, so presenting copies nothing; its pixels come
// home, unchanged, when the window outgrows it or closes before the device,
// and a device gone leaves the window's surface alone.
TEST(WindowRepaintTest, ABackBufferOfTheWindowsSizeIsDrawnInTheWindowsSurface) {
  KitTest::HeadlessVideo video;
  ASSERT_TRUE(video.Ready()) << video.Error();
  std::unique_ptr<NativeWindow> window = video.OpenWindow(L"canvas", 16, 12);
  ASSERT_TRUE(window);
  const std::unique_ptr<Direct3D9> d3d(Direct3DCreate9(D3D_SDK_VERSION));
  D3DPRESENT_PARAMETERS params = Params(*window, 16, 12);
  std::shared_ptr<Direct3DDevice9> device;
  ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, params.hDeviceWindow, 0, &params, &device),
            D3D_OK);
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF2000u, 1.0f, 0), D3D_OK);
  ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  ASSERT_EQ(SurfacePixel(*window, 3, 4), 0xFF2000u);

  // The next frame lands in the window's surface as it is drawn.
  const RECT corner{0, 0, 4, 4};
  ASSERT_EQ(device->Clear(1, &corner, D3DCLEAR_TARGET, 0xFF0030C0u, 1.0f, 0), D3D_OK);
  EXPECT_EQ(BackBufferPixel(*device, 1, 1), 0x0030C0u);
  EXPECT_EQ(SurfacePixel(*window, 1, 1), 0x0030C0u);
  EXPECT_EQ(SurfacePixel(*window, 3, 4), 0xFF2000u);
  window->ShowLastFrame();
  EXPECT_EQ(SurfacePixel(*window, 1, 1), 0x0030C0u);

  // Grown, the window gets a new surface: the frame is scaled into it from
  // the back buffer's own memory.
  SDL_SetWindowSize(window->GetSdlWindow(), 32, 24);
  ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  EXPECT_EQ(BackBufferPixel(*device, 1, 1), 0x0030C0u);
  EXPECT_EQ(BackBufferPixel(*device, 15, 11), 0xFF2000u);
  EXPECT_EQ(SurfacePixel(*window, 2, 2), 0x0030C0u);
  EXPECT_EQ(SurfacePixel(*window, 31, 23), 0xFF2000u);

  // Back at the back buffer's size it is drawn in the surface again, until
  // the window closes: the frame stays with the device.
  SDL_SetWindowSize(window->GetSdlWindow(), 16, 12);
  ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  ASSERT_EQ(device->Clear(1, &corner, D3DCLEAR_TARGET, 0xFF10E010u, 1.0f, 0), D3D_OK);
  EXPECT_EQ(BackBufferPixel(*device, 1, 1), 0x10E010u);
  EXPECT_EQ(SurfacePixel(*window, 1, 1), 0x10E010u);
  window.reset();
  EXPECT_EQ(BackBufferPixel(*device, 1, 1), 0x10E010u);
  EXPECT_EQ(BackBufferPixel(*device, 15, 11), 0xFF2000u);

  // A device gone first leaves the surface to the window, which still
  // shows its frame.
  window = video.OpenWindow(L"canvas", 16, 12);
  ASSERT_TRUE(window);
  params.hDeviceWindow = window->GetSdlWindow();
  ASSERT_EQ(device->Reset(&params), D3D_OK);
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF804020u, 1.0f, 0), D3D_OK);
  ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  std::shared_ptr<Direct3DSurface9> back;
  ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  device.reset();
  EXPECT_EQ(back->Pixels()[0] & 0xFFFFFFu, 0x804020u);
  SDL_FillRect(SDL_GetWindowSurface(window->GetSdlWindow()), nullptr, 0);
  EXPECT_EQ(back->Pixels()[0] & 0xFFFFFFu, 0x804020u);
  window.reset();
  EXPECT_EQ(back->Pixels()[0] & 0xFFFFFFu, 0x804020u);
}

// The device shows its frames through the window's plain surface (SDL is
// told not to put an OpenGL renderer behind it), and presents are paced to
// the display's refresh unless the interval asks for none; a device with
// no window has nothing to keep time with.
TEST(WindowPresentTest, PresentsArePacedToTheDisplayUnlessImmediate) {
  KitTest::HeadlessVideo video;
  ASSERT_TRUE(video.Ready()) << video.Error();
  const std::unique_ptr<NativeWindow> window = video.OpenWindow(L"paced", 16, 12);
  ASSERT_TRUE(window);
  const std::unique_ptr<Direct3D9> d3d(Direct3DCreate9(D3D_SDK_VERSION));
  D3DPRESENT_PARAMETERS params{};
  params.BackBufferWidth = 16;
  params.BackBufferHeight = 12;
  params.BackBufferFormat = D3DFMT_X8R8G8B8;
  params.Windowed = 1;
  params.hDeviceWindow = window->GetSdlWindow();
  params.PresentationInterval = D3DPRESENT_INTERVAL_ONE;
  std::shared_ptr<Direct3DDevice9> device;
  ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, params.hDeviceWindow, 0, &params, &device),
            D3D_OK);
  ASSERT_NE(SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION), nullptr);
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION), "0");

  SDL_DisplayMode mode{};
  ASSERT_EQ(SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window->GetSdlWindow()), &mode), 0);
  const auto period = FramePacer::RefreshPeriod(mode.refresh_rate);
  EXPECT_EQ(device->PresentPeriod(), period);
  // Four presents in a row span at least three periods: they sleep.
  const auto start = FramePacer::Clock::now();
  for (int i = 0; i < 4; ++i)
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  EXPECT_GE(FramePacer::Clock::now() - start, 3 * period);

  const struct {
    std::uint32_t interval;
    bool window;
    bool paced;
  } cases[] = {{D3DPRESENT_INTERVAL_DEFAULT, true, true},
               {D3DPRESENT_INTERVAL_IMMEDIATE, true, false},
               {D3DPRESENT_INTERVAL_ONE, false, false},
               {D3DPRESENT_INTERVAL_ONE, true, true}};
  for (const auto& c : cases) {
    params.PresentationInterval = c.interval;
    params.hDeviceWindow = c.window ? window->GetSdlWindow() : nullptr;
    ASSERT_EQ(device->Reset(&params), D3D_OK);
    EXPECT_EQ(device->PresentPeriod(), c.paced ? period : FramePacer::Clock::duration::zero())
        << "interval " << c.interval << " window " << c.window;
  }
}

// A frame the window already shows is not sent again; a changed picture,
// a window of a new size, a reset and a new window all are.
TEST(WindowRepaintTest, AFrameTheWindowAlreadyShowsIsNotSentAgain) {
  KitTest::HeadlessVideo video;
  ASSERT_TRUE(video.Ready()) << video.Error();
  std::unique_ptr<NativeWindow> window = video.OpenWindow(L"idle", 16, 12);
  ASSERT_TRUE(window);
  const std::unique_ptr<Direct3D9> d3d(Direct3DCreate9(D3D_SDK_VERSION));
  D3DPRESENT_PARAMETERS params = Params(*window, 16, 12);
  std::shared_ptr<Direct3DDevice9> device;
  ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, params.hDeviceWindow, 0, &params, &device),
            D3D_OK);
  const auto present = [&] {
    return device->Present(nullptr, nullptr, nullptr, nullptr) == D3D_OK;
  };
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF2000u, 1.0f, 0), D3D_OK);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(present());
  EXPECT_EQ(device->PresentCount(), 4);
  EXPECT_EQ(device->SentCount(), 1);
  EXPECT_EQ(SurfacePixel(*window, 3, 4), 0xFF2000u);

  const RECT corner{0, 0, 4, 4};
  ASSERT_EQ(device->Clear(1, &corner, D3DCLEAR_TARGET, 0xFF0030C0u, 1.0f, 0), D3D_OK);
  ASSERT_TRUE(present());
  EXPECT_EQ(device->SentCount(), 2);

  // The same picture in a window of another size, or of another mode.
  SDL_SetWindowSize(window->GetSdlWindow(), 32, 24);
  ASSERT_TRUE(present());
  EXPECT_EQ(device->SentCount(), 3);
  EXPECT_EQ(SurfacePixel(*window, 2, 2), 0x0030C0u);
  SDL_SetWindowSize(window->GetSdlWindow(), 16, 12);
  ASSERT_TRUE(present());
  EXPECT_EQ(device->SentCount(), 4);

  // A reset, and a new window.
  ASSERT_EQ(device->Reset(&params), D3D_OK);
  ASSERT_TRUE(present());
  EXPECT_EQ(device->SentCount(), 5);
  std::unique_ptr<NativeWindow> other = video.OpenWindow(L"other", 16, 12);
  ASSERT_TRUE(other);
  ASSERT_EQ(device->Present(nullptr, nullptr, other->GetSdlWindow(), nullptr), D3D_OK);
  EXPECT_EQ(device->SentCount(), 6);
}

}  // namespace
}  // namespace Kit
