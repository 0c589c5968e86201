/*
 * Keeps running particle systems in the first mCount slots of a fixed array. Both ways of adding
 * check the limit, fire the system through MoveTo and hand it to Keep. Update then steps the
 * systems and drops finished ones, and Render draws those flagged as drawn. Single removals go
 * through RemoveAt, which closes the gap so that the loops never meet an empty slot.
 */
#include "particles/hgeParticleManager.h"

#include "app/core/System.h"
#include "resources/ResourceManager.h"

#include <utility>

namespace HGE {

namespace {

// Finished: stopped with no live particles, and neither infinite nor
// paused, which keep a system until it is removed.
bool IsFinished(const hgeParticleSystem& ps) {
  // The exact comparison works because kAgeStopped is assigned, never reached by adding time.
  return ps.GetAge() == hgeParticleSystem::kAgeStopped && ps.GetAliveCount() == 0 &&
         !ps.IsInfinite() && !ps.IsPaused();
}

}  // namespace

std::shared_ptr<hgeParticleSystem> hgeParticleManager::AddPS(std::shared_ptr<hgeParticleSystem> ps,
                                                             float x, float y) {
  if (mCount >= kMaxSystems || !ps) return {};
  // Firing comes before keeping: a system still at kAgeStopped without particles could be dropped
  // by the next Update.
  ps->MoveTo(x, y, 0.0f);
  return Keep(std::move(ps));
}

std::shared_ptr<hgeParticleSystem> hgeParticleManager::SpawnPSByName(const char* id, float x,
                                                                     float y) {
  if (mCount >= kMaxSystems || !id) return {};
  const std::shared_ptr<Kit::ResourceManager> resources = Kit::System::GetResourceManager();
  if (!resources) return {};
  std::shared_ptr<hgeParticleSystem> ps;
  try {
    ps = AsParticleSystem(resources->GetParticleThrow(id));
  } catch (...) {
    // An unknown id is the caller's to live with: no effect.
    return {};
  }
  if (!ps) return {};
  ps->MoveTo(x, y, 0.0f);
  return Keep(std::move(ps));
}

std::shared_ptr<hgeParticleSystem> hgeParticleManager::Keep(std::shared_ptr<hgeParticleSystem> ps) {
  // The callers have already checked mCount against kMaxSystems; nothing here does.
  Slot& slot = mSystems[mCount++];
  slot.mSystem = std::move(ps);
  slot.mDrawn = true;
  return slot.mSystem;
}

// A dropped system's slot is taken by the next, which is examined in the
// same pass.
void hgeParticleManager::Update(float dt) {
  int i = 0;
  while (i < mCount) {
    hgeParticleSystem& ps = *mSystems[i].mSystem;
    ps.Update(dt);
    if (IsFinished(ps)) {
      // The slot may have held the last owner, so ps must not be used after this.
      RemoveAt(i);
    } else {
      ++i;
    }
  }
}

void hgeParticleManager::Render(Kit::Graphics* g) {
  for (int i = 0; i < mCount; ++i) {
    if (mSystems[i].mDrawn) mSystems[i].mSystem->Render(g);
  }
}

void hgeParticleManager::Draw(Kit::Graphics* g, int) { Render(g); }

void hgeParticleManager::RemovePS(const std::shared_ptr<hgeParticleSystem>& ps) {
  const int slot = Find(ps);
  if (slot >= 0) RemoveAt(slot);
}

void hgeParticleManager::KillAll() {
  for (int i = 0; i < mCount; ++i) mSystems[i] = Slot();
  mCount = 0;
}

void hgeParticleManager::SetOwnerDrawn(const std::shared_ptr<hgeParticleSystem>& ps,
                                       bool ownerDrawn) {
  const int slot = Find(ps);
  if (slot >= 0) mSystems[slot].mDrawn = !ownerDrawn;
}

int hgeParticleManager::Find(const std::shared_ptr<hgeParticleSystem>& ps) const {
  for (int i = 0; i < mCount; ++i) {
    if (mSystems[i].mSystem == ps) return i;
  }
  return -1;
}

void hgeParticleManager::RemoveAt(int slot) {
  // With four systems, removing slot 1 moves slots 2 and 3 down, drawn flags included, and then
  // resets slot 3. For the last slot the loop does nothing and the reset alone lets the system go.
  for (int i = slot; i + 1 < mCount; ++i) mSystems[i] = std::move(mSystems[i + 1]);
  mSystems[--mCount] = Slot();
}

}  // namespace HGE
