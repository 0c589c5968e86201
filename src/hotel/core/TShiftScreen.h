#pragma once

#include "app/core/KitVector2.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class IGameHost;
class IMenuHost;
class TGameBase;
class TGameSession;
class TMenuManager;
namespace Kit {
class ClipBase;
class Scene;
}  // namespace Kit

// The shift's reach into the screen that owns it and, through the menu
// library's interfaces, the application behind it; every answer is empty
// once the screen is gone.
class TShiftScreen {
 public:
  explicit TShiftScreen(const std::weak_ptr<TGameBase>& owner) : mOwner(owner) {}

  std::shared_ptr<IMenuHost> Host() const;
  IGameHost* GameHost() const;
  // The application's session: the chosen level and stage, the endless
  // flag, and the retry flag (a retried stage plays no cutscene after it).
  TGameSession* Session() const;
  std::shared_ptr<TMenuManager> Menus() const;
  std::shared_ptr<Kit::Scene> Scene() const;
  std::shared_ptr<Kit::ClipBase> RootChild(const std::string& name) const;
  bool IsEndless() const;
  // The screen is disabled: a panel is up over it.
  bool IsOwnerDisabled() const;
  // "Level_%02d" of the application's current level (the fallback without
  // a session): the play list of play.
  std::string LevelName(int fallbackLevel) const;
  void PlayList(const std::string& name) const;
  void StopAllMusic() const;
  void KillParticles() const;
  // The pointer on the screen's virtual canvas; none without a zoom
  // manager.
  static std::optional<Kit::KitVector2> Pointer();
  // The application's clock in milliseconds; 0 before its services exist.
  static std::uint32_t Milliseconds();

 private:
  const std::weak_ptr<TGameBase>& mOwner;
};
