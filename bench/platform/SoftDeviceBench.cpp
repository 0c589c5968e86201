// Speed of the software Direct3D device on its own (no renderer, no
// window): the fill rate of a full-screen blended, bilinear-filtered layer
// on one thread, for each way a game draws an image (magnified, at its own
// size, minified 2:1 and 4:1, rotated), each also as a ratio against a
// copy of the screen's bytes on one thread in the same run, the magnified
// one also on every thread against a copy on as many; the minified layers
// also against a floor measured the same way: reading just the texel rows
// their filter touches, and copying the screen. And the busy frame (eight
// magnified layers and 300 sprites of 64x64) rasterised only. Every timed
// scene is finished (EndScene draws it) and its picture read back and
// checked: a layer must match the one the scalar path draws, on one thread
// and on all. The layers' texture is noise whose alpha varies from texel
// to texel, so that no case can take a path only a one-colour or
// one-alpha texture would. The blend loop is also timed on its own, on a
// game image's runs of clear, opaque and translucent texels.

#include "BenchFigures.h"
#include "platform/d3d/Direct3D9.h"
#include "platform/d3d/RowWorkers.h"
#include "platform/d3d/SpanSampler.h"
#include "platform/system/EveryBandDrawn.h"
#include "support/PixelProjection.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace Kit;
using KitBench::BestSecondsOf;
using KitBench::PrintFigure;
using KitBench::PrintUnchecked;

constexpr int kW = 1024, kH = 768;
constexpr double kPixels = static_cast<double>(kW) * kH;

struct Vertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
};

// One way of drawing the full-screen layer: a texture of size x size
// texels, drawn on a square of side quad pixels centred on the screen and
// turned by degrees, its texture coordinates running 0..repeat.
struct FillCase {
  const char* name;
  int size;
  float quad;
  float repeat;
  float degrees;
};

const FillCase kFillCases[] = {
    {"magnified", 256, 1024.0f, 1.0f, 0.0f},  // 4:1 across, to the screen's width
    {"1to1", 1024, 1024.0f, 1.0f, 0.0f},
    {"min2", 2048, 1024.0f, 1.0f, 0.0f},
    {"min4", 4096, 1024.0f, 1.0f, 0.0f},
    // A 1:1 scale turned a twelfth of a turn, large enough to cover the
    // screen, the texture wrapped.
    {"rotated", 1024, 1600.0f, 1.5625f, 30.0f},
};

// Noise in every channel, alpha from 0x40 to 0xBF: no texel is opaque
// or clear, and no two neighbours are alike.
uint32_t NoiseTexel(uint32_t i) {
  const uint32_t h = i * 2654435761u;
  return (0x40u + (h >> 25)) << 24 | (h >> 8 & 0xFFFFFFu);
}

struct Scene {
  std::unique_ptr<Direct3D9> d3d{Direct3DCreate9(D3D_SDK_VERSION)};
  std::shared_ptr<Direct3DDevice9> device;
  std::shared_ptr<Direct3DTexture9> texture;
  FillCase layer = kFillCases[0];
  // The texture's texels, as a copy of the same size and layout for the
  // floor's reads.
  std::vector<uint32_t> texels;

