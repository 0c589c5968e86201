// Two frames a game draws, through the renderer interface on each device
// in one run and presented to a window, as frames per second: the busy
// frame (eight full-screen blended, bilinear-filtered layers and 300
// sprites of 64x64, 1024x768) on the software Direct3D 9 and 8 devices and
// OpenGL (llvmpipe without a GPU), and 1 000 sprites of 64x64 at their own
// size, each a cell of one 512x512 atlas, on Direct3D 9 and OpenGL.
//
// Every timed frame is finished before the clock reads it: the Direct3D
// renderers' EndFrame rasterises and presents; under OpenGL a one-pixel
// read-back before the swap waits for the drawing and glFinish after it for
// the present. The last marker drawn in each frame is checked (every frame
// under OpenGL, the last frame's picture on the software devices); a device
// whose frames cannot be checked gets no figure.

#include "BenchFigures.h"
#include "GlReadBack.h"
#include "Renderer/DirectX/D3D9Renderer.h"
#include "Renderer/DirectX8/D3D8Renderer.h"
#include "Renderer/Image.h"
#include "Renderer/OpenGl/GlWinRenderer.h"
#include "app/core/OsData.h"
#include "app/core/System.h"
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

// What a measured frame draws: its one image's size (the pixels made up),
// and the drawing between the frame's start and its marker.
struct FrameContent {
  int imageSize;
  std::function<void(Renderer&, Image*)> draw;
};

void DrawBusyFrame(Renderer& renderer, Image* image) {
  renderer.SetMinFilter(TextureFilter::Linear);
  renderer.SetMagFilter(TextureFilter::Linear);
  DrawParams params;
  params.flags = DrawParams::kWidth | DrawParams::kHeight;
  params.width = kW;
  params.height = kH;
  for (int layer = 0; layer < 8; ++layer) renderer.DrawImage(image, 0.0f, 0.0f, &params);
  params.width = params.height = 64;
  for (int i = 0; i < 300; ++i)
    renderer.DrawImage(image, static_cast<float>((i * 97) % 960),
                       static_cast<float>((i * 53) % 704), &params);
}

// A thousand sprites at whole-pixel places, each one of the atlas's 64
// cells, over a cleared screen.
void DrawSprites(Renderer& renderer, Image* atlas) {
  renderer.SetMinFilter(TextureFilter::Linear);
  renderer.SetMagFilter(TextureFilter::Linear);
  renderer.FillRect(0.0f, 0.0f, static_cast<float>(kW), static_cast<float>(kH), 0xFF102030u);
  DrawParams params;
  params.flags = DrawParams::kSourcePixels | DrawParams::kWidth | DrawParams::kHeight;
  params.srcW = params.srcH = params.width = params.height = 64;
  for (int i = 0; i < 1000; ++i) {
    params.srcX = static_cast<float>((i % 8) * 64);
    params.srcY = static_cast<float>((i / 8 % 8) * 64);
    renderer.DrawImage(atlas, static_cast<float>((i * 97) % 960),
                       static_cast<float>((i * 53) % 704), &params);
  }
}

Result MeasureFrames(const std::function<std::shared_ptr<Renderer>()>& make, bool openGl,
                     const FrameContent& content, double forSeconds) {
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
    // As the game does right after Init: a device reset on Direct3D (here
    // with vsync off, to draw as fast as the device can).
    renderer->SetVSync(false);
    const int size = content.imageSize;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size);
    for (std::size_t i = 0; i < pixels.size(); ++i)
      pixels[i] = 0x80000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    auto image = renderer->CreateImage();
    image->CreateFromPixels(size, size, pixels.data());
    KitBench::GlReadBack gl(kW, kH);
    bool allShown = !openGl || gl.Usable();
    const auto frame = [&] {
      renderer->BeginFrame();
      content.draw(*renderer, image.get());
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

// Rounds in alternating order, each device's best round kept, so that the
// load of a shared machine weighs on all of them alike. A device's result
// is checked only when every round was and all drew the same picture.
std::vector<Result> BestOfRounds(
    const std::vector<std::function<std::shared_ptr<Renderer>()>>& makers,
    const std::vector<bool>& openGl, const FrameContent& content) {
  const int n = static_cast<int>(makers.size());
  std::vector<Result> best(makers.size());
  for (int round = 0; round < 8; ++round) {
    for (int k = 0; k < n; ++k) {
      const int device = round % 2 == 0 ? k : n - 1 - k;
      const Result r = MeasureFrames(makers[device], openGl[device], content, 0.5);
      Result& b = best[device];
      b.checked = (round == 0 || b.checked) && r.checked;
      if (round == 0) b.checksum = r.checksum;
      if (r.checksum != b.checksum) b.checked = false;
      b.fps = std::max(b.fps, r.fps);
    }
  }
  return best;
}

void PrintFps(const char* name, const Result& r) {
  if (r.checked)
    KitBench::PrintFigure(name, r.fps, "1/s");
  else
    KitBench::PrintUnchecked(name, "no device, or its frame did not show the marker");
}

const std::function<std::shared_ptr<Renderer>()> kMakeGl = [] {
  return std::make_shared<GlWinRenderer>();
};

void BusyFrameOnEveryDevice(benchmark::State& state) {
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  std::vector<Result> r;
  for (auto _ : state)
    r = BestOfRounds({CreateD3D9Renderer, CreateD3D8Renderer, kMakeGl}, {false, false, true},
                     FrameContent{256, DrawBusyFrame});
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  const Result &d3d9 = r[0], &d3d8 = r[1], &gl = r[2];
  PrintFps("busy_frame_d3d9_fps", d3d9);
  PrintFps("busy_frame_d3d8_fps", d3d8);
  PrintFps("busy_frame_llvmpipe_fps", gl);
  if (d3d9.checked && gl.checked)
    KitBench::PrintFigure("busy_frame_d3d9_vs_llvmpipe", d3d9.fps / gl.fps, "ratio");
  if (d3d9.checked && d3d8.checked && d3d9.checksum != d3d8.checksum)
    KitBench::PrintUnchecked("busy_frame_d3d8_vs_d3d9", "the two pictures differ");
  else if (d3d9.checked && d3d8.checked)
    KitBench::PrintFigure("busy_frame_d3d8_vs_d3d9", d3d8.fps / d3d9.fps, "ratio");
}
BENCHMARK(BusyFrameOnEveryDevice)->Iterations(1)->Unit(benchmark::kSecond);

void SpritesOnDirect3D9AndOpenGl(benchmark::State& state) {
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  std::vector<Result> r;
  for (auto _ : state)
    r = BestOfRounds({CreateD3D9Renderer, kMakeGl}, {false, true}, FrameContent{512, DrawSprites});
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  PrintFps("sprites_1000_d3d9_fps", r[0]);
  PrintFps("sprites_1000_llvmpipe_fps", r[1]);
  if (r[0].checked && r[1].checked)
    KitBench::PrintFigure("sprites_1000_d3d9_vs_llvmpipe", r[0].fps / r[1].fps, "ratio");
}
BENCHMARK(SpritesOnDirect3D9AndOpenGl)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
