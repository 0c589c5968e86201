/*
 * Gives uninvited characters their common setup and mouse hover, and sets up the servant, who is a
 * plain character. Both look up their configuration by name in the game's configuration tree: the
 * intruder by its clip's name, the servant by a fixed one. For an intruder, Update moves it first
 * and tests the mouse afterwards, so the hover matches the position of the current frame.
 */
#include "hotel/characters/THotelIntruder.h"

#include "hotel/core/IGame.h"
#include "hotel/core/config/TConfig.h"
#include "hotel/core/config/THotelConfigs.h"

#include "app/core/IZoomManager.h"
#include "app/core/System.h"
#include "clip/ClipBase.h"
#include "menu/ClipAnimationHelpers.h"

#include <cmath>

namespace {

// Null when the game is gone, has no configuration or knows no such name.
std::shared_ptr<TCharacterConfig> CharacterConfigNamed(const std::weak_ptr<IGame>& game,
                                                       const std::string& name) {
  const std::shared_ptr<IGame> owner = game.lock();
  const std::shared_ptr<TConfig> config = owner ? owner->GetConfig() : nullptr;
  return config ? config->FindCharacterConfig(name) : nullptr;
}

}  // namespace

bool THotelIntruder::Init(const std::weak_ptr<TCharacter>& self, const std::weak_ptr<IGame>& game,
                          const ClipPtr& clip, const std::shared_ptr<TCharacterConfig>& config) {
  std::shared_ptr<TCharacterConfig> own = config;
  // A configuration passed in wins over the lookup. The cast turns one of another kind into null,
  // and the base Init then receives null.
  if (!own && clip)
    own = std::dynamic_pointer_cast<THotelIntruderConfig>(
        CharacterConfigNamed(game, clip->GetName()));
  if (!TCharacter::Init(self, game, clip, own)) return false;
  mbHovered = false;
  // Comes before the hit clip is chosen, because GetAnimationClip must yield the idle picture.
  SetAction(ECharacterAction::Idle, ECharacterAction::None);
  // Hit by the rectangles of the idle picture: a transparent corner of the
  // image still catches the click.
  SetHitClip(GetAnimationClip());
  DropPixelHitMaps();
  return true;
}

void THotelIntruder::Update(const float dt, float) {
  TCharacter::Update(dt);
  const std::shared_ptr<Kit::IZoomManager> zoom = Kit::System::GetZoomManager();
  if (zoom) {
    const Kit::KitVector2 mouse = zoom->GetMousePos();
    // Truncation drops the fraction, so a mouse at 12.9 is tested at 12.
    const bool hovered =
        HitTest(static_cast<int>(std::trunc(mouse.x)), static_cast<int>(std::trunc(mouse.y)));
    if (hovered != mbHovered) {
      mbHovered = hovered;
      OnHoverUpdate();
    }
  }
  // Runs even without a change or a zoom manager, so a hook that depends on other state, such as a
  // targeted flag, takes effect within a frame.
  OnHoverUpdate();
}

std::shared_ptr<THotelIntruderConfig> THotelIntruder::GetIntruderConfig() const {
  return std::dynamic_pointer_cast<THotelIntruderConfig>(GetConfig());
}

std::shared_ptr<THotelIgor> THotelIgor::Create(const std::shared_ptr<IGame>& game,
                                               const ClipPtr& clip) {
  auto igor = std::make_shared<THotelIgor>();
  if (!igor->Init(igor, game, clip)) return nullptr;
  return igor;
}

bool THotelIgor::Init(const std::weak_ptr<TCharacter>& self, const std::weak_ptr<IGame>& game,
                      const ClipPtr& clip) {
  if (!TCharacter::Init(self, game, clip, CharacterConfigNamed(game, "Igor"))) return false;
  SetAction(ECharacterAction::Idle, ECharacterAction::None);
  if (clip) {
    // The rfind from position 0 is a prefix test: "Anim1" matches, "MyAnim" does not.
    for (const ClipPtr& child : clip->GetChildren())
      if (child && child->GetName().rfind("Anim", 0) == 0) Kit::StartRandomAnimations(child);
  }
  return true;
}