  explicit Scene(const FillCase& fill = kFillCases[0]) : layer(fill) {
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = kW;
    p.BackBufferHeight = kH;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.Windowed = 1;
    d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &p, &device);
    KitTest::SetPixelProjection(*device, kW, kH);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    const uint32_t address = fill.repeat > 1.0f ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP;
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, address);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, address);
    const auto size = static_cast<uint32_t>(fill.size);
    device->CreateTexture(size, size, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
    std::vector<uint32_t> noise(static_cast<size_t>(size) * size);
    for (uint32_t i = 0; i < size * size; ++i) noise[i] = NoiseTexel(i);
    UseTexels(std::move(noise));
    device->SetTexture(0, texture);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
  }

  // The texture's texels become these (size x size of them).
  void UseTexels(std::vector<uint32_t> from) {
    texels = std::move(from);
    const auto size = static_cast<uint32_t>(layer.size);
    D3DLOCKED_RECT lr;
    texture->LockRect(0, &lr, nullptr, 0);
    for (uint32_t y = 0; y < size; ++y)
      std::memcpy(static_cast<char*>(lr.pBits) + static_cast<size_t>(y) * lr.Pitch,
                  texels.data() + static_cast<size_t>(y) * size, size * 4u);
    texture->UnlockRect(0);
  }

  void Quad(float x, float y, float w, float h) {
    x -= 0.5f;
    y -= 0.5f;
    const Vertex c[4] = {{x, y, 0, 0xFFFFFFFF, 0, 0},
                         {x + w, y, 0, 0xFFFFFFFF, 1, 0},
                         {x + w, y + h, 0, 0xFFFFFFFF, 1, 1},
                         {x, y + h, 0, 0xFFFFFFFF, 0, 1}};
    const Vertex v[6] = {c[0], c[1], c[3], c[1], c[2], c[3]};
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(Vertex));
  }

  // The case's square, centred and turned; the texture's rows run down the
  // screen, so at its size a texel meets each pixel.
  void CaseQuad() {
    const float turn = layer.degrees * 3.14159265f / 180.0f;
    const float c = std::cos(turn), s = std::sin(turn), half = layer.quad / 2.0f;
    // Unturned, the square's top-left sits at the screen's: texel rows
    // begin on pixel rows.
    const float cx = layer.degrees == 0.0f ? half - 0.5f : kW / 2.0f;
    const float cy = layer.degrees == 0.0f ? half - 0.5f : kH / 2.0f;
    const float r = layer.repeat;
    Vertex v[4];
    const float corners[4][4] = {{-1, -1, 0, 0}, {1, -1, r, 0}, {1, 1, r, r}, {-1, 1, 0, r}};
    for (int k = 0; k < 4; ++k) {
      const float dx = corners[k][0] * half, dy = corners[k][1] * half;
      v[k] = Vertex{cx + dx * c - dy * s, cy + dx * s + dy * c, 0,
                    0xFFFFFFFF,           corners[k][2],        corners[k][3]};
    }
    const Vertex t[6] = {v[0], v[1], v[3], v[1], v[2], v[3]};
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, t, sizeof(Vertex));
  }

  // One full-screen layer of the case, finished; over a grey screen when
  // fresh.
  void Layer(bool fresh = false) {
    device->BeginScene();
    if (fresh) device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF404040, 1.0f, 0);
    CaseQuad();
    device->EndScene();
  }

  void BusyFrame() {
    device->BeginScene();
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    for (int layer = 0; layer < 8; ++layer) Quad(0, 0, kW, kH);
    for (int i = 0; i < 300; ++i)
      Quad(static_cast<float>((i * 97) % 960), static_cast<float>((i * 53) % 704), 64, 64);
    device->EndScene();
  }

  std::vector<uint32_t> Picture() {
    std::shared_ptr<Direct3DSurface9> back, copy;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    device->CreateOffscreenPlainSurface(kW, kH, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr);
    if (device->GetRenderTargetData(back, copy) != D3D_OK) return {};
    return std::vector<uint32_t>(copy->Pixels(), copy->Pixels() + kW * kH);
  }
};

uint64_t Checksum(const std::vector<uint32_t>& px) {
  uint64_t sum = 1469598103934665603ull;
  for (uint32_t p : px) sum = (sum ^ p) * 1099511628211ull;
  return sum;
}

// A layer is right when it matches the scalar path's picture and leaves
// hardly any of the grey beneath unblended.
bool LayerLooksRight(const std::vector<uint32_t>& px, const std::vector<uint32_t>& scalar) {
  if (px.size() != static_cast<size_t>(kW * kH) || px != scalar) return false;
  int grey = 0;
  for (uint32_t p : px) grey += (p & 0xFFFFFF) == 0x404040;
  return grey < kW * kH / 100;
}

