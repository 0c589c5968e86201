/*
 * Connects the player's character with the chests it carries, its stop requests and its turning
 * animation. Init creates one chest per child of the inventory clip, and the item methods then go
 * through GetChest, which picks the one for the current upgrade level. Changes of animation are
 * passed on to the chests so that they match the character's action. A stop request is shared
 * through the shift services: OnNodeReached obeys it at the next node and Update clears it once
 * the character stands still.
 */
#include "hotel/characters/THotelPlayer.h"

#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelItem.h"
#include "hotel/building/TItemChest.h"
#include "hotel/core/IGame.h"
#include "hotel/core/IShiftServices.h"
#include "hotel/core/config/TConfig.h"
#include "hotel/core/config/TRuleConfigs.h"

#include "clip/ClipBase.h"
#include "clip/TGraph.h"
#include "menu/TGameBase.h"

#include <algorithm>

namespace {

constexpr char kPlayerConfig[] = "Player";
constexpr char kChestConfig[] = "Chest";
constexpr char kInventory[] = "Inventory";

}  // namespace

std::shared_ptr<THotelPlayer> THotelPlayer::Create(const std::shared_ptr<IGame>& game,
                                                   const ClipPtr& clip) {
  auto player = std::make_shared<THotelPlayer>();
  if (!player->Init(player, game, clip)) return nullptr;
  return player;
}

bool THotelPlayer::Init(const std::shared_ptr<THotelPlayer>& self,
                        const std::shared_ptr<IGame>& game, const ClipPtr& clip) {
  const std::shared_ptr<TConfig> tree = game ? game->GetConfig() : nullptr;
  const std::shared_ptr<TCharacterConfig> config =
      tree ? tree->FindCharacterConfig(kPlayerConfig) : nullptr;
  if (!TPlayerCharacter::Init(self, game, clip, config)) return false;
  SetAction(ECharacterAction::Idle, ECharacterAction::None);
  // Needs the clip and the game, which the base Init has to set first.
  BuildChests();
  // The callback is stored on the player itself, so a strong pointer here would keep the player
  // alive forever.
  const std::weak_ptr<THotelPlayer> weak = self;
  SetNodeReachedCallback([weak](const std::shared_ptr<TCharacter>& character, const NodePtr& from,
                                const NodePtr& reached, const NodePtr& next) {
    const std::shared_ptr<THotelPlayer> player = weak.lock();
    // With the player gone the answer is true, the same as when no stop was asked for.
    return !player || player->OnNodeReached(character, from, reached, next);
  });
  return true;
}

// Starts from an empty list, so a repeated call replaces the chests instead of adding to them.
// Without an inventory clip the list stays empty, and the item methods then report failure or do
// nothing.
void THotelPlayer::BuildChests() {
  mChests.clear();
  const ClipPtr inventory = GetClip() ? GetClip()->FindChild(kInventory) : nullptr;
  if (inventory) {
    for (const ClipPtr& child : inventory->GetChildren())
      mChests.push_back(TChest::Create(GetGame(), child));
  }
  // Which chest shows is decided once; the item operations follow the
  // current upgrade level.
  const std::shared_ptr<TChest> current = GetChest();
  for (const std::shared_ptr<TChest>& chest : mChests) {
    if (chest->GetClip()) chest->GetClip()->Show(chest == current);
  }
  SetChestsState(EChestState::Idle);
}

// Looks the level up on each call, so the result can change during play. Without a chest
// configuration the first chest serves; null comes back only when there are no chests.
std::shared_ptr<TChest> THotelPlayer::GetChest() const {
  if (mChests.empty()) return nullptr;
  const std::shared_ptr<IGame> game = GetGame();
  const std::shared_ptr<TConfig> tree = game ? game->GetConfig() : nullptr;
  const std::shared_ptr<TItemConfig> config = tree ? tree->FindItemConfig(kChestConfig) : nullptr;
  if (!config) return mChests.front();
  const int last = static_cast<int>(mChests.size()) - 1;
  // The level is held within the list: with three chests, level 1 picks the second, level 5 the
  // third and a negative level the first.
  return mChests[static_cast<std::size_t>(std::clamp(config->GetLevel(), 0, last))];
}

