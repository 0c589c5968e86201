/*
 * Holds the one process-wide maker through which the resource layer gets particle systems without
 * depending on the particle layer.
 */
#include "resources/IParticleSystem.h"

#include <utility>

namespace Kit {
namespace {

// Built on first call, so registering during static initialisation works.
ParticleSystemMaker& Maker() {
  static ParticleSystemMaker maker;
  return maker;
}

}  // namespace

void SetParticleSystemMaker(ParticleSystemMaker maker) { Maker() = std::move(maker); }

std::shared_ptr<IParticleSystem> MakeParticleSystem() {
  const ParticleSystemMaker& maker = Maker();
  return maker ? maker() : nullptr;
}

}  // namespace Kit
