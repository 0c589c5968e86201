// The busy frame (eight full-screen blended, bilinear-filtered layers and
// 300 sprites of 64x64, 1024x768) drawn through the renderer interface on
// each device in one run, as frames per second, and the ratio of the
// software device to OpenGL on llvmpipe (goal: at least 1).

#include "Renderer/DirectX/D3D9Renderer.h"
#include "Renderer/DirectX8/D3D8Renderer.h"
#include "Renderer/Image.h"
#include "Renderer/OpenGl/GlWinRenderer.h"
#include "app/core/OsData.h"
#include "app/core/System.h"
#include "platform/window/NativeWindow.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace Kit;

class BenchSystem : public System {
 public:
  void Init() override {}
};

constexpr int kW = 1024, kH = 768;

// Frames per second of the busy frame on one renderer; 0 when the device
// cannot be had here.
double FramesPerSecond(const std::function<std::shared_ptr<Renderer>()>& make, bool openGl) {
  BenchSystem system;
  gSystem = &system;
  auto window =
      NativeWindow::Create(L"bench", NativeWindow::Placement{0, 0, kW, kH}, openGl,
                           [](HWND, std::uint32_t, WPARAM, LPARAM) -> LRESULT { return 0; });
  auto renderer = window ? make() : nullptr;
  system.mRenderer = renderer;
  OsWinData data(window.get());
  double fps = 0.0;
  if (renderer && renderer->Init(&data, kW, kH)) {
    renderer->SetVSync(false);
    std::vector<std::uint32_t> pixels(256 * 256);
    for (int i = 0; i < 256 * 256; ++i)
      pixels[i] = 0x80000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    auto image = renderer->CreateImage();
    image->CreateFromPixels(256, 256, pixels.data());
    const auto frame = [&] {
      renderer->BeginFrame();
      renderer->SetMinFilter(TextureFilter::Linear);
      renderer->SetMagFilter(TextureFilter::Linear);
      DrawParams params;
      params.flags = DrawParams::kWidth | DrawParams::kHeight;
      params.width = kW;
      params.height = kH;
      for (int layer = 0; layer < 8; ++layer) renderer->DrawImage(image.get(), 0.0f, 0.0f, &params);
      params.width = params.height = 64;
      for (int i = 0; i < 300; ++i)
        renderer->DrawImage(image.get(), static_cast<float>((i * 97) % 960),
                            static_cast<float>((i * 53) % 704), &params);
      renderer->EndFrame();
    };
    frame();
    int frames = 0;
    const auto start = std::chrono::steady_clock::now();
    double seconds = 0.0;
    while (seconds < 1.0 || frames < 5) {
      frame();
      ++frames;
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    fps = frames / seconds;
    image.reset();
    renderer->Shutdown();
  }
  system.mRenderer.reset();
  renderer.reset();
  gSystem = nullptr;
  return fps;
}

void BusyFrameOnEveryDevice(benchmark::State& state) {
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  double d3d9 = 0, d3d8 = 0, gl = 0;
  for (auto _ : state) {
    d3d9 = FramesPerSecond(CreateD3D9Renderer, false);
    d3d8 = FramesPerSecond(CreateD3D8Renderer, false);
    gl = FramesPerSecond([] { return std::make_shared<GlWinRenderer>(); }, true);
  }
  state.counters["software_d3d9_frames_per_second"] = d3d9;
  state.counters["software_d3d8_frames_per_second"] = d3d8;
  state.counters["opengl_frames_per_second"] = gl;
  if (gl > 0) state.counters["figure_software_d3d9_vs_opengl"] = d3d9 / gl;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BusyFrameOnEveryDevice)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