// Copies the screen's bytes in as many bands and threads as the device
// uses: the yardstick of the fill rate at one thread count.
double CopySeconds(int repeats) {
  static std::vector<uint32_t> from(kW * kH, 0x01020304u), to(kW * kH);
  RowWorkers& workers = RowWorkers::Get();
  const int bands = workers.ActiveThreadCount() * 16;
  const int rows = (kH + bands - 1) / bands;
  return BestSecondsOf(
      [&] {
        workers.Run(bands, [&](int band) {
          const int y0 = band * rows, y1 = std::min(kH, y0 + rows);
          if (y1 > y0)
            std::memcpy(to.data() + y0 * kW, from.data() + y0 * kW,
                        static_cast<size_t>(y1 - y0) * kW * 4);
        });
        benchmark::DoNotOptimize(to.data());
      },
      repeats);
}

// The least a minified layer must do on one thread: read the texel rows
// its bilinear filter touches (each once, as a cache would keep a row two
// pixel rows share), and read and write the screen's rows as the blend does.
double FloorSeconds(const Scene& scene, int repeats) {
  static std::vector<uint32_t> from(kW * kH, 0x01020304u), to(kW * kH), row;
  const FillCase& fill = scene.layer;
  row.assign(static_cast<size_t>(fill.size), 0);
  const double texelsPerPixel = static_cast<double>(fill.size) / fill.quad;
  return BestSecondsOf(
      [&] {
        int last = -1;
        for (int y = 0; y < kH; ++y) {
          const double v = (y + 0.5) * texelsPerPixel - 0.5;
          const int top = std::clamp(static_cast<int>(std::floor(v)), 0, fill.size - 1);
          const int bottom = std::min(top + 1, fill.size - 1);
          for (int t = std::max(top, last + 1); t <= bottom; ++t)
            std::memcpy(row.data(), scene.texels.data() + static_cast<size_t>(t) * fill.size,
                        row.size() * 4);
          last = bottom;
          const size_t at = static_cast<size_t>(y) * kW;
          std::memcpy(to.data() + at, from.data() + at, kW * 4);
          benchmark::DoNotOptimize(row.data());
          benchmark::DoNotOptimize(to.data());
        }
      },
      repeats);
}

// The picture of one fresh layer drawn on the given path.
std::vector<uint32_t> PictureOnPath(Scene& scene, SimdPath path) {
  const SimdPath widest = WidestSimdPath();
  SetSimdPath(path);
  scene.Layer(true);
  SetSimdPath(widest);
  return scene.Picture();
}

bool Minified(const FillCase& fill) { return fill.degrees == 0.0f && fill.size > fill.quad; }

void FillRate(benchmark::State& state) {
  RowWorkers& workers = RowWorkers::Get();
  const int threads = workers.ThreadCount();
  for (auto _ : state) {
    workers.LimitThreads(1);
    const double singleCopy = CopySeconds(20);
    workers.LimitThreads(0);
    PrintFigure("fill_single_thread_copy_ns_per_pixel", singleCopy / kPixels * 1e9, "ns");
    for (const FillCase& fill : kFillCases) {
      Scene scene(fill);
      const std::string name = std::string("fill_single_thread_ns_per_pixel_") + fill.name;
      const auto scalar = PictureOnPath(scene, SimdPath::Scalar);
      workers.LimitThreads(1);
      scene.Layer();
      const double single = BestSecondsOf([&] { scene.Layer(); }, 20);
      scene.Layer(true);
      const auto singlePicture = scene.Picture();
      workers.LimitThreads(0);
      scene.Layer(true);
      const auto allPicture = scene.Picture();
      if (!LayerLooksRight(singlePicture, scalar) || allPicture != scalar) {
        PrintUnchecked(name.c_str(), "the layer's picture differs from the scalar path's");
        state.SkipWithError("wrong picture");
        return;
      }
      PrintFigure(name.c_str(), single / kPixels * 1e9, "ns");
      PrintFigure((std::string("fill_single_thread_vs_copy_") + fill.name).c_str(),
                  single / singleCopy, "ratio");
      if (Minified(fill)) {
        const double floor = FloorSeconds(scene, 20);
        PrintFigure((std::string("fill_single_thread_floor_vs_copy_") + fill.name).c_str(),
                    floor / singleCopy, "ratio");
        PrintFigure((std::string("fill_single_thread_vs_floor_") + fill.name).c_str(),
                    single / floor, "ratio");
      }
      if (&fill != &kFillCases[0]) continue;
      // The magnified layer against plain copies on every thread.
      scene.Layer();
      const double all = BestSecondsOf([&] { scene.Layer(); }, 50);
      const double allCopy = CopySeconds(50);
      const std::string prefix = "fill_" + std::to_string(threads) + "_threads";
      PrintFigure((prefix + "_ms").c_str(), all * 1e3, "ms");
      PrintFigure((prefix + "_copy_ms").c_str(), allCopy * 1e3, "ms");
      PrintFigure((prefix + "_vs_copy").c_str(), all / allCopy, "ratio");
    }
  }
}
BENCHMARK(FillRate)->Iterations(1)->Unit(benchmark::kMillisecond);