// Sets all chests, the hidden ones too, and passes on the direction the character faces at this
// moment.
void THotelPlayer::SetChestsState(const std::int32_t state) {
  for (const std::shared_ptr<TChest>& chest : mChests) {
    chest->SetState(state);
    chest->SetDirection(GetDirection());
  }
}

// Cleaning, or having no action, gives None and walking gives Move. The elevator matters only for
// the remaining actions: walking inside one still gives Move.
std::int32_t THotelPlayer::ChestStateForAction() const {
  const std::int32_t action = GetAction();
  if (action == ECharacterAction::None || action == ECharacterAction::Clean)
    return EChestState::None;
  if (action == ECharacterAction::Walk) return EChestState::Move;
  return IsInElevator() ? EChestState::None : EChestState::Idle;
}

void THotelPlayer::OnAnimationChanged() { SetChestsState(ChestStateForAction()); }

void THotelPlayer::Update(const float dt) {
  TPlayerCharacter::Update(dt);
  const std::shared_ptr<IShiftServices> shift = GetShift();
  // Cleared only when he stands. A request made while he walks must last until OnNodeReached has
  // seen it; one made while he stands is dropped here, so it cannot cut his next walk short.
  if (shift && !IsMoving() && shift->IsStopRequested()) shift->SetStopRequested(false);
  // Repeated on every frame of the ride, so the chests do not depend on an animation change to
  // follow the elevator.
  if (IsInElevator()) SetChestsState(ChestStateForAction());
}

// Stops are made at nodes only, so that he never comes to rest between two of them. False tells
// the walk not to go on.
bool THotelPlayer::OnNodeReached(const std::shared_ptr<TCharacter>&, const NodePtr&,
                                 const NodePtr& reached, const NodePtr&) {
  const std::shared_ptr<IShiftServices> shift = GetShift();
  if (!shift || !shift->IsStopRequested()) return true;
  Stop();
  PlaceAtNode(reached);
  return false;
}

// The base speed is multiplied by the configuration's current value: a speed of 100 with a value
// of 1.5 gives 150. Without a configuration the speed is 0.
float THotelPlayer::GetSpeed() const {
  const std::shared_ptr<TCharacterConfig>& config = GetConfig();
  return config ? config->mfSpeed * config->GetValue() : 0.0f;
}

void THotelPlayer::TurnTowards(const NodePtr& node, std::function<void()> onDone) {
  // Counts the steps left after the first PlayOnce. With 1, PlayOnce is called with Special, then
  // with Idle, and then onDone runs; with 2 there would be one more Special in between. It has to
  // be set before the chain starts, since OnTurnStep reads it.
  miSpecialRepeats = 1;
  SetAction(ECharacterAction::Special, ECharacterAction::None);
  FaceNode(node);
  PlayOnce(ECharacterAction::Special, TurnStep(onDone));
}

// The chain holds the player weakly: it is stored on the player itself
// until the animation ends.
std::function<void()> THotelPlayer::TurnStep(const std::function<void()>& onDone) const {
  const std::weak_ptr<THotelPlayer> weak = std::static_pointer_cast<THotelPlayer>(GetSelf());
  return [weak, onDone] {
    if (const std::shared_ptr<THotelPlayer> player = weak.lock()) player->OnTurnStep(onDone);
  };
}

// Special once more, then the current animation once more ending in Idle,
// then onDone.
void THotelPlayer::OnTurnStep(const std::function<void()>& onDone) {
  // The end of the chain; onDone may be empty.
  if (miSpecialRepeats <= 0) {
    if (onDone) onDone();
    return;
  }
  // Keeps the value from before the decrement, so the last step is recognised by 1 while the
  // counter already stands at 0.
  const std::int32_t repeats = miSpecialRepeats--;
  PlayOnce(repeats == 1 ? ECharacterAction::Idle : ECharacterAction::Special, TurnStep(onDone));
}

