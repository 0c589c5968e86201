#pragma once

#include "hotel/characters/TPlayerCharacter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TChest;
class TItem;

// The character the player controls in a shift. The hotel core walks it to
// each queued action's target, turns it towards the target, and carries the
// actions out through its item operations on the chest of the current
// "Chest" upgrade level. Its speed grows with the "Player" upgrade; when the
// core clears the queue (its stop request), a walk ends at the next node.
class THotelPlayer : public TPlayerCharacter {
 public:
  // Empty when the initialisation fails.
  static std::shared_ptr<THotelPlayer> Create(const std::shared_ptr<IGame>& game,
                                              const ClipPtr& clip);

  // False when the chest is full (nothing changes then).
  virtual bool AddItem(const std::shared_ptr<TItem>& item);
  virtual bool AddItemOfKind(std::int32_t kind);
  // Plays the pick-up sounds (the cat's first for a cat), then the chest's
  // answer.
  virtual bool PickUpItem(const std::shared_ptr<TItem>& item);
  virtual bool PickUpKind(std::int32_t kind);
  virtual void RemoveItem(const std::shared_ptr<TItem>& item);
  virtual void RemoveKind(std::int32_t kind);
  virtual void RemoveAllOfKind(std::int32_t kind);
  // Drops every carried item of the Carry category but the luggage.
  virtual void Trash();
  virtual bool HasItem(const std::shared_ptr<TItem>& item) const;
  virtual bool HasKind(std::int32_t kind) const;
  virtual bool CarriesServiceItem() const;
  virtual int CountKind(std::int32_t kind) const;
  virtual bool HasFreeSlot() const;
  using TPlayerCharacter::Init;
  virtual bool Init(const std::shared_ptr<THotelPlayer>& self, const std::shared_ptr<IGame>& game,
                    const ClipPtr& clip);
  // Ends the walk at the node reached when the core asks the player to
  // stop.
  virtual bool OnNodeReached(const std::shared_ptr<TCharacter>& character, const NodePtr& from,
                             const NodePtr& reached, const NodePtr& next);

  void Update(float dt) override;
  // The "Player" configuration's speed times its upgrade value.
  float GetSpeed() const override;
  void OnAnimationChanged() override;
  std::int32_t GetElevatorPriority() const override { return 5; }

  // The chest of the current "Chest" upgrade level (clamped to the last
  // chest), or the first without that configuration; empty without chests.
  std::shared_ptr<TChest> GetChest() const;
  const std::vector<std::shared_ptr<TChest>>& GetChests() const { return mChests; }
  // Faces the node (none: no turn), plays Special twice, returns to Idle,
  // then calls onDone.
  void TurnTowards(const NodePtr& node, std::function<void()> onDone);

 private:
  void BuildChests();
  void SetChestsState(std::int32_t state);
  std::int32_t ChestStateForAction() const;
  std::function<void()> TurnStep(const std::function<void()>& onDone) const;
  void OnTurnStep(const std::function<void()>& onDone);
  void PlaySound(const char* id) const;
  void PlayPickUpSounds(std::int32_t kind) const;

  std::vector<std::shared_ptr<TChest>> mChests;
  std::int32_t miSpecialRepeats = 0;
};
