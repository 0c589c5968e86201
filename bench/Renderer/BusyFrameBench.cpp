// The busy frame (eight full-screen blended, bilinear-filtered layers and
// 300 sprites of 64x64, 1024x768) drawn through the renderer interface on
// each device in one run and presented to a window, as frames per second:
// the software Direct3D 9 and 8 devices and OpenGL (llvmpipe without a GPU).
//
// Every timed frame is finished before the clock reads it: the Direct3D
// renderers' EndFrame rasterises and presents; under OpenGL a one-pixel
// read-back before the swap waits for the drawing and glFinish after it for
// the present. The last marker drawn in each frame is checked (every frame
// under OpenGL, the last frame's picture on the software devices); a device
// whose frames cannot be checked gets no figure.

#include "BenchFigures.h"
#include "Renderer/DirectX/D3D9Renderer.h"
#include "Renderer/DirectX8/D3D8Renderer.h"
#include "Renderer/Image.h"
#include "Renderer/OpenGl/GlWinRenderer.h"
#include "app/core/OsData.h"
#include "app/core/System.h"
#include "platform/gl/GlContext.h"
#include "platform/window/NativeWindow.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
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
constexpr std::uint32_t kMarker = 0xFF20C040u;  // an opaque square at 0, 0

struct Result {
  double fps = 0.0;
  bool checked = false;
  std::uint64_t checksum = 0;
};

std::uint64_t Checksum(const std::uint32_t* px, std::size_t n) {
  std::uint64_t sum = 1469598103934665603ull;
  for (std::size_t i = 0; i < n; ++i) sum = (sum ^ (px[i] & 0xFFFFFFu)) * 1099511628211ull;
  return sum;
}

// The marker pixel as OpenGL reads it, drawn before the swap.
class GlCheck {
 public:
  GlCheck()
      : mReadPixels(reinterpret_cast<ReadPixels>(GlContext::GetProcAddress("glReadPixels"))),
        mFinish(reinterpret_cast<FinishFunction>(GlContext::GetProcAddress("glFinish"))) {}
  bool Usable() const { return mReadPixels && mFinish; }
  bool MarkerShows() {
    std::uint8_t rgba[4] = {};
    mReadPixels(2, kH - 3, 1, 1, 0x1908 /* GL_RGBA */, 0x1401 /* GL_UNSIGNED_BYTE */, rgba);
    return rgba[0] == 0x20 && rgba[1] == 0xC0 && rgba[2] == 0x40;
  }
  void Finish() { mFinish(); }

 private:
  using ReadPixels = void (*)(int, int, int, int, unsigned, unsigned, void*);
  using FinishFunction = void (*)();
  ReadPixels mReadPixels;
  FinishFunction mFinish;
};

Result BusyFrame(const std::function<std::shared_ptr<Renderer>()>& make, bool openGl,
                 double forSeconds) {
  BenchSystem system;
  gSystem = &system;
  auto window =
      NativeWindow::Create(L"bench", NativeWindow::Placement{0, 0, kW, kH}, openGl,
                           [](HWND, std::uint32_t, WPARAM, LPARAM) -> LRESULT { return 0; });
  auto renderer = window ? make() : nullptr;
  system.SetRenderer(renderer);
  OsWinData data(window.get());
  Result result;
  if (renderer && renderer->Init(&data, kW, kH)) {
    // As the game does right after Init: a device reset on Direct3D.
    renderer->SetVSync(false);
    std::vector<std::uint32_t> pixels(256 * 256);
    for (int i = 0; i < 256 * 256; ++i)
      pixels[i] = 0x80000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    auto image = renderer->CreateImage();
    image->CreateFromPixels(256, 256, pixels.data());
    GlCheck gl;
    bool allShown = !openGl || gl.Usable();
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
      renderer->FillRect(0.0f, 0.0f, 8.0f, 8.0f, kMarker);
      if (openGl && allShown) allShown = gl.MarkerShows();
      renderer->EndFrame();
      if (openGl && gl.Usable()) gl.Finish();
    };
    frame();
    int frames = 0;
    const auto start = std::chrono::steady_clock::now();
    double seconds = 0.0;
    while (seconds < forSeconds || frames < 5) {
      frame();
      ++frames;
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    result.fps = frames / seconds;
    if (openGl) {
      result.checked = allShown;
    } else if (auto d3d = std::dynamic_pointer_cast<D3D9Renderer>(renderer)) {
      std::shared_ptr<Direct3DSurface9> back, copy;
      d3d->GetDevice()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
      d3d->GetDevice()->CreateOffscreenPlainSurface(kW, kH, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM,
                                                    &copy, nullptr);
      if (d3d->GetDevice()->GetRenderTargetData(back, copy) == D3D_OK) {
        const std::uint32_t* px = copy->Pixels();
        result.checked = px[2 * kW + 2] == kMarker && (px[400 * kW + 500] & 0xFFFFFFu) != 0 &&
                         d3d->GetDevice()->PresentCount() >= frames;
        result.checksum = Checksum(px, static_cast<std::size_t>(kW) * kH);
      }
    }
    image.reset();
    renderer->Shutdown();
  }
  system.SetRenderer(nullptr);
  renderer.reset();
  gSystem = nullptr;
  return result;
}

void BusyFrameOnEveryDevice(benchmark::State& state) {
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  Result d3d9, d3d8, gl;
  const std::function<std::shared_ptr<Renderer>()> makers[3] = {
      CreateD3D9Renderer, CreateD3D8Renderer, [] { return std::make_shared<GlWinRenderer>(); }};
  Result* results[3] = {&d3d9, &d3d8, &gl};
  for (auto _ : state) {
    // Rounds in alternating order, each device's best round kept, so that
    // the load of a shared machine weighs on all of them alike.
    for (int round = 0; round < 8; ++round) {
      for (int k = 0; k < 3; ++k) {
        const int device = round % 2 == 0 ? k : 2 - k;
        const Result r = BusyFrame(makers[device], device == 2, 0.5);
        Result& best = *results[device];
        const bool first = round == 0;
        best.checked = (first || best.checked) && r.checked;
        if (first) best.checksum = r.checksum;
        if (r.checksum != best.checksum) best.checked = false;
        best.fps = std::max(best.fps, r.fps);
      }
    }
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  const struct {
    const char* name;
    const Result& result;
  } devices[] = {{"busy_frame_d3d9_fps", d3d9},
                 {"busy_frame_d3d8_fps", d3d8},
                 {"busy_frame_llvmpipe_fps", gl}};
  for (const auto& d : devices) {
    if (d.result.checked)
      KitBench::PrintFigure(d.name, d.result.fps, "1/s");
    else
      KitBench::PrintUnchecked(d.name, "no device, or its frame did not show the marker");
  }
  if (d3d9.checked && gl.checked)
    KitBench::PrintFigure("busy_frame_d3d9_vs_llvmpipe", d3d9.fps / gl.fps, "ratio");
  if (d3d9.checked && d3d8.checked && d3d9.checksum != d3d8.checksum)
    KitBench::PrintUnchecked("busy_frame_d3d8_vs_d3d9", "the two pictures differ");
  else if (d3d9.checked && d3d8.checked)
    KitBench::PrintFigure("busy_frame_d3d8_vs_d3d9", d3d8.fps / d3d9.fps, "ratio");
}
BENCHMARK(BusyFrameOnEveryDevice)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
