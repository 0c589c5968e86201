#pragma once

#include "menu/TMenuGame.h"

#include <memory>
#include <string>

namespace HGE {
class hgeParticleManager;
class hgeParticleSystem;
}  // namespace HGE

// A game screen: a particle manager of its own whose effects are drawn over
// the whole screen, the game time, Escape for the in-game menu, and a
// profile save when the screen goes.
class TGameBase : public TMenuGame {
 public:
  ~TGameBase() override;

  void UpdateF(float seconds) override;
  void Draw(Kit::Graphics& g) override;
  void DrawOverlay(Kit::Graphics& g) override;
  using Kit::Widget::DrawOverlay;
  void Init(const std::shared_ptr<TMenuBase>& self, const std::shared_ptr<IMenuHost>& app,
            const std::string& xmlPath, Recreate recreate) override;
  void Load() override;
  void OnKeyDown(int key) override;

  virtual void PlaySound(const std::string& soundId);
  virtual void FireParticles(const std::shared_ptr<Kit::Scene>& scene, const std::string& path);
  virtual void FireParticles(const std::string& path);
  virtual void SpawnParticles(const std::shared_ptr<Kit::Scene>& scene, const std::string& name,
                              float x, float y);
  virtual void SpawnParticles(const std::shared_ptr<Kit::Scene>& scene, const std::string& name,
                              const Kit::KitVector2& point) {
    SpawnParticles(scene, name, point.x, point.y);
  }
  virtual void SpawnParticles(const std::string& name, float x, float y);
  virtual void SpawnParticles(const std::string& name, const Kit::KitVector2& point) {
    SpawnParticles(name, point.x, point.y);
  }

  float GetGameTime() const { return mGameTime; }
  const std::shared_ptr<HGE::hgeParticleManager>& GetParticleManager() const {
    return mParticleManager;
  }

 protected:
  std::string mLevelName;
  float mGameTime = 0.0f;
  std::shared_ptr<HGE::hgeParticleManager> mParticleManager;
};
