#pragma once

#include <memory>

#include "clip/transform/TClipContent.h"

namespace HGE {
class hgeParticleSystem;
}

namespace Kit {

// Keeps a particle system in step with the clip that holds it: updated and
// drawn with the clip, placed by the clip's world transform, tinted by the
// colour the clip hands down. With move-particles set the live particles
// follow the clip; without it they stay where they were emitted and leave
// a trail.
class TParticleControler : public TUpdatable {
 public:
  TParticleControler(std::shared_ptr<HGE::hgeParticleSystem> system, bool moveParticles);
  ~TParticleControler() override;

  // A controller of its own system, which starts from a copy of this one's
  // state and live particles.
  TClipContent* Clone() override;
  void Draw(Graphics* g, const KitTransform2D& world) override;
  void SetInheritedColor(const Color& color) override;
  void Update(float dt) override;
  void SetWorldTransform(const KitTransform2D& world) override;

  const std::shared_ptr<HGE::hgeParticleSystem>& GetParticleSystem() const { return mSystem; }
  void SetMoveParticles(bool move) { mMoveParticles = move; }
  bool GetMoveParticles() const { return mMoveParticles; }

 private:
  std::shared_ptr<HGE::hgeParticleSystem> mSystem;
  bool mMoveParticles;
};

}  // namespace Kit
