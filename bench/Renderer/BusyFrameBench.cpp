// Two frames a game draws, through the renderer interface on each device
// in one run and presented to a window, as frames per second: the busy
// frame (eight full-screen blended, bilinear-filtered layers and 300
// sprites of 64x64, 1024x768) on the software Direct3D 9 device and OpenGL
// (llvmpipe without a GPU), and 1 000 sprites of 64x64 at their own size,
// each a cell of one 512x512 atlas, on the same two. Both draw as fast as
// they can (no vsync).
//
// Direct3D 8 against Direct3D 9 is measured on the same terms as a player
// runs them: a windowed Direct3D 8 device always waits for the display, so
// both are paced at the display's rate, and each frame's processor time
// (every thread of the process) is compared.
//
// Each frame is drawn whole: the software device is told to draw every band
// (its band history would otherwise find the same frame drawn again
// unchanged and skip it, which a busy frame, where things move everywhere,
// never allows).
//
// Every timed frame is finished before the clock reads it: the Direct3D
// renderers' EndFrame rasterises and presents; under OpenGL a one-pixel
// read-back before the swap waits for the drawing and glFinish after it for
// the present. The last marker drawn in each frame is checked (every frame
// under OpenGL, the last frame's picture on the software devices). After
// the timed frames each device's picture is taken, untimed, and the
// pictures compared: Direct3D 8 and 9 must agree exactly, OpenGL and
// Direct3D 9 nearly everywhere (their filters round differently). A device
// whose frames cannot be checked gets no figure.

#include "BenchFigures.h"
#include "D3D9ReadBack.h"
#include "GlReadBack.h"
#include "PictureMatch.h"
#include "Renderer/DirectX/D3D9Renderer.h"
#include "Renderer/DirectX8/D3D8Renderer.h"
#include "Renderer/Image.h"
#include "Renderer/OpenGl/GlWinRenderer.h"
#include "app/core/OsData.h"
#include "app/core/System.h"
#include "platform/system/EveryBandDrawn.h"
#include "platform/window/NativeWindow.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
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
  double cpuMsPerFrame = 0.0;
  bool checked = false;
  std::vector<std::uint32_t> picture;  // 0x00RRGGBB, rows top first
};

// The processor time of every thread of the process so far, in seconds.
double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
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

// How a device is measured: through OpenGL or Direct3D, and whether it
// waits for the display.
struct Terms {
  bool openGl = false;
  bool paced = false;
};

