#pragma once

#include "hotel/characters/THotelIntruder.h"

#include <cstdint>
#include <memory>

class THotelTrap;

// The peddler: now and then he comes in at a ground-floor entrance, walks
// to a trap spot, stands there for his deploy time and lays a trap; then
// he is out of sight until the trap is dealt with, when he shows up on the
// spot again and walks out. Chased off while he stands deploying, he
// walks out at once.
class THotelHucksterIntruder : public THotelIntruder {
 public:
  static std::shared_ptr<THotelHucksterIntruder> Create(const std::shared_ptr<IGame>& game,
                                                        const ClipPtr& clip);
  // The player targets him (or no longer does): the flag goes to his trap
  // too, and the hover look is refreshed.
  static void SetActive(bool value, const std::shared_ptr<THotelHucksterIntruder>& huckster);

  // Walking and his timer; he does not follow the mouse.
  void Update(float dt, float timeLeft) override;
  using THotelIntruder::Update;
  NodePtr GetTargetNode() const override { return mTrapNode; }
  void Deactivate() override { mbStopped = true; }
  // His trap is done, or he is chased off his spot: he walks out.
  void Act() override;
  // A targeted peddler is not highlighted.
  void OnHoverUpdate() override;

  virtual bool Init(const std::weak_ptr<TCharacter>& self, const std::weak_ptr<IGame>& game,
                    const ClipPtr& clip);
  using THotelIntruder::Init;

  float GetTimer() const { return mfTimer; }
  bool IsStopped() const { return mbStopped; }
  bool IsActive() const { return mbActive; }
  std::shared_ptr<THotelTrap> GetTrap() const { return mTrap.lock(); }

 private:
  void DrawTimer();
  void DeployTrap();
  std::uint32_t GroupMask() const;
  // A random node of that id; entrances only on the ground floor.
  NodePtr ChooseNode(const char* id, bool groundFloorOnly) const;

  float mfTimer = 0.0f;
  NodePtr mTrapNode;
  std::weak_ptr<THotelTrap> mTrap;
  bool mbStopped = false;
  bool mbActive = false;
};
