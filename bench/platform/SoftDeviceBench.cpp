// Speed of the software Direct3D device on its own (no renderer, no
// window): the fill rate of a full-screen blended, bilinear-filtered layer
// on one thread and on every thread, each against a copy of the same bytes
// on as many threads, and the busy frame (eight such layers and 300 sprites
// of 64x64) rasterised only. Every timed scene is finished (EndScene draws
// it) and its picture read back and checked.

#include "BenchFigures.h"
#include "platform/d3d/Direct3D9.h"
#include "platform/d3d/RowWorkers.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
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

struct Scene {
  std::unique_ptr<Direct3D9> d3d{Direct3DCreate9(D3D_SDK_VERSION)};
  std::shared_ptr<Direct3DDevice9> device;
  std::shared_ptr<Direct3DTexture9> texture;

  Scene() {
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = kW;
    p.BackBufferHeight = kH;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.Windowed = 1;
    d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &p, &device);
    D3DMATRIX m{};
    m.m[0] = 2.0f / kW;
    m.m[5] = -2.0f / kH;
    m.m[10] = -1.0f;
    m.m[12] = -1.0f;
    m.m[13] = 1.0f;
    m.m[15] = 1.0f;
    device->SetTransform(D3DTS_PROJECTION, &m);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    device->CreateTexture(256, 256, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
    D3DLOCKED_RECT lr;
    texture->LockRect(0, &lr, nullptr, 0);
    auto* px = static_cast<uint32_t*>(lr.pBits);
    for (int i = 0; i < 256 * 256; ++i)
      px[i] = 0x80000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    texture->UnlockRect(0);
    device->SetTexture(0, texture);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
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

  // One full-screen layer, finished; over a grey screen when fresh.
  void Layer(bool fresh = false) {
    device->BeginScene();
    if (fresh) device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF404040, 1.0f, 0);
    Quad(0, 0, kW, kH);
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

// A layer is right when the first texel, blended half over the grey, shows
// at the top-left pixel, and something other than grey shows everywhere.
bool LayerLooksRight(const std::vector<uint32_t>& px) {
  if (px.size() != static_cast<size_t>(kW * kH)) return false;
  const uint32_t first = 0u;  // texel 0 has colour 0 and alpha 0x80
  const auto half = [](uint32_t t, uint32_t d, int shift) {
    const uint32_t s = (t >> shift) & 0xFF, b = (d >> shift) & 0xFF;
    const uint32_t x = s * 128 + b * 127 + 128;
    return (x + (x >> 8)) >> 8;
  };
  const uint32_t want =
      half(first, 0x404040, 0) | half(first, 0x404040, 8) << 8 | half(first, 0x404040, 16) << 16;
  if ((px[0] & 0xFFFFFF) != want) return false;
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

void FillRate(benchmark::State& state) {
  RowWorkers& workers = RowWorkers::Get();
  const int threads = workers.ThreadCount();
  Scene scene;
  for (auto _ : state) {
    workers.LimitThreads(1);
    scene.Layer();
    const double single = BestSecondsOf([&] { scene.Layer(); }, 20);
    scene.Layer(true);
    const auto singlePicture = scene.Picture();
    const double singleCopy = CopySeconds(20);
    workers.LimitThreads(0);
    scene.Layer();
    const double all = BestSecondsOf([&] { scene.Layer(); }, 50);
    scene.Layer(true);
    const auto allPicture = scene.Picture();
    const double allCopy = CopySeconds(50);
    if (!LayerLooksRight(singlePicture) || Checksum(singlePicture) != Checksum(allPicture)) {
      PrintUnchecked("fill_single_thread_ns_per_pixel", "the layer's picture is wrong");
      state.SkipWithError("wrong picture");
      return;
    }
    PrintFigure("fill_single_thread_ns_per_pixel", single / kPixels * 1e9, "ns");
    PrintFigure("fill_single_thread_copy_ns_per_pixel", singleCopy / kPixels * 1e9, "ns");
    PrintFigure("fill_single_thread_vs_copy", single / singleCopy, "ratio");
    const std::string prefix = "fill_" + std::to_string(threads) + "_threads";
    PrintFigure((prefix + "_ms").c_str(), all * 1e3, "ms");
    PrintFigure((prefix + "_copy_ms").c_str(), allCopy * 1e3, "ms");
    PrintFigure((prefix + "_vs_copy").c_str(), all / allCopy, "ratio");
  }
}
BENCHMARK(FillRate)->Iterations(1)->Unit(benchmark::kMillisecond);

void BusyFrameRasterOnly(benchmark::State& state) {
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
