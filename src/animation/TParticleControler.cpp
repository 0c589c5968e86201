/*
 * Passes a clip's draw, tint, update and placement calls on to one shared particle system, and
 * each call does nothing when the pointer is null. Position arrives through SetWorldTransform
 * alone, so Draw ignores the transform it is handed.
 */
#include "animation/TParticleControler.h"

#include "particles/hgeParticleSystem.h"
#include "app/core/Color.h"

#include <utility>

namespace Kit {

TParticleControler::TParticleControler(std::shared_ptr<HGE::hgeParticleSystem> system,
                                       const bool moveParticles)
    : mSystem(std::move(system)), mMoveParticles(moveParticles) {}

TParticleControler::~TParticleControler() = default;

TClipContent* TParticleControler::Clone() {
  // A controller without a system clones to another without one.
  auto copy = mSystem ? std::make_shared<HGE::hgeParticleSystem>(mSystem.get()) : nullptr;
  return new TParticleControler(std::move(copy), mMoveParticles);
}

void TParticleControler::Draw(Graphics* g, const KitTransform2D&) {
  if (mSystem) mSystem->Render(g);
}

void TParticleControler::SetInheritedColor(const Color& color) {
  if (mSystem) mSystem->SetBaseColorRGBA(color.mRed, color.mGreen, color.mBlue, color.mAlpha);
}

void TParticleControler::Update(const float dt) {
  if (mSystem) mSystem->Update(dt);
}

void TParticleControler::SetWorldTransform(const KitTransform2D& world) {
  // The flag is inverted on the way in: with mMoveParticles true the system receives false.
  if (mSystem) mSystem->SetTransform(world, !mMoveParticles);
}

}  // namespace Kit
