/*
 * Splits drawing and placing a particle system between two contents, which work together only when
 * both hold the same system; null is skipped.
 */
#include "animation/TParticleRenderable.h"

#include "particles/hgeParticleSystem.h"

namespace Kit {

TParticleRenderable::~TParticleRenderable() = default;

void TParticleRenderable::Draw(Graphics* g, const KitTransform2D&) {
  if (mSystem) mSystem->Render(g);
}

TParticleUpdatable::~TParticleUpdatable() = default;

void TParticleUpdatable::SetWorldTransform(const KitTransform2D& world) {
  if (mSystem) mSystem->SetTransform(world, !mMoveParticles);
}

}  // namespace Kit
