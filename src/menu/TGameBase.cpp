/*
 * Gives a game screen its own particles, clock and Escape key. Load creates the particle manager,
 * UpdateF advances it together with the clock, and Draw only requests the overlay pass in which
 * DrawOverlay renders it. SpawnParticles hands effects to that manager, while FireParticles starts
 * the system a clip already holds.
 */
#include "menu/TGameBase.h"

#include "menu/TMenuManager.h"
#include "animation/TParticleControler.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "particles/hgeParticleManager.h"
#include "particles/hgeParticleSystem.h"
#include "profile/TProfileManager.h"
#include "resources/ResourceManager.h"
#include "app/core/System.h"

#include <utility>

namespace {

constexpr int kEscape = 27;

// Empty for a missing clip or for content that is not a particle controller, so callers need a
// single test.
std::shared_ptr<HGE::hgeParticleSystem> SystemOf(const std::shared_ptr<Kit::ClipBase>& clip) {
  const auto controller =
      clip ? std::dynamic_pointer_cast<Kit::TParticleControler>(clip->GetContent()) : nullptr;
  return controller ? controller->GetParticleSystem() : nullptr;
}

}  // namespace

TGameBase::~TGameBase() {
  // Leaving a game screen always writes the player's profile.
  if (const std::shared_ptr<IMenuHost> app = GetApplication()) {
    // Destructors of derived screens have already run by now, so what they wrote to the profile is
    // part of this save.
    if (const std::shared_ptr<TProfileManager> profiles = app->GetProfileManager()) {
      profiles->SaveCurrentProfile();
    }
  }
}

void TGameBase::Init(const std::shared_ptr<TMenuBase>& self, const std::shared_ptr<IMenuHost>& app,
                     const std::string& xmlPath, Recreate recreate) {
  TMenuGame::Init(self, app, xmlPath, std::move(recreate));
  // The clock starts at zero with each Init, not with Load.
  mGameTime = 0.0f;
}

void TGameBase::Load() {
  TMenuGame::Load();
  mParticleManager = std::make_shared<HGE::hgeParticleManager>();
  // In place before the level file is read, so its particle elements join
  // this screen's manager.
  if (const std::shared_ptr<Kit::Scene> scene = GetScene()) {
    scene->SetParticleManager(mParticleManager);
  }
}

void TGameBase::UpdateF(const float seconds) {
  TMenuGame::UpdateF(seconds);
  if (mParticleManager) mParticleManager->Update(seconds);
  MarkDirty();
  mGameTime += seconds;
}

void TGameBase::Draw(Kit::Graphics& g) {
  TMenuGame::Draw(g);
  // The particles come after the whole screen pass, over the buttons too.
  DeferOverlay(0);
}

void TGameBase::DrawOverlay(Kit::Graphics& g) {
  TMenuGame::DrawOverlay(g);
  if (mParticleManager) mParticleManager->Render(&g);
}

void TGameBase::OnKeyDown(const int key) {
  // Other keys end here and are not passed on to the base class.
  if (key != kEscape) return;
  const std::shared_ptr<IMenuHost> app = GetApplication();
  const std::shared_ptr<TMenuManager> menus = app ? app->GetMenuManager() : nullptr;
  if (menus && menus->mbKeysEnabled) menus->ShowMenu(EMenuId::ID_IN_GAME, {});
}

void TGameBase::PlaySound(const std::string& soundId) {
  if (const std::shared_ptr<IMenuHost> app = GetApplication()) app->PlayMenuSound(soundId);
}

void TGameBase::FireParticles(const std::shared_ptr<Kit::Scene>& scene, const std::string& path) {
  if (!scene) return;
  // A path that leads to no particle clip is ignored.
  if (const auto system = SystemOf(scene->GetClip(path))) system->Fire();
}

void TGameBase::FireParticles(const std::string& path) { FireParticles(GetScene(), path); }

void TGameBase::SpawnParticles(const std::shared_ptr<Kit::Scene>& scene, const std::string& name,
                               const float x, const float y) {
  // A scene is required even for an effect that would come from the resources.
  if (!scene || !mParticleManager) return;
  // The name is tried as a child of the root, then as a scene path, and only then as a resource;
  // the first system found is used. A clip in the scene therefore takes precedence over a resource
  // of the same name.
  std::shared_ptr<HGE::hgeParticleSystem> system =
      scene->mRoot ? SystemOf(scene->mRoot->FindChild(name)) : nullptr;
  if (!system) system = SystemOf(scene->GetClip(name));
  if (!system) {
    if (const auto resources = Kit::System::GetResourceManager()) {
      system = HGE::AsParticleSystem(resources->CreateParticleSystem(name));
    }
  }
  // A name that matches nothing spawns nothing and reports no error.
  if (system) mParticleManager->AddPS(system, x, y);
}

void TGameBase::SpawnParticles(const std::string& name, const float x, const float y) {
  SpawnParticles(GetScene(), name, x, y);
}
