#pragma once

#include <memory>

#include "clip/transform/TClipContent.h"

namespace HGE {
class hgeParticleSystem;
}

namespace Kit {

// Thin variants of the particle controller that only saved scenes made:
// one that draws its system and one that places it. Neither copies.
class TParticleRenderable : public TRenderable {
 public:
  TParticleRenderable(std::shared_ptr<HGE::hgeParticleSystem> system, bool moveParticles)
      : mSystem(std::move(system)), mMoveParticles(moveParticles) {}
  ~TParticleRenderable() override;

  TClipContent* Clone() override { return nullptr; }
  // Draws with the transform the system was last given.
  void Draw(Graphics* g, const KitTransform2D& world) override;

 private:
  std::shared_ptr<HGE::hgeParticleSystem> mSystem;
  bool mMoveParticles;
};

class TParticleUpdatable : public TUpdatable {
 public:
  TParticleUpdatable(std::shared_ptr<HGE::hgeParticleSystem> system, bool moveParticles)
      : mSystem(std::move(system)), mMoveParticles(moveParticles) {}
  ~TParticleUpdatable() override;

  TClipContent* Clone() override { return nullptr; }
  // Live particles follow only with move-particles set.
  void SetWorldTransform(const KitTransform2D& world) override;

 private:
  std::shared_ptr<HGE::hgeParticleSystem> mSystem;
  bool mMoveParticles;
};

}  // namespace Kit
