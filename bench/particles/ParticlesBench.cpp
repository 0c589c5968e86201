// 500 live particles stepped and drawn on the null renderer, the most one
// system holds: the cost of one simulation step plus the batch of image
// instances handed to the renderer. The yardstick is the bare minimum of
// the same work: 500 records moved by one Euler step and written out as
// unrotated instances.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "Renderer/NullImage.h"
#include "Renderer/NullRenderer.h"
#include "Renderer/RenderTypes.h"
#include "app/core/Random.h"
#include "graphics/Graphics.h"
#include "particles/hgeParticleSystem.h"
#include "support/TestRegistry.h"

namespace {

constexpr int kParticles = HGE::hgeParticleSystem::kMaxParticles;
constexpr float kStep = HGE::hgeParticleSystem::kStep;

double SecondsOf(const std::function<void()>& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A full system: every particle born in the first step, none dying while
// the benchmark runs, all forces, four colour stops and spin at work.
HGE::THgeParticleSystemInfo BusyInfo() {
  HGE::THgeParticleSystemInfo info;
  info.nEmission = 1.0e6f;
  info.fLifetime = -1.0f;
  info.fParticleLifeMin = 1.0e6f;
  info.fParticleLifeMax = 2.0e6f;
  info.fSpread = 6.2831855f;
  info.fSpeedMin = 0.1f;
  info.fSpeedMax = 0.5f;
  info.fGravityMin = -0.01f;
  info.fGravityMax = 0.01f;
  info.fRadialAccelMin = -0.01f;
  info.fRadialAccelMax = 0.01f;
  info.fTangentialAccelMin = -0.01f;
  info.fTangentialAccelMax = 0.01f;
  info.fSizeStart = 1.0f;
  info.fSizeEnd = 0.5f;
  info.fSpinEnd = 1.0f;
  info.m_colorsActive = 4;
  info.m_colTimePeriods[0] = 0.3f;
  info.m_colTimePeriods[1] = 0.5f;
  for (HGE::hgeColor& c : info.m_colors) c = {1.0f, 0.5f, 0.25f, 1.0f};
  return info;
}

struct BareParticle {
  float x, y, vx, vy, gravity, size;
  std::uint32_t color;
};

void Particles500Step(benchmark::State& state) {
  KitTest::TestRegistry registry;
  registry.SetRenderer(std::make_shared<Kit::NullRenderer>());
  auto image = std::make_shared<Kit::NullImage>();
  Kit::SeedRandFloat(12345);
  HGE::hgeParticleSystem ps;
  ps.GetInfo() = BusyInfo();
  ps.SetImage(image);
  ps.SetTransform(Kit::KitTransform2D::MakeTranslation(512.0f, 384.0f), false);
  ps.Fire();
  ps.Update(kStep);

  std::vector<BareParticle> bare(kParticles);
  for (int i = 0; i < kParticles; ++i) {
    const HGE::Particle& p = ps.GetParticle(i);
    bare[i] = {p.locationX, p.locationY, p.velocityX, p.velocityY, p.gravity, p.size, 0xFFFFFFFFu};
  }
  std::vector<Kit::ImageInstance> instances(kParticles);

  Kit::Graphics g;
  double ours = 0.0;
  double yardstick = 0.0;
  std::int64_t steps = 0;
  for (auto _ : state) {
    ours += SecondsOf([&] {
      ps.Update(kStep);
      ps.Render(&g);
    });
    yardstick += SecondsOf([&] {
      for (int i = 0; i < kParticles; ++i) {
        BareParticle& b = bare[i];
        b.vy += b.gravity * kStep;
        b.x += b.vx;
        b.y += b.vy;
        Kit::ImageInstance& record = instances[i];
        record.transform.m[0] = record.transform.m[4] = b.size;
        record.transform.m[6] = b.x;
        record.transform.m[7] = b.y;
        record.color = b.color;
      }
      benchmark::DoNotOptimize(instances.data());
    });
    ++steps;
  }

  // The work was done: all 500 still live, each aged by every step run.
  float age = 0.0f;
  for (std::int64_t i = 0; i < steps; ++i) age += kStep;
  bool aged = ps.GetAliveCount() == kParticles;
  for (int i = 0; aged && i < kParticles; ++i) aged = ps.GetParticle(i).age == age;
  if (!aged) {
    state.SkipWithError("the particles were not all stepped");
    return;
  }
  state.counters["figure_particles_vs_bare_loop"] = ours / yardstick;
}
BENCHMARK(Particles500Step)->Name("particles_500_step_us")->Unit(benchmark::kMicrosecond);

}  // namespace
