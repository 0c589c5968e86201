/*
 * Runs a cat from room to room with a rest between runs. StartRoaming lets it go; Update counts
 * the rest down while the cat stands loose, then picks a random room node and hands it to the base
 * class's MoveTo. Catch freezes it and Release puts it back into play from a given room. An empty
 * mDestination marks that the next run is the first from mRoomNode, so the cat is placed there
 * before it sets off.
 */
#include "hotel/characters/THotelCatIntruder.h"

#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelItem.h"
#include "hotel/core/ColorKind.h"
#include "hotel/core/IGame.h"
#include "hotel/core/config/THotelConfigs.h"

#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/TGraph.h"
#include "menu/ClipUiHelpers.h"
#include "menu/TGameBase.h"

#include <cstdlib>
#include <utility>

namespace {

// "Room" + two characters + "Def", nine characters in all.
bool IsRoomDefinitionId(const std::string& id) {
  return id.size() == 9 && id.compare(0, 4, "Room") == 0 && id.compare(6, 3, "Def") == 0;
}

}  // namespace

std::shared_ptr<THotelCatIntruder> THotelCatIntruder::Create(
    const std::shared_ptr<IGame>& game, const ClipPtr& clip,
    const std::shared_ptr<TCharacterConfig>& config) {
  auto cat = std::make_shared<THotelCatIntruder>();
  if (!cat->Init(cat, game, clip, config)) return nullptr;
  return cat;
}

bool THotelCatIntruder::Init(const std::weak_ptr<TCharacter>& self,
                             const std::weak_ptr<IGame>& game, const ClipPtr& clip,
                             const std::shared_ptr<TCharacterConfig>& config) {
  if (!THotelIntruder::Init(self, game, clip, config)) return false;
  mbParked = true;
  mbVanished = mbCaught = false;
  // Create passes the new cat as self, so the cast yields this object, which the item is given as
  // the cat it belongs to.
  const auto me = std::dynamic_pointer_cast<THotelCatIntruder>(self.lock());
  mItem = THotelItem::Create(ERequestKind::Cat, game.lock(), me, nullptr, nullptr);
  return true;
}

void THotelCatIntruder::Update(const float dt, const float timeLeft) {
  THotelIntruder::Update(dt, timeLeft);
  if (mbCaught) return;
  if (!IsMoving() && !mbParked) mfTimer -= dt;
  // Only a timer below zero starts a run: after StartRoaming sets 0, the next update with a
  // positive dt does.
  if (mbParked || IsMoving() || mfTimer >= 0.0f || !GetClip()) return;
  mPreviousRoomNode = mRoomNode;
  const bool firstRun = !mDestination;
  const NodePtr chosen = ChooseRoomNode(mPreviousRoomNode);
  // The rest is set before the check for a room, so a fruitless search is repeated after a full
  // rest and not on every update.
  mfTimer = TunedOr(std::dynamic_pointer_cast<THotelCatIntruderConfig>(GetIntruderConfig()))
                .mfRestSeconds;
  // With no other room to go to the cat stays where it is and tries again
  // after its rest.
  if (!chosen) return;
  mDestination = mRunTarget = chosen;
  // The clip may be anywhere before the first run; placing it also gives MoveTo the start node it
  // needs.
  if (firstRun) PlaceAtNode(mPreviousRoomNode);
  MoveTo(mRunTarget, nullptr);
}

std::vector<TCharacter::NodePtr> THotelCatIntruder::CandidateRooms(const NodePtr& excluded) const {
  std::vector<NodePtr> candidates;
  const ClipPtr clip = GetClip();
  const std::shared_ptr<Kit::Scene> scene = clip ? clip->GetScene() : nullptr;
  if (!scene || scene->mGraphs.empty()) return candidates;
  const std::shared_ptr<IGame> game = GetGame();
  const std::shared_ptr<TGameBase> owner = game ? game->GetOwner() : nullptr;
  const std::shared_ptr<Kit::Scene> ownerScene = owner ? owner->GetScene() : nullptr;
  const std::uint32_t mask =
      static_cast<std::uint32_t>(ownerScene ? ownerScene->mGroupMask : scene->mGroupMask);
  for (const NodePtr& node : scene->mGraphs.front().GetNodes()) {
    if (!node || !IsRoomDefinitionId(node->mId)) continue;
    // Nodes that share no group with the scene's mask are left out, as are the excluded room and
    // the cat's own.
    if (node == excluded || node == mRoomNode || (node->mGroups & mask) == 0) continue;
    candidates.push_back(node);
  }
  return candidates;
}

TCharacter::NodePtr THotelCatIntruder::ChooseRoomNode(const NodePtr& excluded) const {
  std::vector<NodePtr> candidates = CandidateRooms(excluded);
  if (candidates.empty()) return nullptr;
  // The empty list was turned away above, so size() - 1 cannot wrap around. With a single
  // candidate the loop does not run.
  for (std::size_t i = candidates.size() - 1; i > 0; --i)
    std::swap(candidates[i], candidates[static_cast<std::size_t>(std::rand()) % (i + 1)]);
  return candidates[static_cast<std::size_t>(std::rand()) % candidates.size()];
}

void THotelCatIntruder::OnHoverUpdate() {
  if (mbCaught || IsMoving() || mbParked) return;
  SetAction(IsHovered() ? ECharacterAction::Pick : ECharacterAction::Idle, ECharacterAction::None);
}

void THotelCatIntruder::SetColorKind(const std::int32_t kind) {
  THotelIntruder::SetColorKind(kind);
  if (!mItem) return;
  // Read back from the base class after it has taken the kind, so both item clips follow the
  // stored value.
  const Kit::Color colour = ColorKindToColor(GetColorKind());
  if (mItem->mItemClip) Kit::SetClipTint(mItem->mItemClip, colour);
  if (mItem->mRequestClip) Kit::SetClipTint(mItem->mRequestClip, colour);
}

void THotelCatIntruder::StartRoaming() {
  mbParked = false;
  mfTimer = 0.0f;
}

void THotelCatIntruder::Park() {
  mbParked = true;
  Stop();
}

void THotelCatIntruder::Catch() {
  if (IsMoving()) return;
  SetAction(ECharacterAction::None, ECharacterAction::None);
  mbCaught = true;
  // Makes the next run after a release count as a first one, starting from the room node.
  mDestination.reset();
}

void THotelCatIntruder::Release(const NodePtr& roomNode) {
  if (!mbCaught) return;
  mDestination.reset();
  mfTimer = 0.0f;
  // Must come before OnHoverUpdate, which ignores a caught or parked cat.
  mbParked = mbCaught = false;
  mRoomNode = roomNode;
  SetAction(ECharacterAction::Idle, ECharacterAction::None);
  OnHoverUpdate();
}

void THotelCatIntruder::Vanish() {
  // PlaceAt also stops any walk, so an elevator slot in use is freed before the clip leaves its
  // parent.
  PlaceAt(-1000.0f, -1000.0f);
  const ClipPtr clip = GetClip();
  if (clip && clip->GetParent()) clip->GetParent()->RemoveChild(clip);
  mbVanished = true;
}
