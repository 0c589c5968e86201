// 500 live particles stepped and drawn on the null renderer, the most one
// system holds: the cost of one simulation step plus the batch of image
// instances handed to the renderer, and each of the two alone. The
// yardstick is the bare minimum of the same work: 500 records moved by one
// Euler step and written out as unrotated instances, timed apart. Before
// the timing, one step of the system is checked value for value against a
// plain model of the step, as the optimised build computes it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "Renderer/NullImage.h"
#include "Renderer/NullRenderer.h"
#include "Renderer/RenderTypes.h"
#include "app/core/Random.h"
#include "graphics/Graphics.h"
#include "particles/hgeParticleSystem.h"
#include "particles/ParticleReference.h"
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
  std::vector<HGE::Particle> expected = KitTest::LiveParticles(ps);
  KitTest::ReferenceStep(expected, ps.GetInfo(), kStep);
  ps.Update(kStep);
  const std::string difference = KitTest::FirstDifference(ps, expected);
  if (!difference.empty()) {
    state.SkipWithError(("the step differs from the plain model: " + difference).c_str());
    return;
  }
  const float startAge = ps.GetParticle(0).age;

  // Steps are timed in batches and the best batch counts, the one the
  // other work of a shared machine disturbed least; the update and the
  // drawing are also timed apart.
  constexpr int kBatch = 50;
  const auto bestPerStep = [](double& best, double seconds) {
    best = std::min(best, seconds / kBatch);
  };
  double ours = 1e30, update = 1e30, render = 1e30, yardstick = 1e30;
  std::int64_t steps = 0;
  for (auto _ : state) {
    bestPerStep(ours, SecondsOf([&] {
                  for (int n = 0; n < kBatch; ++n) {
                    ps.Update(kStep);
                    ps.Render(&g);
                  }
                }));
    bestPerStep(update, SecondsOf([&] {
                  for (int n = 0; n < kBatch; ++n) ps.Update(kStep);
                }));
    bestPerStep(render, SecondsOf([&] {
                  for (int n = 0; n < kBatch; ++n) ps.Render(&g);
                }));
    bestPerStep(yardstick, SecondsOf([&] {
                  for (int n = 0; n < kBatch; ++n) {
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
                  }
                }));
    steps += 2 * kBatch;
  }

  // The work was done: all 500 still live, each aged by every step run.
  float age = startAge;
  for (std::int64_t i = 0; i < steps; ++i) age += kStep;
  bool aged = ps.GetAliveCount() == kParticles;
  for (int i = 0; aged && i < kParticles; ++i) aged = ps.GetParticle(i).age == age;
  if (!aged) {
    state.SkipWithError("the particles were not all stepped");
    KitBench::PrintUnchecked("particles_500_step_us", "the particles were not all stepped");
    return;
  }
  KitBench::PrintFigure("particles_500_step_us", ours * 1e6, "us");
  KitBench::PrintFigure("particles_500_update_us", update * 1e6, "us");
  KitBench::PrintFigure("particles_500_render_us", render * 1e6, "us");
  state.counters["figure_particles_vs_bare_loop"] = ours / yardstick;
}
BENCHMARK(Particles500Step)->Unit(benchmark::kMicrosecond)->Iterations(400);

}  // namespace
