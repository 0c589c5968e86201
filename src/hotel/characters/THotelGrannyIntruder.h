#pragma once

#include "hotel/characters/THotelIntruder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class THotelGrannyIntruderConfig;

// The old lady: now and then she crosses one floor, from one off-screen
// spot of it to another, and stops at the first room on her way whose
// guest waits for a service, to hit the door and annoy the guest. Held by
// the player or released by the hotel core, she walks on and leaves.
class THotelGrannyIntruder : public THotelIntruder {
 public:
  static std::shared_ptr<THotelGrannyIntruder> Create(const std::shared_ptr<IGame>& game,
                                                      const ClipPtr& clip);

  // Walking and the visit timer; she does not follow the mouse.
  void Update(float dt, float timeLeft) override;
  using THotelIntruder::Update;
  // She can be pressed only while she has a stop.
  NodePtr GetTargetNode() const override { return mStopNode; }
  // Held: no visit starts until the current one is over.
  void Deactivate() override { mbBusy = true; }
  // Released: the guest is freed and she walks on to her exit.
  void Act() override;
  // The player's hold on her ends: at a stop she goes on hitting until she
  // is released; between visits her wait runs again (unless she stays
  // away for the rest of the shift).
  void Restart();

  virtual bool Init(const std::weak_ptr<TCharacter>& self, const std::weak_ptr<IGame>& game,
                    const ClipPtr& clip);
  using THotelIntruder::Init;

  float GetTimer() const { return mfTimer; }
  bool IsBusy() const { return mbBusy; }
  std::int32_t GetAnnoyCount() const { return miAnnoyCount; }
  const NodePtr& GetStartNode() const { return mStartNode; }
  const NodePtr& GetEndNode() const { return mEndNode; }

 private:
  std::shared_ptr<THotelGrannyIntruderConfig> GrannyConfig() const;
  void DrawTimer();
  // The two off-screen spots of her floor and a path between them that
  // stays on it; false when there is none.
  bool ChooseRoute();
  std::uint32_t GroupMask() const;
  bool OnNodeReached(const NodePtr& node);
  void OnWalkEnd();

  float mfTimer = 0.0f;
  std::int32_t miAnnoyCount = 0;
  NodePtr mStartNode;
  NodePtr mStopNode;
  NodePtr mEndNode;
  bool mbBusy = false;
  // Too late in the shift, or no route: no visit any more.
  bool mbStayAway = false;
  bool mbSwallowArrival = false;
};
