#pragma once
// A plain model of one step of live particles, written from the rules of
// the step alone and kept apart from the system's own code: one record per
// particle, each aged, let die or moved in turn, the inverse square root in
// extended precision, each colour segment found again from the colour
// periods at every step. Births are left out: a system appends them after
// the survivors, so the model's particles are the system's first ones.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "particles/hgeParticleSystem.h"

namespace KitTest {

inline float ReferenceInvSqrt(float x) {
  std::int32_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  const std::uint32_t wrapped = 0x5F3759DFu - static_cast<std::uint32_t>(bits >> 1);
  float guess = 0.0f;
  std::memcpy(&guess, &wrapped, sizeof guess);
  const long double y = guess;
  return static_cast<float>(y * (1.5L - static_cast<long double>(x) * 0.4999f * y * y));
}

inline void ReferenceMove(HGE::Particle& p, const HGE::THgeParticleSystemInfo& info, float dt) {
  float nx = p.locationX - info.LocationX();
  float ny = p.locationY - info.LocationY();
  const float inverse = ReferenceInvSqrt(nx * nx + ny * ny);
  nx *= inverse;
  ny *= inverse;
  p.velocityX += (nx * p.radialAccel + -ny * p.tangentialAccel) * dt;
  p.velocityY += (ny * p.radialAccel + nx * p.tangentialAccel) * dt;
  p.velocityY += p.gravity * dt;
  p.locationX += p.velocityX;
  p.locationY += p.velocityY;
  p.spin += p.spinDelta * dt;
  p.size += p.sizeDelta * dt;
  const int last = info.m_colorsActive - 2;
  float start = 0.0f;
  int segment = last;
  for (int k = 0; k < last; ++k) {
    const float next = start + (p.terminalAge - start) * info.m_colTimePeriods[k];
    if (p.age <= next) {
      segment = k;
      break;
    }
    start = next;
  }
  const float t = p.age - start;
  const HGE::hgeColor& from = p.segmentStart[segment];
  const HGE::hgeColor& delta = p.segmentDelta[segment];
  p.color = {from.r + delta.r * t, from.g + delta.g * t, from.b + delta.b * t,
             from.a + delta.a * t};
}

// One step of the particles; the last particle takes a dead one's place.
inline void ReferenceStep(std::vector<HGE::Particle>& particles,
                          const HGE::THgeParticleSystemInfo& info, float dt) {
  std::size_t i = 0;
  std::size_t alive = particles.size();
  while (i < alive) {
    HGE::Particle& p = particles[i];
    p.age += dt;
    if (p.age < p.terminalAge) {
      ReferenceMove(p, info, dt);
      ++i;
      continue;
    }
    --alive;
    if (i != alive) p = particles[alive];
  }
  particles.resize(alive);
}

inline std::vector<HGE::Particle> LiveParticles(const HGE::hgeParticleSystem& system) {
  std::vector<HGE::Particle> out;
  for (int i = 0; i < system.GetAliveCount(); ++i) out.push_back(system.GetParticle(i));
  return out;
}

inline bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Empty when the system's first particles hold exactly the values of
// expected (bit for bit); otherwise what differs first.
inline std::string FirstDifference(const HGE::hgeParticleSystem& system,
                                   const std::vector<HGE::Particle>& expected) {
  if (system.GetAliveCount() < static_cast<int>(expected.size()))
    return "only " + std::to_string(system.GetAliveCount()) + " particles live";
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const HGE::Particle got = system.GetParticle(static_cast<int>(i));
    const HGE::Particle& want = expected[i];
    const struct {
      const char* name;
      float got, want;
    } values[] = {
        {"locationX", got.locationX, want.locationX},
        {"locationY", got.locationY, want.locationY},
        {"velocityX", got.velocityX, want.velocityX},
        {"velocityY", got.velocityY, want.velocityY},
        {"spin", got.spin, want.spin},
        {"size", got.size, want.size},
        {"age", got.age, want.age},
        {"terminalAge", got.terminalAge, want.terminalAge},
        {"color.r", got.color.r, want.color.r},
        {"color.g", got.color.g, want.color.g},
        {"color.b", got.color.b, want.color.b},
        {"color.a", got.color.a, want.color.a},
    };
    for (const auto& v : values) {
      if (!SameBits(v.got, v.want))
        return "particle " + std::to_string(i) + " " + v.name + ": " + std::to_string(v.got) +
               " instead of " + std::to_string(v.want);
    }
  }
  return {};
}

}  // namespace KitTest