// A game image's texels: runs of clear, opaque and translucent ones, each
// a few to some tens of texels long, as in text, icons and panels.
std::vector<uint32_t> GameImageTexels(int size) {
  std::mt19937 random(21);
  std::vector<uint32_t> texels;
  while (texels.size() < static_cast<size_t>(size) * size) {
    const uint32_t kind = random() % 3, length = 1 + random() % 40;
    for (uint32_t i = 0; i < length; ++i) {
      const uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 0xFF : (random() & 0xFF);
      texels.push_back(alpha << 24 | (static_cast<uint32_t>(random()) & 0xFFFFFF));
    }
  }
  texels.resize(static_cast<size_t>(size) * size);
  return texels;
}

// The blend loop on its own: a game image at its own size, point-sampled,
// so that each row's texels are blended straight from the texture, over
// the screen on one thread, against the same run's single-thread copy. The
// picture must match the scalar path's.
void BlendLoop(benchmark::State& state) {
  RowWorkers& workers = RowWorkers::Get();
  for (auto _ : state) {
    workers.LimitThreads(1);
    const double copy = CopySeconds(20);
    Scene scene(FillCase{"blend", 1024, 1024.0f, 1.0f, 0.0f});
    scene.UseTexels(GameImageTexels(1024));
    scene.device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    scene.device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    const auto scalar = PictureOnPath(scene, SimdPath::Scalar);
    scene.Layer();
    const double single = BestSecondsOf([&] { scene.Layer(); }, 20);
    scene.Layer(true);
    const auto picture = scene.Picture();
    workers.LimitThreads(0);
    if (picture != scalar) {
      PrintUnchecked("blend_loop_single_thread_ns_per_pixel",
                     "the layer's picture differs from the scalar path's");
      state.SkipWithError("wrong picture");
      return;
    }
    PrintFigure("blend_loop_single_thread_ns_per_pixel", single / kPixels * 1e9, "ns");
    PrintFigure("blend_loop_single_thread_vs_copy", single / copy, "ratio");
  }
}
BENCHMARK(BlendLoop)->Iterations(1)->Unit(benchmark::kMillisecond);

void BusyFrameRasterOnly(benchmark::State& state) {
  // The same frame again and again: drawn whole each time, as a busy one
  // must be, not found unchanged band by band.
  SetEveryBandDrawn(true);
  Scene scene;
  scene.BusyFrame();
  const uint64_t first = Checksum(scene.Picture());
  for (auto _ : state) scene.BusyFrame();
  const auto last = scene.Picture();
  // Every frame draws the same picture: the last one must match the first
  // and must not be black where the layers lie.
  if (last.empty() || Checksum(last) != first || (last[kW * 400 + 500] & 0xFFFFFF) == 0) {
    PrintUnchecked("busy_frame_raster_only_ms", "the frame's picture is wrong");
    state.SkipWithError("wrong picture");
    return;
  }
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// The rows are drawn on several threads: frames are counted per second of
// wall-clock time, not of the calling thread's processor time.
BENCHMARK(BusyFrameRasterOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

}  // namespace
