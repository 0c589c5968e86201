// Speed of the software Direct3D device: the fill rate of a full-screen
// blended, bilinear-filtered textured quad against a memcpy of the same
// 3 MB, and a busy frame of eight full-screen layers and 300 sprites.

#include "platform/d3d/Direct3D9.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace Kit;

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
    p.BackBufferWidth = 1024;
    p.BackBufferHeight = 768;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.Windowed = 1;
    d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &p, &device);
    D3DMATRIX m{};
    m.m[0] = 2.0f / 1024;
    m.m[5] = -2.0f / 768;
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
};

double SecondsOf(const std::function<void()>& f, int repeats) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < repeats; ++i) f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeats;
}

void FillRate(benchmark::State& state) {
  Scene scene;
  std::vector<uint8_t> from(1024 * 768 * 4, 1), to(1024 * 768 * 4);
  double fillSeconds = 0, copySeconds = 0;
  for (auto _ : state) {
    fillSeconds += SecondsOf(
        [&] {
          scene.device->BeginScene();
          scene.Quad(0, 0, 1024, 768);
          scene.device->EndScene();
        },
        1);
    copySeconds += SecondsOf(
        [&] {
          std::memcpy(to.data(), from.data(), from.size());
          benchmark::DoNotOptimize(to.data());
        },
        1);
  }
  state.counters["figure_fill_time_vs_memcpy"] = fillSeconds / copySeconds;
}
BENCHMARK(FillRate)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BusyFrame(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    scene.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    scene.device->BeginScene();
    for (int layer = 0; layer < 8; ++layer) scene.Quad(0, 0, 1024, 768);
    for (int i = 0; i < 300; ++i)
      scene.Quad(static_cast<float>((i * 97) % 960), static_cast<float>((i * 53) % 704), 64, 64);
    scene.device->EndScene();
    scene.device->Present(nullptr, nullptr, nullptr, nullptr);
  }
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// The rows are drawn on several threads: frames are counted per second of
// wall-clock time, not of the calling thread's processor time.
BENCHMARK(BusyFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

}  // namespace