Result MeasureFrames(const std::function<std::shared_ptr<Renderer>()>& make, const Terms terms,
                     const FrameContent& content, double forSeconds) {
  const bool openGl = terms.openGl;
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
    renderer->SetVSync(terms.paced);
    const int size = content.imageSize;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size);
    for (std::size_t i = 0; i < pixels.size(); ++i)
      pixels[i] = 0x80000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    auto image = renderer->CreateImage();
    image->CreateFromPixels(size, size, pixels.data());
    KitBench::GlReadBack gl(kW, kH);
    bool allShown = !openGl || gl.Usable();
    // The picture is read back only once the clock has stopped.
    const auto frame = [&](const bool readBack) {
      renderer->BeginFrame();
      content.draw(*renderer, image.get());
      renderer->FillRect(0.0f, 0.0f, 8.0f, 8.0f, kMarker);
      if (openGl && allShown) allShown = gl.MarkerShows();
      if (openGl && allShown && readBack) result.picture = gl.Picture();
      renderer->EndFrame();
      if (openGl && gl.Usable()) gl.Finish();
    };
    frame(false);
    int frames = 0;
    const double cpu = ProcessCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    double seconds = 0.0;
    while (seconds < forSeconds || frames < 5) {
      frame(false);
      ++frames;
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    result.fps = frames / seconds;
    result.cpuMsPerFrame = (ProcessCpuSeconds() - cpu) * 1e3 / frames;
    if (openGl) {
      frame(true);
      result.checked = allShown && !result.picture.empty();
    } else if (auto d3d = std::dynamic_pointer_cast<D3D9Renderer>(renderer)) {
      result.picture = KitBench::D3D9Picture(*d3d, kW, kH);
      result.checked = !result.picture.empty() &&
                       (result.picture[2 * kW + 2] | 0xFF000000u) == kMarker &&
                       d3d->GetDevice()->PresentCount() >= frames;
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
    const std::vector<Terms>& terms, const FrameContent& content) {
  const int n = static_cast<int>(makers.size());
  std::vector<Result> best(makers.size());
  for (int round = 0; round < 8; ++round) {
    for (int k = 0; k < n; ++k) {
      const int device = round % 2 == 0 ? k : n - 1 - k;
      Result r = MeasureFrames(makers[device], terms[device], content, 0.5);
      Result& b = best[device];
      const bool same = round == 0 || r.picture == b.picture;
      b.checked = (round == 0 || b.checked) && r.checked && same;
      b.fps = std::max(b.fps, r.fps);
      b.cpuMsPerFrame = round == 0 ? r.cpuMsPerFrame : std::min(b.cpuMsPerFrame, r.cpuMsPerFrame);
      if (round == 0) b.picture = std::move(r.picture);
    }
  }
  return best;
}

// Why two devices' pictures of one frame disagree, or empty: nearly every
// pixel alike (the filters of two devices may round differently) and the
// marker on both.
std::string ComparePictures(const std::vector<std::uint32_t>& a,
                            const std::vector<std::uint32_t>& b) {
  if (std::string differ = KitBench::PicturesDiffer(a, b); !differ.empty()) return differ;
  for (const auto* picture : {&a, &b})
    if (((*picture)[2 * kW + 2] | 0xFF000000u) != kMarker) return "no marker";
  return {};
}

void PrintFps(const char* name, const Result& r) {
  if (r.checked)
    KitBench::PrintFigure(name, r.fps, "1/s");
  else
    KitBench::PrintUnchecked(name, "no device, or its frame did not show the marker");
}

// The ratio of a's frames a second to b's, once both pictures agree.
void PrintAgainst(const char* name, const Result& a, const Result& b) {
  const std::string differ = a.checked && b.checked ? ComparePictures(a.picture, b.picture) : "";
  if (!a.checked || !b.checked)
    KitBench::PrintUnchecked(name, "a device's frames could not be checked");
  else if (!differ.empty())
    KitBench::PrintUnchecked(name, ("the two devices' pictures differ: " + differ).c_str());
  else
    KitBench::PrintFigure(name, a.fps / b.fps, "ratio");
}

const std::function<std::shared_ptr<Renderer>()> kMakeGl = [] {
  return std::make_shared<GlWinRenderer>();
};

constexpr Terms kUnpaced{false, false}, kUnpacedGl{true, false}, kPaced{false, true};

void BusyFrameOnEveryDevice(benchmark::State& state) {
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  SetEveryBandDrawn(true);
  std::vector<Result> r, paced;
  for (auto _ : state) {
    r = BestOfRounds({CreateD3D9Renderer, kMakeGl}, {kUnpaced, kUnpacedGl},
                     FrameContent{256, DrawBusyFrame});
    paced = BestOfRounds({CreateD3D9Renderer, CreateD3D8Renderer}, {kPaced, kPaced},
                         FrameContent{256, DrawBusyFrame});
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  const Result &d3d9 = r[0], &gl = r[1], &d3d9Paced = paced[0], &d3d8Paced = paced[1];
  PrintFps("busy_frame_d3d9_fps", d3d9);
  PrintFps("busy_frame_llvmpipe_fps", gl);
  PrintAgainst("busy_frame_d3d9_vs_llvmpipe", d3d9, gl);
  PrintFps("busy_frame_d3d9_paced_fps", d3d9Paced);
  PrintFps("busy_frame_d3d8_paced_fps", d3d8Paced);
  if (!d3d9Paced.checked || !d3d8Paced.checked) {
    KitBench::PrintUnchecked("busy_frame_d3d8_vs_d3d9", "a device's frames could not be checked");
  } else if (d3d9Paced.picture != d3d8Paced.picture) {
    KitBench::PrintUnchecked("busy_frame_d3d8_vs_d3d9", "the two pictures differ");
  } else {
    KitBench::PrintFigure("busy_frame_d3d9_paced_cpu_ms", d3d9Paced.cpuMsPerFrame, "ms");
    KitBench::PrintFigure("busy_frame_d3d8_paced_cpu_ms", d3d8Paced.cpuMsPerFrame, "ms");
    // Processor time per frame, Direct3D 9's over Direct3D 8's: above 1,
    // Direct3D 8 costs less.
    KitBench::PrintFigure("busy_frame_d3d8_vs_d3d9",
                          d3d9Paced.cpuMsPerFrame / d3d8Paced.cpuMsPerFrame, "ratio");
  }
}
BENCHMARK(BusyFrameOnEveryDevice)->Iterations(1)->Unit(benchmark::kSecond);

void SpritesOnDirect3D9AndOpenGl(benchmark::State& state) {
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  SetEveryBandDrawn(true);
  std::vector<Result> r;
  for (auto _ : state)
    r = BestOfRounds({CreateD3D9Renderer, kMakeGl}, {kUnpaced, kUnpacedGl},
                     FrameContent{512, DrawSprites});
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  PrintFps("sprites_1000_d3d9_fps", r[0]);
  PrintFps("sprites_1000_llvmpipe_fps", r[1]);
  PrintAgainst("sprites_1000_d3d9_vs_llvmpipe", r[0], r[1]);
}
BENCHMARK(SpritesOnDirect3D9AndOpenGl)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
