#pragma once

#include "hotel/characters/TCharacter.h"

#include <memory>

class TBoardingHouseImpl;
class TBoardingHouseVisitorConfig;

// A figure strolling through the boarding house: it comes on stage at an
// "Offscreen" node of the scene's path graph, walks between the spots
// (nodes with an empty id) with pauses, now and then walks off again and
// stays away a while. At most five are on stage at once.
class TBoardingHouseVisitor : public TCharacter {
 public:
  // Empty when the character cannot be set up from its clip.
  static std::shared_ptr<TBoardingHouseVisitor> Create(
      const std::shared_ptr<TBoardingHouseImpl>& boardingHouse, const ClipPtr& clip,
      const std::shared_ptr<TBoardingHouseVisitorConfig>& config);

  bool Init(const std::weak_ptr<TCharacter>& self, const std::weak_ptr<IGame>& game,
            const ClipPtr& clip, const std::shared_ptr<TCharacterConfig>& config) override;
  void Update(float dt) override;
  void EnableClip(const ClipPtr& clip) override;
  void DisableClip(const ClipPtr& clip) override;
  // An animation clip's "Normal" variant when it has one.
  ClipPtr ToAnimationClip(const ClipPtr& clip) const override;
  // Eight sectors of 45 degrees; never straight up or down.
  std::int32_t DirectionFromVector(const Kit::KitVector2& vector) const override;
  // Not on its way anywhere and standing still.
  virtual bool IsOffstage() const;

  std::shared_ptr<TBoardingHouseImpl> GetBoardingHouse() const;
  float GetWaitTime() const { return mfWaitTime; }

 private:
  void Decide();

  NodePtr mTargetNode;
  float mfWaitTime = 0.0f;
};
