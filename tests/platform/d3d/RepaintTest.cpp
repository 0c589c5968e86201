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

// The desktop loses what an uncovered window showed; the device shows the
// frame it last presented again, and nothing before its first frame.
TEST(WindowRepaintTest, AnUncoveredWindowShowsTheLastPresentedFrameAgain) {
  KitTest::HeadlessVideo video;
  ASSERT_TRUE(video.Ready()) << video.Error();
  const std::unique_ptr<NativeWindow> window = video.OpenWindow(L"repaint", 16, 12);
  ASSERT_TRUE(window);
  const std::unique_ptr<Direct3D9> d3d(Direct3DCreate9(D3D_SDK_VERSION));
  ASSERT_TRUE(d3d);
  D3DPRESENT_PARAMETERS params{};
  params.BackBufferWidth = 16;
  params.BackBufferHeight = 12;
  params.BackBufferFormat = D3DFMT_X8R8G8B8;
  params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  params.Windowed = 1;
  params.hDeviceWindow = window->GetSdlWindow();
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

}  // namespace
}  // namespace Kit
