/*
 * Shows a slot store as a clip with one child per pose. The number of slots is read from that clip
 * when the chest is created. From then on a change in the base store reaches OnSlotChanged, which
 * repeats it in each pose that has the slot, while state and direction only decide which pose is
 * visible. Poses can therefore be switched without touching the items.
 */
#include "hotel/building/TItemChest.h"

#include "hotel/building/TItem.h"
#include "hotel/characters/CharacterNames.h"

#include "clip/ClipBase.h"
#include "menu/ClipAnimationHelpers.h"

#include <cstdio>
#include <vector>

namespace {

constexpr char kSlots[] = "Slots";
constexpr char kItem[] = "Item";

// Slot 7 becomes "Slot07". The buffer fits even the longest 32-bit value: 4 letters, 11 characters
// and the end mark make 16.
std::string SlotName(const std::int32_t slot) {
  char name[16];
  std::snprintf(name, sizeof name, "Slot%02d", static_cast<int>(slot));
  return name;
}

}  // namespace

std::string EChestStateName(const std::int32_t state) {
  switch (state) {
    case EChestState::Idle:
      return "Idle";
    case EChestState::Move:
      return "Move";
    case EChestState::Eat:
      return "Eat";
    default:
      return "";
  }
}

std::shared_ptr<TChest> TChest::Create(const std::shared_ptr<IGame>& owner,
                                       const std::shared_ptr<Kit::ClipBase>& clip) {
  auto chest = std::make_shared<TChest>();
  chest->Init(chest, owner, clip);
  return chest;
}

TChest::~TChest() { DropSlots(); }

void TChest::Init(const std::shared_ptr<TChest>& self, const std::shared_ptr<IGame>& owner,
                  const std::shared_ptr<Kit::ClipBase>& clip) {
  // Stays -1 when no state clip has "Slots"; the base then makes no slots and the chest cannot
  // hold anything.
  int count = -1;
  if (clip) {
    for (const auto& state : clip->GetChildren()) {
      const auto slots = state ? state->FindChild(kSlots) : nullptr;
      if (!slots) continue;
      count = slots->GetChildCount();
      break;
    }
  }
  mClip = clip;
  meState = EChestState::None;
  miDirection = 1;
  // No state clip belongs to None, so this call just hides them all.
  ShowStateClip(EChestState::None, 1);
  if (mClip) {
    mClip->Show(false);
    for (const auto& state : mClip->GetChildren()) Kit::StartRandomAnimations(state);
  }
  TInventoryBase::Init(self, owner, count);
}

std::shared_ptr<Kit::ClipBase> TChest::FindStateClip(const std::int32_t state,
                                                     const std::int32_t direction) const {
  const std::string name = EChestStateName(state);
  if (!mClip || name.empty()) return nullptr;
  // Names go from exact to general: Move facing down and right tries "MoveDownRight", "MoveRight",
  // "MoveDown" and then "Move". The first child found wins, so a clip needs only the poses that
  // differ.
  std::vector<std::string> names = {name + DirectionName(direction)};
  const std::int32_t horizontal = direction & ECharacterDirection::kHorizontal;
  const std::int32_t vertical = direction & ECharacterDirection::kVertical;
  if (horizontal != 0) names.push_back(name + DirectionName(horizontal));
  if (vertical != 0) names.push_back(name + DirectionName(vertical));
  names.push_back(name);
  for (const std::string& each : names) {
    if (auto clip = mClip->FindChild(each)) return clip;
  }
  return nullptr;
}

void TChest::ShowStateClip(const std::int32_t state, const std::int32_t direction) {
  if (!mClip) return;
  // Hiding all children first keeps at most one pose visible. If no clip fits the state and
  // facing, the chest shows none.
  for (const auto& child : mClip->GetChildren()) child->Show(false);
  if (const auto shown = FindStateClip(state, direction)) shown->Show(true);
}

void TChest::SetState(const std::int32_t state) {
  ShowStateClip(state, miDirection);
  meState = state;
}

void TChest::SetDirection(const std::int32_t direction) {
  ShowStateClip(meState, direction);
  miDirection = direction;
}

// Hidden poses are updated too, since a later change of pose only switches visibility and copies
// no items.
void TChest::OnSlotChanged(const std::int32_t slot, const std::shared_ptr<TItem>& oldItem,
                           const std::shared_ptr<TItem>& newItem) {
  if (!mClip) return;
  const std::string name = SlotName(slot);
  for (const auto& state : mClip->GetChildren()) {
    const auto slots = state->FindChild(kSlots);
    const auto place = slots ? slots->FindChild(name) : nullptr;
    if (!place) continue;
    // The old clone goes first, under the same condition by which it was added, so that two
    // children named "Item" never meet in one slot.
    if (oldItem && oldItem->mItemClip) place->RemoveChild(std::string(kItem));
    if (!newItem || !newItem->mItemClip) continue;
    // The fixed name lets the removal above find the clone whatever the item's clip was called.
    if (const auto shown = place->AddChildClone(newItem->mItemClip)) shown->SetName(kItem);
  }
}

void TChest::PlayEat() {
  // A second call while eating would record Eat as the pose to return to, and the chest would
  // never leave it.
  if (meState == EChestState::Eat) return;
  const std::int32_t previous = meState;
  ShowStateClip(EChestState::Eat, miDirection);
  meState = EChestState::Eat;
  // The animation may end after the chest is gone, so the callback holds it weakly and then does
  // nothing. SetState uses the direction of that moment, so a turn made while eating is kept.
  const std::weak_ptr<TInventoryBase> weak = mSelf;
  const auto back = [weak, previous] {
    if (const auto chest = std::static_pointer_cast<TChest>(weak.lock())) chest->SetState(previous);
  };
  // Without an image there is no animation to wait for, so the earlier pose comes back at once.
  const auto image = Kit::FindImageClip(FindStateClip(EChestState::Eat, miDirection), false);
  if (image)
    Kit::PlayClipAnimation(image, back);
  else
    back();
}
