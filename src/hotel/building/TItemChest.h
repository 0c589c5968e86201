#pragma once

#include "hotel/building/TInventoryBase.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Kit {
class ClipBase;
}

// A chest's pose: which of its state clips is shown.
namespace EChestState {
enum TYPE : std::int32_t { None = 0, Idle = 1, Move = 2, Eat = 3 };
}  // namespace EChestState
// "Idle", "Move", "Eat"; empty for any other value.
std::string EChestStateName(std::int32_t state);

// An item chest the player's character carries: a slot store shown by a
// clip whose children are its state clips, named by a state and a facing
// ("IdleLeft", "MoveDownRight") or a state alone. A state clip that holds
// items has a child "Slots" with one clip per slot ("Slot00", "Slot01",
// ...); every state clip shows the same items in the same slots, as clones
// of the items' carried clips named "Item", so a change of pose never
// moves an item.
class TChest : public TInventoryBase {
 public:
  // Slots as many as the first state clip with "Slots" has children; the
  // chest starts with no pose, facing right, its clip hidden.
  static std::shared_ptr<TChest> Create(const std::shared_ptr<IGame>& owner,
                                        const std::shared_ptr<Kit::ClipBase>& clip);

  // Hides every state clip and shows the one of that state and facing.
  void ShowStateClip(std::int32_t state, std::int32_t direction);
  void SetState(std::int32_t state);
  void SetDirection(std::int32_t direction);
  // The state clip of that name, else of the facing's horizontal part, else
  // of its vertical part, else of the state alone; none for state 0.
  std::shared_ptr<Kit::ClipBase> FindStateClip(std::int32_t state, std::int32_t direction) const;
  std::shared_ptr<Kit::ClipBase> GetStateClip() const {
    return FindStateClip(meState, miDirection);
  }
  // Shows the eating pose for the current facing and, once its animation
  // has played, goes back to the pose before; nothing while eating.
  void PlayEat();

  // The slots go without their clips being touched: the chest's clip may
  // already be gone.
  ~TChest() override;

  std::int32_t GetState() const { return meState; }
  std::int32_t GetDirection() const { return miDirection; }
  const std::shared_ptr<Kit::ClipBase>& GetClip() const { return mClip; }

 protected:
  void OnSlotChanged(std::int32_t slot, const std::shared_ptr<TItem>& oldItem,
                     const std::shared_ptr<TItem>& newItem) override;

 private:
  void Init(const std::shared_ptr<TChest>& self, const std::shared_ptr<IGame>& owner,
            const std::shared_ptr<Kit::ClipBase>& clip);

  std::shared_ptr<Kit::ClipBase> mClip;
  std::int32_t meState = EChestState::None;
  std::int32_t miDirection = 1;
};
