#pragma once

#include <memory>

#include "particles/hgeParticleSystem.h"

namespace Kit {
class Graphics;
}

namespace HGE {

// The free-standing particle effects of one game screen: up to 100 systems,
// updated every frame, drawn unless their owner draws them, and dropped
// once they have finished. Slots are used from the front without gaps, so
// drawing order is the order of adding.
class hgeParticleManager {
 public:
  static constexpr int kMaxSystems = 100;

  hgeParticleManager() = default;
  hgeParticleManager(const hgeParticleManager&) = delete;
  hgeParticleManager& operator=(const hgeParticleManager&) = delete;
  virtual ~hgeParticleManager() = default;

  // Places and fires ps at (x, y) and keeps it; empty, and ps not kept,
  // when 100 systems are held.
  std::shared_ptr<hgeParticleSystem> AddPS(std::shared_ptr<hgeParticleSystem> ps, float x, float y);
  // A new system of the particle resource id, added as AddPS does; empty
  // for an unknown id or a full manager.
  std::shared_ptr<hgeParticleSystem> SpawnPSByName(const char* id, float x, float y);
  void Update(float dt);
  void Render(Kit::Graphics* g);
  // The draw hook: the second argument is not used.
  virtual void Draw(Kit::Graphics* g, int unused);
  void RemovePS(const std::shared_ptr<hgeParticleSystem>& ps);
  void KillAll();
  // An owner-drawn system is still updated and dropped here, not drawn.
  void SetOwnerDrawn(const std::shared_ptr<hgeParticleSystem>& ps, bool ownerDrawn);

  int GetCount() const { return mCount; }
  const std::shared_ptr<hgeParticleSystem>& GetSystem(int slot) const {
    return mSystems[slot].mSystem;
  }
  bool IsDrawnByManager(int slot) const { return mSystems[slot].mDrawn; }

 private:
  struct Slot {
    std::shared_ptr<hgeParticleSystem> mSystem;
    bool mDrawn = false;
  };

  std::shared_ptr<hgeParticleSystem> Keep(std::shared_ptr<hgeParticleSystem> ps);
  int Find(const std::shared_ptr<hgeParticleSystem>& ps) const;
  void RemoveAt(int slot);

  Slot mSystems[kMaxSystems];
  int mCount = 0;
};

}  // namespace HGE