void THotelPlayer::PlaySound(const char* id) const {
  const std::shared_ptr<IGame> game = GetGame();
  if (const std::shared_ptr<TGameBase> screen = game ? game->GetOwner() : nullptr)
    screen->PlaySound(id);
}

// A cat gets its own sound in addition to the default one, not in place of it.
void THotelPlayer::PlayPickUpSounds(const std::int32_t kind) const {
  if (kind == ERequestKind::Cat) PlaySound("SOUND_GM_PICKUP_CAT");
  PlaySound("SOUND_GM_PICKUP_DEFAULT");
}

// The sound plays before the chest is asked, so it is heard even when Add fails or there is no
// chest. A null item sounds like luggage. Callers that want silence on a full chest use AddItem.
bool THotelPlayer::PickUpItem(const std::shared_ptr<TItem>& item) {
  PlayPickUpSounds(item ? item->miKind : ERequestKind::Luggage);
  const std::shared_ptr<TChest> chest = GetChest();
  return chest && chest->Add(item);
}

bool THotelPlayer::PickUpKind(const std::int32_t kind) {
  PlayPickUpSounds(kind);
  const std::shared_ptr<TChest> chest = GetChest();
  return chest && chest->Add(THotelItem::Create(kind, GetGame(), nullptr, nullptr, nullptr));
}

// Checks for room first, so a full or missing chest means no sound and no change.
bool THotelPlayer::AddItem(const std::shared_ptr<TItem>& item) {
  if (!HasFreeSlot()) return false;
  return PickUpItem(item);
}

// The item is created before the room is checked and is simply dropped when there is none.
bool THotelPlayer::AddItemOfKind(const std::int32_t kind) {
  return AddItem(THotelItem::Create(kind, GetGame(), nullptr, nullptr, nullptr));
}

void THotelPlayer::RemoveItem(const std::shared_ptr<TItem>& item) {
  if (const std::shared_ptr<TChest> chest = GetChest()) chest->Remove(item);
}

void THotelPlayer::RemoveKind(const std::int32_t kind) {
  if (const std::shared_ptr<TChest> chest = GetChest()) chest->RemoveKind(kind);
}

void THotelPlayer::RemoveAllOfKind(const std::int32_t kind) {
  if (const std::shared_ptr<TChest> chest = GetChest()) chest->RemoveAllKind(kind);
}

// Throws away the carried service items but keeps luggage, which is excluded by kind. The sound
// plays even if nothing was there to remove.
void THotelPlayer::Trash() {
  PlaySound("SOUND_GM_ACTION_TRASH");
  if (const std::shared_ptr<TChest> chest = GetChest())
    chest->RemoveCategoryExceptKind(ERequestKind::Luggage, ERequestCategory::Carry, false);
}

bool THotelPlayer::HasItem(const std::shared_ptr<TItem>& item) const {
  const std::shared_ptr<TChest> chest = GetChest();
  return chest && chest->Contains(item);
}

bool THotelPlayer::HasKind(const std::int32_t kind) const {
  const std::shared_ptr<TChest> chest = GetChest();
  return chest && chest->HasKind(kind);
}

bool THotelPlayer::CarriesServiceItem() const {
  const std::shared_ptr<TChest> chest = GetChest();
  return chest && chest->HasCategory(ERequestCategory::Carry, false);
}

// Without a chest the count is 0, in line with HasKind, which then answers false.
int THotelPlayer::CountKind(const std::int32_t kind) const {
  const std::shared_ptr<TChest> chest = GetChest();
  return chest ? chest->CountKind(kind) : 0;
}

// A missing chest counts as full, which makes AddItem refuse.
bool THotelPlayer::HasFreeSlot() const {
  const std::shared_ptr<TChest> chest = GetChest();
  return chest && chest->HasFreeSlot();
}
