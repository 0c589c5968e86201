/*
 * Resolves each request from scratch: the weak owner is locked, then asked for its scene or its
 * application, and the application for its session and menus. Nothing is kept between calls, so a
 * caller has to test each pointer it gets. Music, pointer and clock come from Kit::System instead
 * and need no owner. The owner is held by reference, so the weak pointer passed in has to outlive
 * this object.
 */
#include "hotel/core/TShiftScreen.h"

#include "app/core/IZoomManager.h"
#include "app/core/OSServices.h"
#include "app/core/System.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "menu/IGameHost.h"
#include "menu/IMenuHost.h"
#include "menu/TGameBase.h"
#include "menu/TGameSession.h"
#include "particles/hgeParticleManager.h"
#include "profile/TGameProfile.h"
#include "sound/music/MusicInterface.h"

std::shared_ptr<IMenuHost> TShiftScreen::Host() const {
  const std::shared_ptr<TGameBase> owner = mOwner.lock();
  return owner ? owner->GetApplication() : nullptr;
}

// Null also when the application does not implement IGameHost. The pointer owns nothing, as the
// shared one ends with this line, so it is for use at once and not for keeping.
IGameHost* TShiftScreen::GameHost() const { return dynamic_cast<IGameHost*>(Host().get()); }

TGameSession* TShiftScreen::Session() const {
  const std::shared_ptr<IMenuHost> host = Host();
  return host ? &host->GetSession() : nullptr;
}

std::shared_ptr<TMenuManager> TShiftScreen::Menus() const {
  const std::shared_ptr<IMenuHost> host = Host();
  return host ? host->GetMenuManager() : nullptr;
}

std::shared_ptr<Kit::Scene> TShiftScreen::Scene() const {
  const std::shared_ptr<TGameBase> owner = mOwner.lock();
  return owner ? owner->GetScene() : nullptr;
}

std::shared_ptr<Kit::ClipBase> TShiftScreen::RootChild(const std::string& name) const {
  const std::shared_ptr<Kit::Scene> scene = Scene();
  return scene && scene->mRoot ? scene->mRoot->FindChild(name) : nullptr;
}

bool TShiftScreen::IsEndless() const {
  const TGameSession* session = Session();
  // No session counts as an ordinary stage, not an endless one.
  return session && session->IsEndless();
}

bool TShiftScreen::IsOwnerDisabled() const {
  const std::shared_ptr<TGameBase> owner = mOwner.lock();
  // A screen that is gone counts as not disabled.
  return owner && owner->mDisabled;
}

std::string TShiftScreen::LevelName(const int fallbackLevel) const {
  const TGameSession* session = Session();
  return TGameProfile::LevelName(session ? session->GetLevel() : fallbackLevel);
}

void TShiftScreen::PlayList(const std::string& name) const {
  if (const auto music = Kit::System::GetMusicInterface()) music->SelectPlaylist(name);
}

void TShiftScreen::StopAllMusic() const {
  if (const auto music = Kit::System::GetMusicInterface()) music->StopAllMusic();
}

std::optional<Kit::KitVector2> TShiftScreen::Pointer() {
  const std::shared_ptr<Kit::IZoomManager> zoom = Kit::System::GetZoomManager();
  // An empty result keeps a missing manager apart from a real position at 0, 0.
  if (!zoom) return std::nullopt;
  return zoom->GetMousePos();
}

std::uint32_t TShiftScreen::Milliseconds() {
  const auto services = Kit::System::GetServices();
  return services ? services->GetMilliseconds() : 0;
}

void TShiftScreen::KillParticles() const {
  if (const std::shared_ptr<Kit::Scene> scene = Scene()) {
    if (scene->mParticleManager) scene->mParticleManager->KillAll();
  }
}
