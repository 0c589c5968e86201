#pragma once

#include "hotel/characters/TCharacter.h"

#include <memory>

class THotelIntruderConfig;

// A character that comes into the hotel uninvited (the cat, the old lady,
// the peddler): it walks at a fixed pace, is hit-tested by the rectangles
// of its idle picture, follows the mouse with a hover flag, and is updated
// by the hotel core with the shift time left.
class THotelIntruder : public TCharacter {
 public:
  // Without a configuration, the character configuration named like the
  // clip is taken when it is an intruder's.
  bool Init(const std::weak_ptr<TCharacter>& self, const std::weak_ptr<IGame>& game,
            const ClipPtr& clip, const std::shared_ptr<TCharacterConfig>& config) override;
  // Intruders walk at 100 units a second, whatever their configuration says.
  float GetSpeed() const override { return 100.0f; }

  // Walking, then the hover flag from the mouse; the hover hook runs on
  // every frame (twice when the flag changes), so it must be idempotent.
  virtual void Update(float dt, float timeLeft);
  using TCharacter::Update;
  virtual NodePtr GetTargetNode() const = 0;
  virtual void Deactivate() = 0;
  virtual void Act() = 0;
  // The hotel core hit-tests a walking intruder only when this is true.
  virtual bool IsClickableWhileMoving() const { return false; }
  virtual void OnHoverUpdate() {}

  bool IsHovered() const { return mbHovered; }
  std::shared_ptr<THotelIntruderConfig> GetIntruderConfig() const;

 protected:
  void ClearHovered() { mbHovered = false; }

 private:
  bool mbHovered = false;
};

// The hotel's servant: a plain character with its own configuration
// ("Igor"), walked and animated by the hotel core; it comes first at the
// elevators.
class THotelIgor : public TCharacter {
 public:
  static std::shared_ptr<THotelIgor> Create(const std::shared_ptr<IGame>& game,
                                            const ClipPtr& clip);
  virtual bool Init(const std::weak_ptr<TCharacter>& self, const std::weak_ptr<IGame>& game,
                    const ClipPtr& clip);
  using TCharacter::Init;
  std::int32_t GetElevatorPriority() const override { return 5; }
};
