// What letting go of a press target queues for the player: the action
// against a guest's luggage, a trap, an intruder or a guest to catch, with
// its marker over what it is against; and the release of a clickable area.
#include "hotel/core/THotelImpl.h"

#include "clip/ClipBase.h"
#include "clip/TGraph.h"
#include "hotel/building/TLuggage.h"
#include "hotel/characters/TCharacter.h"
#include "hotel/characters/THotelTrap.h"
#include "widgets/cImageHitMap.h"

#include <string>

namespace {

// A marker stands over what it marks: half its width to the right of the
// node it stands on, and its height above.
Kit::KitVector2 AboveNode(const Kit::TGraphNode& node, const float width, const float height) {
  return {node.mX + 0.5f * width, node.mY - height};
}

}  // namespace

void THotelImpl::QueueLuggageAction(const std::string& kind, const std::string& suffix,
                                    const std::shared_ptr<TLuggage>& luggage,
                                    const std::shared_ptr<Kit::TGraphNode>& node) {
  if (!luggage || !node) return;
  const std::shared_ptr<Kit::ClipBase>& icon = luggage->GetIconClip();
  const Kit::KitVector2 position = icon ? icon->GetWorldPosition() : Kit::KitVector2();
  QueueAction(kind + "At" + node->mName + suffix, {}, &position);
}

void THotelImpl::QueueTrapAction(const std::string& kind, const std::string& suffix,
                                 const std::shared_ptr<THotelTrap>& trap,
                                 const std::shared_ptr<Kit::TGraphNode>& node) {
  if (!trap || !node) return;
  const std::shared_ptr<Kit::cImageHitMap> map = trap->GetHitMap();
  const Kit::KitVector2 position = AboveNode(*node, map ? static_cast<float>(map->mWidth) : 0.0f,
                                             map ? static_cast<float>(map->mHeight) : 0.0f);
  QueueAction(kind + "At" + node->mName + suffix, {}, &position);
}

void THotelImpl::QueueCharacterAction(const std::string& kind, const std::string& suffix,
                                      const std::shared_ptr<TCharacter>& character,
                                      const std::shared_ptr<Kit::TGraphNode>& node) {
  if (!character || !node) return;
  const Kit::KitVector2 position =
      AboveNode(*node, character->GetHitWidth(), character->GetHitHeight());
  QueueAction(kind + "At" + node->mName + suffix, {}, &position);
}

void THotelImpl::OnDefinitionRelease() {
  const Kit::KitVector2 pointer = TShiftScreen::Pointer().value_or(Kit::KitVector2());
  OnRelease(static_cast<int>(pointer.x), static_cast<int>(pointer.y), 0);
}
